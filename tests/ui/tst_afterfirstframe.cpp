#include "QueuedWork.h"
#include "ui/desktop/AfterFirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

// Counts the paint events a widget gets from now on.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

class TestAfterFirstFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsOnceAfterTheFirstFrame();
    void runsAtTheTimeLimitWhenNoFrameComes();
    void runNowRunsItOnce();
};

void TestAfterFirstFrame::runsOnceAfterTheFirstFrame()
{
    QWidget window;
    window.resize(200, 100);
    int runs = 0;
    bool paintedBefore = false;
    // A limit far beyond the test's patience: only the frame can start it.
    AfterFirstFrame after(
        &window,
        [&] {
            ++runs;
            paintedBefore = window.windowHandle() && window.windowHandle()->isExposed();
        },
        1h);
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0); // nothing before the window is shown

    window.show();
    QTRY_COMPARE(runs, 1);
    QVERIFY(paintedBefore);
    QVERIFY(after.hasRun());

    // Later frames start nothing: once they are painted and what they queued
    // has run, the work still ran once.
    PaintCounter paints(&window);
    window.hide();
    window.show();
    QTRY_VERIFY(paints.count >= 1);
    window.update();
    QTRY_VERIFY(paints.count >= 2);
    QVERIFY(waitForQueuedWork());
    QCOMPARE(runs, 1);
}

void TestAfterFirstFrame::runsAtTheTimeLimitWhenNoFrameComes()
{
    QWidget window; // never shown, so never painted
    int runs = 0;
    AfterFirstFrame after(
        &window, [&] { ++runs; }, 50ms);
    QTRY_COMPARE(runs, 1);
    QVERIFY(after.hasRun());
    // A frame that comes after the limit starts nothing more.
    PaintCounter paints(&window);
    window.show();
    QTRY_VERIFY(paints.count >= 1);
    QVERIFY(waitForQueuedWork());
    after.runNow();
    QCOMPARE(runs, 1);
}

void TestAfterFirstFrame::runNowRunsItOnce()
{
    int runs = 0;
    auto *window = new QWidget;
    AfterFirstFrame after(
        window, [&] { ++runs; }, 1h);
    after.runNow();
    QCOMPARE(runs, 1);
    window->show(); // a frame after the work ran changes nothing
    QVERIFY(QTest::qWaitForWindowExposed(window));
    delete window; // nor does the window going before the object
    after.runNow();
    QVERIFY(waitForQueuedWork());
    QCOMPARE(runs, 1);
}

QTEST_MAIN(TestAfterFirstFrame)
#include "tst_afterfirstframe.moc"

#include "reading/Pause.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

class TestPause : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neverReturnsEarly();
    void deliversEventsWhileWaiting();
    void nothingOrLessReturnsAtOnce_data();
    void nothingOrLessReturnsAtOnce();
    void waitsForANestedLoopStartedInside();
};

void TestPause::neverReturnsEarly()
{
    // Coarse timers were seen to fire up to 150 ms early; the pause must not.
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        Pause(1);
        const qint64 ns = clock.nsecsElapsed();
        QVERIFY2(ns >= 1'000'000'000, qPrintable(QStringLiteral("run %1 returned after %2 ns").arg(run).arg(ns)));
    }
}

void TestPause::deliversEventsWhileWaiting()
{
    bool posted = false;
    bool timer = false;
    QMetaObject::invokeMethod(
        this, [&posted] { posted = true; }, Qt::QueuedConnection);
    QTimer::singleShot(200, this, [&timer] { timer = true; });
    Pause(1);
    QVERIFY(posted);
    QVERIFY(timer);
}

void TestPause::nothingOrLessReturnsAtOnce_data()
{
    QTest::addColumn<int>("seconds");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -3;
}

void TestPause::nothingOrLessReturnsAtOnce()
{
    QFETCH(int, seconds);
    bool delivered = false;
    QMetaObject::invokeMethod(
        this, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    Pause(seconds);
    QVERIFY(!delivered);
    QCoreApplication::processEvents(); // leave no event behind for the next row
    QVERIFY(delivered);
}

void TestPause::waitsForANestedLoopStartedInside()
{
    // Like a modal dialog opened from a menu during the pause and closed
    // after the pause's time is up: the handler finishes before the pause returns.
    bool handlerFinished = false;
    QTimer::singleShot(100, this, [&handlerFinished] {
        QEventLoop modal;
        QTimer::singleShot(1500, &modal, &QEventLoop::quit);
        modal.exec();
        handlerFinished = true;
    });
    QElapsedTimer clock;
    clock.start();
    Pause(1);
    QVERIFY(handlerFinished);
    QVERIFY(clock.elapsed() >= 1500);
}

QTEST_GUILESS_MAIN(TestPause)
#include "tst_pause.moc"

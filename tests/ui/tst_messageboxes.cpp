#include "TestApp.h"
#include "ui/desktop/DialogMessageBoxes.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"
#include "ProgramIdentity.h"

#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

// The real message boxes: each must come up above the window it belongs to
// and take the keyboard, also when that window stays on top of the others.

namespace {

enum class Scene { ExitScreenActive, ExitScreenNotActive, MainActive, NoWindow };

struct Seen
{
    bool shown = false;
    QPointer<QWidget> owner;
    bool onTop = false;
    bool active = false;
    QString caption;
    QString text;
};

// Looks at the box while it is open, then closes it with its default button.
void inspectNextBox(Seen &seen)
{
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.shown = true;
        seen.owner = box->parentWidget();
        seen.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.active = QTest::qWaitForWindowActive(box);
        seen.caption = box->windowTitle();
        seen.text = box->text();
        box->done(QMessageBox::Yes);
    });
}

} // namespace

Q_DECLARE_METATYPE(Scene)

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boxBelongsToItsWindow_data();
    void boxBelongsToItsWindow();
};

void TestMessageBoxes::boxBelongsToItsWindow_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<bool>("question");
    QTest::newRow("exit screen in use") << Scene::ExitScreenActive << false;
    QTest::newRow("exit screen pressed by a screen reader, not active") << Scene::ExitScreenNotActive << false;
    QTest::newRow("main window in use") << Scene::MainActive << false;
    QTest::newRow("already running: no window of ours") << Scene::NoWindow << false;
    QTest::newRow("update question: no window yet") << Scene::NoWindow << true;
}

void TestMessageBoxes::boxBelongsToItsWindow()
{
    QFETCH(Scene, scene);
    QFETCH(bool, question);
    TestApp app;
    DialogMessageBoxes boxes;
    QWidget *owner = nullptr;
    switch (scene) {
    case Scene::ExitScreenActive:
        owner = &app.forms->frmExitScreen();
        owner->show();
        QVERIFY(TestApp::activate(owner));
        break;
    case Scene::ExitScreenNotActive:
        owner = &app.forms->frmExitScreen();
        owner->show(); // shown without taking the focus
        QApplication::setActiveWindow(nullptr);
        break;
    case Scene::MainActive:
        owner = &app.forms->frmMain();
        owner->show();
        QVERIFY(TestApp::activate(owner));
        break;
    case Scene::NoWindow:
        break;
    }

    Seen seen;
    inspectNextBox(seen);
    if (question)
        QVERIFY(boxes.askYesNo(QStringLiteral(KELVARO_TITLE), QStringLiteral("Look for an update?")));
    else
        boxes.show(MessageBoxes::Icon::Critical, QStringLiteral(KELVARO_TITLE), QStringLiteral("Something"));

    QVERIFY(seen.shown);
    QCOMPARE(seen.caption, QStringLiteral(KELVARO_TITLE));
    QCOMPARE(seen.owner.data(), owner);
    // Above a window that stays on top only if it stays on top as well; with
    // no window of its own, above every other program's.
    const bool ownerOnTop = owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    QCOMPARE(seen.onTop, !owner || ownerOnTop);
    QVERIFY(seen.active);
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"

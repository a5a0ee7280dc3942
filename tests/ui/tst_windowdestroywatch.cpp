#include "TestApp.h"
#include "ui/desktop/WindowDestroyWatch.h"
#include "ui/windows/AboutBox.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"
#include "ProgramIdentity.h"

#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#ifdef Q_OS_UNIX
#include <xcb/xcb.h>
#endif

namespace {

// What the platform says when another program destroys a window: on X11
// a DestroyNotify event, built here as the X server sends it.
void reportDestroyed(WindowDestroyWatch &watch, WId id)
{
#ifdef Q_OS_UNIX
    xcb_destroy_notify_event_t event{};
    event.response_type = XCB_DESTROY_NOTIFY;
    event.event = xcb_window_t(id);
    event.window = xcb_window_t(id);
    // Qt goes on with the event as before.
    QVERIFY(!watch.nativeEventFilter("xcb_generic_event_t", &event, nullptr));
#else
    watch.windowDestroyed(id);
#endif
}

} // namespace

class TestWindowDestroyWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void destroyedWindowCountsAsClosed_data();
    void destroyedWindowCountsAsClosed();
    void hiddenWindowComesBackWithANewNativeWindow();
    void messageBoxGivesItsEscapeAnswer();
    void windowUnderAModalDialogClosesWhenTheDialogGoes();
    void otherWindowsAndEventsAreLeftAlone();
};

void TestWindowDestroyWatch::destroyedWindowCountsAsClosed_data()
{
    QTest::addColumn<AppWindow>("which");
    QTest::newRow("main window") << AppWindow::Main;
    QTest::newRow("reading window") << AppWindow::Display;
    QTest::newRow("exit screen") << AppWindow::ExitScreen;
}

void TestWindowDestroyWatch::destroyedWindowCountsAsClosed()
{
    // As if the user had closed it: the main and the reading window lead to
    // the exit screen, the exit screen ends the program.
    QFETCH(AppWindow, which);
    TestApp app;
    WindowDestroyWatch watch;
    MainWindow &main = app.forms->frmMain();
    main.show();
    QWidget *target = &main;
    if (which == AppWindow::Display) {
        main.cmdFindMajong_Click();
        target = &app.forms->frmDisplay();
    } else if (which == AppWindow::ExitScreen) {
        main.close();
        TestApp::flushDeletes();
        target = &app.forms->frmExitScreen();
    }
    QVERIFY(target->isVisible());
    const WId id = target->winId();
    const QPointer<QWidget> watched(target);

    reportDestroyed(watch, id);
    QVERIFY(watch.isDestroyed(id));
    QVERIFY(watched->isVisible()); // nothing happens inside the platform's event handling
    QCoreApplication::processEvents();
    TestApp::flushDeletes();

    if (which == AppWindow::ExitScreen) {
        QCOMPARE(app.processEnd.exitCodes, QList<int>{0});
    } else {
        if (which == AppWindow::Display) // unloaded, and kept hidden for a next reading
            QVERIFY(watched && watched->isHidden() && !app.forms->isDisplayLoaded());
        else
            QVERIFY(!watched);
        QVERIFY(app.forms->frmExitScreen().isVisible());
        QVERIFY(app.processEnd.exitCodes.isEmpty());
    }
}

void TestWindowDestroyWatch::hiddenWindowComesBackWithANewNativeWindow()
{
    // A hidden window keeps its native window (the reading window between
    // readings, the main window during one); destroyed while hidden, it must
    // still show when needed.
    TestApp app;
    WindowDestroyWatch watch;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    screen.hide();
    const WId id = screen.internalWinId();
    QVERIFY(id);
    reportDestroyed(watch, id);
    QCoreApplication::processEvents();
    QVERIFY(app.processEnd.exitCodes.isEmpty());
    QVERIFY(app.forms->isExitScreenLoaded());
    QVERIFY(!screen.windowHandle() || !screen.windowHandle()->handle());

    screen.show();
    QVERIFY(screen.isVisible());
    QVERIFY(screen.windowHandle()->handle());
    QVERIFY(screen.internalWinId() != id);
}

void TestWindowDestroyWatch::messageBoxGivesItsEscapeAnswer()
{
    // The update question has no Cancel: its Escape answer is No.
    WindowDestroyWatch watch;
    QMessageBox box(QMessageBox::Information, QStringLiteral(KELVARO_TITLE), QStringLiteral("Update?"),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    QTimer::singleShot(0, &box, [&] {
        QVERIFY(box.isVisible());
        reportDestroyed(watch, box.winId());
    });
    QTimer::singleShot(10000, &box, [&] { box.done(-1); }); // a way out should the watch fail
    QCOMPARE(box.exec(), int(QMessageBox::No));
}

void TestWindowDestroyWatch::windowUnderAModalDialogClosesWhenTheDialogGoes()
{
    // Closed under the about box's own event loop, the main window would be
    // deleted while the menu command that opened the box still runs.
    TestApp app;
    WindowDestroyWatch watch;
    MainWindow &main = app.forms->frmMain();
    main.show();
    const QPointer<MainWindow> watched(&main);
    bool stayedWhileOpen = false;
    QTimer::singleShot(0, [&] {
        const QPointer<AboutBox> about = app.forms->aboutBox();
        QVERIFY(about && about->isVisible());
        reportDestroyed(watch, main.winId());
        QCoreApplication::processEvents();
        TestApp::flushDeletes();
        stayedWhileOpen = watched && !app.forms->frmExitScreen().isVisible();
        about->close();
    });
    main.menuActions().mnuAbout->trigger();
    QVERIFY(stayedWhileOpen);
    QTRY_VERIFY(app.forms->isExitScreenLoaded() && app.forms->frmExitScreen().isVisible());
    TestApp::flushDeletes();
    QVERIFY(!watched);
}

void TestWindowDestroyWatch::otherWindowsAndEventsAreLeftAlone()
{
    TestApp app;
    WindowDestroyWatch watch;
    MainWindow &main = app.forms->frmMain();
    main.show();
    const WId id = main.winId();
#ifdef Q_OS_UNIX
    // Another event about the same window, a window of another program,
    // and an error about a window nobody destroyed.
    xcb_unmap_notify_event_t unmap{};
    unmap.response_type = XCB_UNMAP_NOTIFY;
    unmap.event = unmap.window = xcb_window_t(id);
    QVERIFY(!watch.nativeEventFilter("xcb_generic_event_t", &unmap, nullptr));
    xcb_generic_error_t error{};
    error.error_code = XCB_WINDOW;
    error.resource_id = uint32_t(id);
    QVERIFY(!watch.nativeEventFilter("xcb_generic_event_t", &error, nullptr));
#endif
    reportDestroyed(watch, id + 1000);
    QVERIFY(!watch.isDestroyed(id));
    QCoreApplication::processEvents();
    QVERIFY(main.isVisible());
    QVERIFY(!app.forms->isExitScreenLoaded());

#ifdef Q_OS_UNIX
    // Once the window is gone, Qt's requests on it fail, quietly.
    reportDestroyed(watch, id);
    QVERIFY(watch.nativeEventFilter("xcb_generic_event_t", &error, nullptr));
    error.error_code = XCB_DRAWABLE;
    QVERIFY(watch.nativeEventFilter("xcb_generic_event_t", &error, nullptr));
    error.error_code = XCB_ACCESS;
    QVERIFY(!watch.nativeEventFilter("xcb_generic_event_t", &error, nullptr));
#endif
}

QTEST_MAIN(TestWindowDestroyWatch)
#include "tst_windowdestroywatch.moc"

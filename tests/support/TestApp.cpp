/*
 * Builds a full set of program windows around recording fakes so tests drive them without a
 * browser, real boxes or real waits. Teardown drops the windows and then drains deferred deletes.
 */
#include "TestApp.h"

#include "ui/application/ApplicationSetup.h"
#include "ui/windows/AboutBox.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"

#include <QCoreApplication>
#include <QApplication>
#include <QEvent>
#include <QTest>

// The fakes are declared before services, so they exist before services takes them.
TestApp::TestApp()
    : services(random, opener, messages)
    , forms(std::make_unique<Forms>(services, processEnd))
{
    // A no-op pause keeps clicks from waiting.
    services.pause = [](int) {};
    setUpApplication(); // as the program does at start
}

TestApp::~TestApp()
{
    forms.reset();
    // Run after the reset, so windows closed with deleteLater are actually freed before the fakes
    // go.
    flushDeletes();
}

void TestApp::flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget *TestApp::window(AppWindow which, std::unique_ptr<AboutBox> &about)
{
    switch (which) {
    case AppWindow::Main:
        return &forms->frmMain();
    case AppWindow::Display:
        return &forms->frmDisplay();
    case AppWindow::About:
        about = std::make_unique<AboutBox>(services.pages);
        return about.get();
    case AppWindow::ExitScreen:
        return &forms->frmExitScreen();
    }
    return nullptr;
}

bool TestApp::activate(QWidget *window)
{
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

#include "TestApp.h"

#include "ui/AccessibleFactory.h"

#include <QCoreApplication>
#include <QApplication>
#include <QEvent>
#include <QTest>

TestApp::TestApp()
    : services(random, opener, messages)
    , forms(std::make_unique<Forms>(services, processEnd))
{
    services.pause = [](int) {};
    installAccessibleFactory(); // as the program does at start
}

TestApp::~TestApp()
{
    forms.reset();
    flushDeletes();
}

void TestApp::flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TestApp::activate(QWidget *window)
{
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

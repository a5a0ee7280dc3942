#include "TestApp.h"

#include <QCoreApplication>
#include <QEvent>

TestApp::TestApp()
    : services(random, opener, messages)
    , forms(std::make_unique<Forms>(services, processEnd))
{
    services.pause = [](int) {};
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

#include "ui/Forms.h"

#include "app/ProcessEnd.h"
#include "app/Services.h"
#include "ui/AboutBox.h"
#include "ui/DisplayWindow.h"
#include "ui/ExitScreen.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

Forms::Forms(Services &services, ProcessEnd &processEnd)
    : m_services(services)
    , m_processEnd(processEnd)
{
}

Forms::~Forms()
{
    // Tear-down (tests, or a normal return from the event loop): the windows
    // go without their unload handling, which would only show the exit screen.
    delete m_about;
    delete m_display;
    delete m_exitScreen;
    delete m_main;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template<typename Window>
void Forms::forgetOnUnload(Window *window, QPointer<Window> &slot)
{
    // Forget the window the moment it has unloaded, so the next request
    // builds a fresh one, even though deletion itself waits for the event loop.
    connect(window, &Window::unloaded, this, [&slot, window] {
        if (slot == window)
            slot.clear();
        window->deleteLater();
    });
}

MainWindow &Forms::frmMain()
{
    if (!m_main) {
        m_main = new MainWindow(*this);
        forgetOnUnload(m_main.data(), m_main);
    }
    return *m_main;
}

DisplayWindow &Forms::frmDisplay()
{
    if (!m_display) {
        m_display = new DisplayWindow(*this);
        forgetOnUnload(m_display.data(), m_display);
    }
    return *m_display;
}

ExitScreen &Forms::frmExitScreen()
{
    if (!m_exitScreen) {
        m_exitScreen = new ExitScreen(*this);
        forgetOnUnload(m_exitScreen.data(), m_exitScreen);
        m_exitScreen->Form_Load();
    }
    return *m_exitScreen;
}

void Forms::unload(QWidget *window)
{
    if (window)
        window->close();
}

void Forms::unloadDisplay()
{
    const bool wasHeld = std::exchange(m_exitScreenHeld, true);
    unload(m_display);
    m_exitScreenHeld = wasHeld;
}

QWidget *Forms::windowBefore(const QWidget *window) const
{
    for (QWidget *candidate : {static_cast<QWidget *>(m_display.data()), static_cast<QWidget *>(m_main.data())}) {
        if (candidate && candidate != window)
            return candidate;
    }
    return nullptr;
}

void Forms::showExitScreen()
{
    ExitScreen &screen = frmExitScreen();
    if (!m_exitScreenHeld)
        screen.show();
}

void Forms::unloadMain()
{
    unload(m_main);
}

void Forms::showAbout()
{
    // Loaded afresh for every showing, so it always opens in its designed state.
    m_about = new AboutBox(m_services.pages);
    m_about->exec();
    delete m_about;
}

void Forms::EndProgram()
{
    if (m_ending)
        return; // reached again from an unload handler below: the outer call ends
    m_ending = true;

    // The exit screen goes last: the main window's unload handling shows it
    // once more, and its own unload handling comes back here.
    unload(m_about);
    unload(m_display);
    unload(m_main);
    unload(m_exitScreen);
    m_processEnd.end(0);
}

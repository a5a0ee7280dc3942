#include "ui/windows/Forms.h"

#include "app/ProcessEnd.h"
#include "app/Services.h"
#include "ui/windows/AboutBox.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"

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

void Forms::buildDisplay()
{
    m_display = new DisplayWindow(*this);
    connect(m_display.data(), &DisplayWindow::unloaded, this, [this] { m_displayLoaded = false; });
}

void Forms::prepareForReading()
{
    if (!m_display) {
        buildDisplay();
        m_display->prepareNativeWindow();
    }
    if (!m_exitScreen)
        buildExitScreen();
}

DisplayWindow &Forms::frmDisplay()
{
    // The reading window is made once: a reading that builds a new one pays
    // for a new native window and a fresh drawing buffer of over a megabyte,
    // which a busy machine can take tens of milliseconds to hand over. An
    // unload hides it instead, and the next load puts it back in its designed
    // state, so each reading still starts afresh.
    if (!m_display)
        buildDisplay();
    else if (!m_displayLoaded)
        m_display->Form_Load();
    m_displayLoaded = true;
    return *m_display;
}

void Forms::buildExitScreen()
{
    m_exitScreen = new ExitScreen(*this);
    m_exitScreenLoaded = false;
    forgetOnUnload(m_exitScreen.data(), m_exitScreen);
}

ExitScreen &Forms::frmExitScreen()
{
    if (!m_exitScreen)
        buildExitScreen();
    if (!m_exitScreenLoaded) {
        m_exitScreenLoaded = true;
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
    if (!isDisplayLoaded())
        return;
    const bool wasHeld = std::exchange(m_exitScreenHeld, true);
    unload(m_display);
    m_exitScreenHeld = wasHeld;
}

QWidget *Forms::windowBefore(const QWidget *window) const
{
    // The reading window is kept between readings, so only a loaded one is
    // where the user last looked; otherwise that is the main window.
    QWidget *display = isDisplayLoaded() ? m_display.data() : nullptr;
    for (QWidget *candidate : {display, static_cast<QWidget *>(m_main.data())}) {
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
    unloadDisplay();
    if (m_display)
        m_display->deleteLater(); // kept between readings; nothing keeps it now
    unload(m_main);
    if (isExitScreenLoaded())
        unload(m_exitScreen); // one built ahead but never loaded has no unload handling to run
    m_processEnd.end(0);
}

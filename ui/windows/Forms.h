#pragma once

#include <QObject>
#include <QPointer>

class AboutBox;
class DisplayWindow;
class ExitScreen;
class MainWindow;
class ProcessEnd;
class Services;
class QWidget;

// The program's windows as single instances: each is created and loaded the
// first time any code asks for it, and unloading it throws its state away so
// the next use starts from its designed state. Windows never new or delete
// each other; they ask this object.
class Forms final : public QObject
{
    Q_OBJECT

public:
    Forms(Services &services, ProcessEnd &processEnd);
    ~Forms() override;

    Services &services() const { return m_services; }

    MainWindow &frmMain();
    DisplayWindow &frmDisplay();
    // Builds the reading window (its native window made) and the exit screen
    // ahead of their first use, hidden and not loaded: the reading calls it
    // while it waits, so its end need not wait for building either. Each is
    // still loaded at its first use. Does nothing for a window already built.
    void prepareForReading();
    ExitScreen &frmExitScreen();

    bool isMainLoaded() const { return !m_main.isNull(); }
    bool isDisplayLoaded() const { return !m_display.isNull() && m_displayLoaded; }
    bool isExitScreenLoaded() const { return !m_exitScreen.isNull() && m_exitScreenLoaded; }

    // Closes the window (its unload handling runs) and discards it.
    // Does nothing for a window that is not loaded.
    void unloadMain();
    // Closes the reading window on the way back to the main window; it is
    // kept, hidden, for the next reading rather than discarded. The exit
    // screen its unload handling brings up is loaded (its support
    // text chosen) but not shown, because the caller hides it again at once.
    // A window mapped and unmapped in one turn can stay on screen, unpainted
    // and taking clicks, under some window managers, and costs a frame under
    // all of them.
    void unloadDisplay();

    // The program window the user was looking at before window comes up,
    // to open it on the same screen: the reading window while it is loaded,
    // else the main window; never window itself. Null at the start.
    QWidget *windowBefore(const QWidget *window) const;

    // Shows the exit screen, loading it first if need be; only loads it
    // while the reading window unloads on the way back (unloadDisplay).
    void showExitScreen();

    // Loads the about box afresh, shows it application-modal without an
    // owner, and returns when it has been closed.
    void showAbout();
    QPointer<AboutBox> aboutBox() const { return m_about; }

    // The program's one way to end: unloads every loaded window, running each
    // one's unload handling, then ends the process. A call made from those
    // unload handlers returns at once; the outer call ends the process.
    void EndProgram();

private:
    template<typename Window>
    void forgetOnUnload(Window *window, QPointer<Window> &slot);
    void buildDisplay();
    void buildExitScreen();
    static void unload(QWidget *window);

    Services &m_services;
    ProcessEnd &m_processEnd;
    QPointer<MainWindow> m_main;
    // Built once and kept between readings; loaded only from its load to its
    // unload.
    QPointer<DisplayWindow> m_display;
    bool m_displayLoaded = false;
    // Built ahead of its first use during the first reading's wait.
    QPointer<ExitScreen> m_exitScreen;
    bool m_exitScreenLoaded = false;
    QPointer<AboutBox> m_about;
    bool m_ending = false;
    bool m_exitScreenHeld = false;
};

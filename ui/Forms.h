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
    // Builds the reading window ahead of its first use, hidden, not loaded,
    // its native window made: the reading calls it while it waits, so its
    // end need not wait for that. Does nothing once the window is built.
    void prepareDisplay();
    ExitScreen &frmExitScreen();

    bool isMainLoaded() const { return !m_main.isNull(); }
    bool isDisplayLoaded() const { return !m_display.isNull() && m_displayLoaded; }
    bool isExitScreenLoaded() const { return !m_exitScreen.isNull(); }

    // Closes the window (its unload handling runs) and discards it.
    // Does nothing for a window that is not loaded.
    void unloadDisplay();
    void unloadMain();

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
    static void unload(QWidget *window);

    Services &m_services;
    ProcessEnd &m_processEnd;
    QPointer<MainWindow> m_main;
    // Built once and kept between readings; loaded only from its load to its
    // unload.
    QPointer<DisplayWindow> m_display;
    bool m_displayLoaded = false;
    QPointer<ExitScreen> m_exitScreen;
    QPointer<AboutBox> m_about;
    bool m_ending = false;
};

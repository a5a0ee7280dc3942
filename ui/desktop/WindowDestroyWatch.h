#pragma once

#include <QAbstractNativeEventFilter>
#include <QSet>
#include <QWidget>

// Another program can destroy one of the program's windows outright (on X11
// any client may, as "xdotool windowclose" does), and Qt does not notice: the
// widget stays "visible" with no window on the screen, and the running copy
// refuses every later start. This watch takes the native window system's
// word that one of the program's top-level windows was destroyed and treats
// it as the user closing that window, so the usual flow follows: the main
// and the reading window lead to the exit screen, the exit screen ends the
// program, a message box gives its Escape answer. A hidden window only
// loses its dead native window and gets a new one when shown again.
//
// Installed on the application as a native event filter; the part that reads
// the platform's events is in the _unix and _win files.
class WindowDestroyWatch final : public QAbstractNativeEventFilter
{
public:
    WindowDestroyWatch() = default;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The native window id was destroyed by someone else: acts on the
    // top-level widget that has it, if any, once control is back in the
    // event loop (and, for a window a modal dialog blocks, once that dialog
    // is gone). The seam the tests drive.
    void windowDestroyed(WId id);

    // True for a native window id this watch saw destroyed: Qt's own
    // requests on it fail, and those failures are expected.
    bool isDestroyed(WId id) const { return m_destroyed.contains(id); }

private:
    static void treatAsClosed(QWidget *window);

    QSet<WId> m_destroyed;
};

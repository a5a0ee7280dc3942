#pragma once

#include <QByteArray>

// Which of Qt's platform plugins the program runs on, chosen before the
// application object exists.
//
// On a Wayland desktop that also runs an X server for older programs
// (XWayland), the program runs as an X client. Measured under GNOME's and
// KDE's Wayland compositors with Qt 6.4, natively on Wayland no window can
// be centred (each opens where the compositor puts it), the exit screen is
// not kept above the other windows, message boxes may open under it, and
// under GNOME Qt draws its own frame with minimise and maximise buttons.
// Through XWayland the desktop's own window manager centres the windows,
// keeps the exit screen on top, and frames them with a close box only.
// QT_QPA_PLATFORM, when the user sets it, always wins: QT_QPA_PLATFORM=wayland
// runs the program natively.
namespace PlatformChoice {

// The plugin list to put in QT_QPA_PLATFORM, or empty to leave Qt's own
// choice: for a session that offers both displays and names no plugin, X
// first, then Wayland should the X server not answer.
QByteArray preferred(const QByteArray &platform, const QByteArray &waylandDisplay, const QByteArray &x11Display);

// Sets QT_QPA_PLATFORM from the environment as above.
void apply();

} // namespace PlatformChoice

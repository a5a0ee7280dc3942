/*
 * Reads the three environment variables and, only when the session offers both displays and names
 * no plugin, sets QT_QPA_PLATFORM to try X before Wayland.
 */
#include "program/PlatformChoice.h"

#include <QtGlobal>

namespace PlatformChoice {

QByteArray preferred(const QByteArray &platform, const QByteArray &waylandDisplay, const QByteArray &x11Display)
{
    // qgetenv gives an empty array for an unset variable, so unset and empty count alike; for
    // example, DISPLAY unset returns empty.
    if (!platform.isEmpty() || waylandDisplay.isEmpty() || x11Display.isEmpty())
        return {};
    return QByteArrayLiteral("xcb;wayland");
}

void apply()
{
    const QByteArray choice = preferred(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"));
    if (!choice.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice);
}

} // namespace PlatformChoice

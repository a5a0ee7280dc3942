#include "ui/desktop/DesktopUrlOpener.h"

#include <QString>

#include <qt_windows.h>
#include <shellapi.h>

void DesktopUrlOpener::open(const QString &address)
{
    // The shell opens the address in the user's default browser and returns
    // once the browser is on its way: no owner window, no parameters, a
    // working folder that always exists, shown normally. The result is
    // ignored on purpose, as everywhere: with no browser there is nothing the
    // user could do about it, and the window must simply stay usable.
    ::ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t *>(address.utf16()), nullptr, L"C:\\",
                    SW_SHOWNORMAL);
}

#include "ui/desktop/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopUrlOpener::open(const QString &address)
{
    // The result is ignored on purpose: with no browser there is nothing the
    // user could do about it, and the window must simply stay usable.
    QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

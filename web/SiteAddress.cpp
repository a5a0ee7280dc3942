/*
 * Builds the site addresses from two build-time macros. displayAddress falls back to the whole
 * base when QUrl finds no host in it.
 */
#include "web/SiteAddress.h"

#include "ProgramIdentity.h"

#include <QUrl>

namespace SiteAddress {

QString SiteBase()
{
    return QStringLiteral(KELVARO_SITE_BASE);
}

QString productFolder()
{
    return SiteBase() + QStringLiteral("/" KELVARO_SITE_FOLDER "/");
}

QString displayAddress()
{
    const QString host = QUrl(SiteBase()).host();
    return host.isEmpty() ? SiteBase() : host;
}

} // namespace SiteAddress

#include "web/SiteAddress.h"

#include <QUrl>

namespace SiteAddress {

QString SiteBase()
{
    return QStringLiteral(KELVARO_SITE_BASE);
}

QString productFolder()
{
    return SiteBase() + u"/zel-free-kelvaro/";
}

QString displayAddress()
{
    const QString host = QUrl(SiteBase()).host();
    return host.isEmpty() ? SiteBase() : host;
}

} // namespace SiteAddress

/*
 * Turns each fixed page key into one address under the product folder and hands it to the
 * UrlOpener, which is held by reference and so must outlive the launcher.
 */
#include "web/PageLauncher.h"

#include "web/SiteAddress.h"
#include "web/UrlOpener.h"

PageLauncher::PageLauncher(UrlOpener &opener)
    : m_opener(opener)
{
}

QString PageLauncher::pageAddress(QStringView pageKey)
{
    // The key is appended unescaped; for example "donate" gives productFolder() +
    // "ssd.php?page=donate".
    return SiteAddress::productFolder() + u"ssd.php?page=" + pageKey;
}

void PageLauncher::openPage(QStringView pageKey)
{
    m_opener.open(pageAddress(pageKey));
}

void PageLauncher::OpenSoftwareSitePage()
{
    openPage(u"orrinsoftwares");
}
void PageLauncher::OpenDonatePage()
{
    openPage(u"donate");
}
void PageLauncher::OpenHelpPage()
{
    openPage(u"help-web-page");
}
void PageLauncher::OpenCoBrandPage()
{
    openPage(u"co-brand");
}
void PageLauncher::OpenFullBrandPage()
{
    openPage(u"fully-branded");
}
void PageLauncher::OpenHomePage()
{
    openPage(u"home-page");
}
void PageLauncher::OpenDownloadPage()
{
    openPage(u"download-web-page");
}

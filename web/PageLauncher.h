#pragma once

#include <QString>

class UrlOpener;

// One routine per page of the maker's site. Each opens exactly
// SiteAddress::productFolder() + "ssd.php?page=" + its fixed page key.
class PageLauncher
{
public:
    explicit PageLauncher(UrlOpener &opener);

    void OpenSoftwareSitePage();
    void OpenDonatePage();
    void OpenHelpPage();
    void OpenCoBrandPage();
    void OpenFullBrandPage();
    void OpenHomePage();
    void OpenDownloadPage();

    // The full address of a page key; page keys are fixed texts, never user input.
    static QString pageAddress(QStringView pageKey);

private:
    void openPage(QStringView pageKey);

    UrlOpener &m_opener;
};

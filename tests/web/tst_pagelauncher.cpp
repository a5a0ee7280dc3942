/*
 * Checks that each PageLauncher routine hands exactly one address to the recording opener, made of
 * the site base, the program's site folder, "/ssd.php?page=" and a page key, and that calling a
 * routine twice opens the page twice. Routines travel through the data table as std::function
 * taking the launcher by reference.
 */
#include "web/PageLauncher.h"
#include "web/SiteAddress.h"
#include "RecordingUrlOpener.h"
#include "ProgramIdentity.h"

#include <QTest>

#include <functional>

using Routine = std::function<void(PageLauncher &)>;
// Lets addColumn and QFETCH carry Routine values.
Q_DECLARE_METATYPE(Routine)

class TestPageLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void routineOpensItsPage_data();
    void routineOpensItsPage();
    void siteBaseUsesHttps();
    void sameLinkTwiceOpensTwice();
};

void TestPageLauncher::routineOpensItsPage_data()
{
    QTest::addColumn<Routine>("routine");
    QTest::addColumn<QString>("pageKey");
    QTest::newRow("software site") << Routine(&PageLauncher::OpenSoftwareSitePage) << "orrinsoftwares";
    QTest::newRow("donate") << Routine(&PageLauncher::OpenDonatePage) << "donate";
    QTest::newRow("help") << Routine(&PageLauncher::OpenHelpPage) << "help-web-page";
    QTest::newRow("co-brand") << Routine(&PageLauncher::OpenCoBrandPage) << "co-brand";
    QTest::newRow("full brand") << Routine(&PageLauncher::OpenFullBrandPage) << "fully-branded";
    QTest::newRow("home") << Routine(&PageLauncher::OpenHomePage) << "home-page";
    QTest::newRow("download") << Routine(&PageLauncher::OpenDownloadPage) << "download-web-page";
}

void TestPageLauncher::routineOpensItsPage()
{
    QFETCH(Routine, routine);
    QFETCH(QString, pageKey);
    RecordingUrlOpener opener;
    PageLauncher pages(opener);
    routine(pages);
    // Comparing the whole list means a routine must open one address and nothing else.
    QCOMPARE(opener.opened,
             QStringList{SiteAddress::SiteBase() + QStringLiteral("/" KELVARO_SITE_FOLDER "/ssd.php?page=") + pageKey});
}

void TestPageLauncher::siteBaseUsesHttps()
{
    // Referral addresses carry names and e-mail addresses: never in clear text.
    QVERIFY(SiteAddress::SiteBase().startsWith(QStringLiteral("https://")));
    // The base has no trailing slash because the folder part added to it starts with one.
    QVERIFY(!SiteAddress::SiteBase().endsWith(u'/'));
    QVERIFY(!SiteAddress::displayAddress().contains(u'/'));
}

void TestPageLauncher::sameLinkTwiceOpensTwice()
{
    RecordingUrlOpener opener;
    PageLauncher pages(opener);
    pages.OpenHomePage();
    pages.OpenHomePage();
    QCOMPARE(opener.opened.size(), 2);
    QCOMPARE(opener.opened.at(0), opener.opened.at(1));
}

// No widgets are used, so no application object is created.
QTEST_APPLESS_MAIN(TestPageLauncher)
#include "tst_pagelauncher.moc"

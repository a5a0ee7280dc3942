/*
 * Checks the menu bars of the main and reading windows in two ways: menuTree compares a text
 * outline of each bar, built by describe, with the expected captions, separators and greyed marks,
 * and itemDoesItsJob triggers one menu item, found by its object name, and checks what follows.
 * Page items must leave exactly one opened address, made from the test site base, the site folder
 * and the row's page key. The about, exit and back items are judged by which windows show or stay
 * loaded. Each row builds its own TestApp, so nothing carries over from one row to the next.
 */
#include "TestApp.h"
#include "ui/windows/AboutBox.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"
#include "ProgramIdentity.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuTree_data();
    void menuTree();
    void itemDoesItsJob_data();
    void itemDoesItsJob();
};

namespace {

// Goes one level deep: a sub-item's own submenu is not listed. For example, a disabled top entry
// captioned "Make Money &Online" gives the line "Make Money &Online (off)".
QStringList describe(QMenuBar *bar)
{
    // One line per entry: captions as stored, separators as "-", greyed
    // entries marked, sub-entries indented.
    QStringList lines;
    for (QAction *top : bar->actions()) {
        QString line = top->text();
        if (!top->isEnabled())
            line += QStringLiteral(" (off)");
        if (!top->shortcut().isEmpty())
            line += QStringLiteral(" [") + top->shortcut().toString() + u']';
        lines << line;
        if (QMenu *menu = top->menu()) {
            for (QAction *item : menu->actions()) {
                QString sub = QStringLiteral("  ") + (item->isSeparator() ? QStringLiteral("-") : item->text());
                // The marker does not say which of the two applies, so expected trees without it
                // assert that no sub-item has either a shortcut or a check.
                if (!item->shortcut().isEmpty() || item->isCheckable())
                    sub += QStringLiteral(" [shortcut or check]");
                lines << sub;
            }
        }
    }
    return lines;
}

} // namespace

void TestMenus::menuTree_data()
{
    QTest::addColumn<bool>("reading");
    QTest::addColumn<QStringList>("tree");
    QTest::newRow("main window") << false
                                 << QStringList{"&File",
                                                "  E&xit",
                                                "&Help",
                                                "  &Online Help",
                                                "  &Visit Us Online",
                                                "  -",
                                                "  Check for Software &Update",
                                                "  -",
                                                "  &About Software",
                                                "&Donate",
                                                "Make Money &Online (off)"};
    // Differs from the main window's tree by the Back item and by the update item's mnemonic,
    // which sits on "C" here and on "U" there.
    QTest::newRow("reading window") << true
                                    << QStringList{"&File",
                                                   "  &Back",
                                                   "  E&xit",
                                                   "&Help",
                                                   "  &Online Help",
                                                   "  &Visit Us Online",
                                                   "  -",
                                                   "  &Check for Software Update",
                                                   "  -",
                                                   "  &About Software",
                                                   "&Donate",
                                                   "Make Money &Online (off)"};
}

void TestMenus::menuTree()
{
    QFETCH(bool, reading);
    TestApp app;
    // Both forms are taken as KelvaroWindow, so one menuBar call serves either row.
    KelvaroWindow *window = reading ? static_cast<KelvaroWindow *>(&app.forms->frmDisplay())
                                    : static_cast<KelvaroWindow *>(&app.forms->frmMain());
    QTEST(describe(window->menuBar()), "tree");
}

void TestMenus::itemDoesItsJob_data()
{
    QTest::addColumn<bool>("reading");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("outcome"); // a page key, or what happens instead

    // clang-format off
    for (bool reading : {false, true}) {
        // Each of the seven items is checked in both windows; Back exists only in the reading
        // window, so it gets its own row below.
        const char *w = reading ? "reading" : "main";
        QTest::addRow("%s online help", w) << reading << "mnuOnline" << "help-web-page";
        QTest::addRow("%s visit us", w) << reading << "mnuVisit" << "home-page";
        QTest::addRow("%s update", w) << reading << "mnuUpdate" << "download-web-page";
        QTest::addRow("%s donate", w) << reading << "mnuDonate" << "donate";
        QTest::addRow("%s make money", w) << reading << "mkmoney" << "fully-branded";
        QTest::addRow("%s about", w) << reading << "mnuAbout" << "<about box>";
        QTest::addRow("%s exit", w) << reading << "mnuExit" << "<exit screen>";
    }
    QTest::newRow("reading back") << true << "mnuFileBack" << "<main window>";
    // clang-format on
}

void TestMenus::itemDoesItsJob()
{
    QFETCH(bool, reading);
    QFETCH(QString, item);
    QFETCH(QString, outcome);
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    main.show();
    // The reading window is reached as in the program, through the main window's tile button, so
    // the main window is loaded and shown underneath it.
    if (reading)
        main.cmdFindMajong_Click();
    KelvaroWindow *window = reading ? static_cast<KelvaroWindow *>(&app.forms->frmDisplay())
                                    : static_cast<KelvaroWindow *>(&main);
    auto *action = window->findChild<QAction *>(item);
    QVERIFY(action);

    bool aboutShown = false;
    // Tied to the window, so the timer dies with this row if nothing runs it.
    QTimer::singleShot(0, window, [&] {
        if (AboutBox *about = app.forms->aboutBox()) {
            aboutShown = about->isVisible();
            about->cmdOK()->click();
        }
    });
    // The switched-off item cannot be chosen; its handler is still wired.
    action->setEnabled(true);
    action->trigger();
    TestApp::flushDeletes();

    if (outcome == QStringLiteral("<about box>")) {
        QVERIFY(aboutShown);
        QVERIFY(app.opener.opened.isEmpty());
    } else if (outcome == QStringLiteral("<exit screen>")) {
        QVERIFY(app.forms->frmExitScreen().isVisible());
        // Exit unloads the window it was chosen from: the reading window on reading rows, the main
        // window on main rows.
        QVERIFY(reading ? !app.forms->isDisplayLoaded() : !app.forms->isMainLoaded());
    } else if (outcome == QStringLiteral("<main window>")) {
        QVERIFY(main.isVisible());
        QVERIFY(!app.forms->isDisplayLoaded());
        QVERIFY(app.forms->frmExitScreen().isHidden());
    } else {
        // For example, the mnuDonate row expects the site base, "/", the site folder, then
        // "/ssd.php?page=donate".
        QCOMPARE(app.opener.opened,
                 QStringList{QStringLiteral(KELVARO_TEST_SITE_BASE "/" KELVARO_SITE_FOLDER "/ssd.php?page=")
                             + outcome});
        QVERIFY(window->isVisible()); // opening a page changes nothing on screen
    }
}

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"

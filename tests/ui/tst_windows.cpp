/*
 * Checks the program's windows through TestApp: control rectangles against designed pixels, client
 * sizes and fixed-size flags, accessibility roles, the style's menu-bar overflow icons, keyboard
 * handling in the reading and About windows, link labels that open pages through the recording
 * opener, and the closing paths that end on the exit screen. Each test builds its own TestApp, so
 * windows loaded by one test do not carry into the next. Tests that unload windows call
 * TestApp::flushDeletes before asking which windows are still loaded. The About box is driven from
 * a zero-delay timer because showAbout returns only once the box has closed.
 */
#include "TestApp.h"
#include "ui/controls/LinkLabel.h"
#include "ui/controls/PictureBox.h"
#include "ui/look/ProgramStyle.h"
#include "ui/windows/AboutBox.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"
#include "ProgramIdentity.h"

#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A rectangle of -1 width means "sized to its text": only its corner is fixed.
constexpr int SizedToText = -1;

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsSitWhereDesigned_data();
    void controlsSitWhereDesigned();
    void clientAreasAndFixedSize();
    void windowsAreAnnouncedAsWindows();
    void styleDrawsTheMenuBarOverflowArrows();
    void escapeAndEnterInTheReadingWindow_data();
    void escapeAndEnterInTheReadingWindow();
    void aboutBoxClosesByKeyboard_data();
    void aboutBoxClosesByKeyboard();
    void aboutBoxLinksLeaveItOpen();
    void offerLabelsOpenTheirOwnPage();
    void linksShowAPointingHand();
    void closingWindowsLeadsToTheExitScreen_data();
    void closingWindowsLeadsToTheExitScreen();

private:
    // Handed to TestApp::window on every row; as a member rather than a local, whatever it holds
    // outlives the row's TestApp until it is reset or the test object is destroyed.
    std::unique_ptr<AboutBox> m_about;
};

void TestWindows::controlsSitWhereDesigned_data()
{
    QTest::addColumn<AppWindow>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");

    // Builds each row's name from a window prefix and the control name, e.g. "main Frame2" or
    // "reading cmdOK"; any window other than Main or Display gets "about". The same name is also
    // passed as a column for findChild.
    const auto row = [](AppWindow w, const char *name, QRect r) {
        const char *prefix = w == AppWindow::Main ? "main" : w == AppWindow::Display ? "reading" : "about";
        QTest::addRow("%s %s", prefix, name) << w << QString::fromLatin1(name) << r;
    };
    // For controls sized to their text only the corner is given; width and height are both
    // SizedToText, so the test checks position and sizeHint instead of a full rectangle.
    const auto text = [&row](AppWindow w, const char *name, int x, int y) {
        row(w, name, QRect(x, y, SizedToText, SizedToText));
    };

    // Expected pixels, worked out by hand from the designed twips.
    const AppWindow M = AppWindow::Main;
    // The three bands stack with one pixel of overlap: Frame2 covers y 0 to 41, Frame1 starts at
    // 40 and ends at 257, Frame5 starts at 256 and ends at 316, the client height checked in
    // clientAreasAndFixedSize.
    row(M, "Frame2", {1, 0, 436, 41});
    row(M, "Frame1", {1, 40, 436, 217});
    row(M, "Frame5", {1, 256, 436, 60});
    row(M, "Label61", {0, 8, 440, 31});
    text(M, "Label5", 112, 16);
    text(M, "Label4", 48, 40);
    row(M, "cmdFindMajong", {160, 64, 119, 123});
    row(M, "picMessage", {119, 104, 201, 33});
    row(M, "lblClickMessage", {32, 188, 361, 21});
    text(M, "pi", 8, 8);
    // Four 9x9 shapes on one row at x 120, 141, 163 and 184, spaced 21, 22 and 21 pixels apart.
    row(M, "shp1", {120, 16, 9, 9});
    row(M, "shp2", {141, 16, 9, 9});
    row(M, "shp3", {163, 16, 9, 9});
    row(M, "shp4", {184, 16, 9, 9});
    // Both offers share one rectangle; offerLabelsOpenTheirOwnPage relies on this overlap to check
    // which one lies in front.
    row(M, "lblFullBrand", {8, 11, 415, 41});
    row(M, "lblCobrand", {8, 11, 415, 41});

    const AppWindow D = AppWindow::Display;
    // Same stacking as the main window: 0 to 41, 40 to 377, 376 to 441, where 441 is the reading
    // window's client height.
    row(D, "Frame2", {0, 0, 681, 41});
    row(D, "Frame1", {0, 40, 681, 337});
    row(D, "Frame5", {0, 376, 681, 65});
    row(D, "Label61", {8, 8, 664, 39});
    row(D, "picMajong", {320, 16, 41, 63});
    text(D, "Label3", 320, 88);
    text(D, "Label4", 64, 88);
    text(D, "Label5", 496, 88);
    text(D, "lblName", 309, 112);
    text(D, "lblEnglishName", 55, 112);
    text(D, "lblChineseCharacter", 495, 112);
    text(D, "Label2", 274, 152);
    row(D, "lblDescription", {8, 176, 668, 80});
    // The three panels share one rectangle. geometry() is relative to each control's parent, so
    // the small coordinates of the headings and labels below place them inside whatever widget
    // holds them.
    row(D, "picWind", {4, 248, 673, 81});
    row(D, "picFlower", {4, 248, 673, 81});
    row(D, "picSeason", {4, 248, 673, 81});
    text(D, "picWindHeading1", 60, 8);
    text(D, "picWindHeading4", 545, 8);
    row(D, "lblWindSeason", {8, 32, 152, 45});
    row(D, "lblWindColor", {176, 32, 152, 45});
    row(D, "lblWindElement", {344, 32, 152, 45});
    row(D, "lblWindConstellation", {512, 32, 152, 45});
    text(D, "picFlowerHeading1", 152, 8);
    text(D, "picFlowerHeading2", 484, 8);
    row(D, "lblFlowerPlayer", {16, 32, 315, 45});
    row(D, "lblFlowerSeason", {344, 32, 315, 45});
    text(D, "picSeasonHeading1", 49, 16);
    text(D, "picSeasonHeading2", 154, 16);
    text(D, "picSeasonHeading5", 578, 16);
    row(D, "lblSeasonPlayer", {9, 40, 122, 37});
    row(D, "lblSeasonRepresentation", {143, 40, 122, 37});
    row(D, "lblSeasonFlower", {276, 40, 122, 37});
    row(D, "lblSeasonColor", {410, 40, 122, 37});
    row(D, "lblSeasonElement", {544, 40, 122, 37});
    row(D, "lblFullBrand", {16, 16, 463, 41});
    row(D, "lblCobrand", {16, 16, 463, 41});
    row(D, "cmdOK", {488, 19, 84, 31});
    row(D, "cmdExit", {584, 19, 84, 31});

    const AppWindow A = AppWindow::About;
    row(A, "picIcon", {10, 10, 34, 34});
    text(A, "Label2", 52, 19);
    row(A, "Label1", {8, 64, 389, 65});
    text(A, "lblHomePage", 88, 144);
    row(A, "Label3", {8, 168, 379, 45});
    text(A, "lblCoBrand", 224, 216);
    row(A, "Line2", {0, 232, 410, 1});
    row(A, "cmdOK", {312, 241, 84, 23});
}

void TestWindows::controlsSitWhereDesigned()
{
    QFETCH(AppWindow, which);
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    TestApp app;
    QWidget *w = app.window(which, m_about);
    QWidget *control = w->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    // Only main-window controls inside picMessage need the window and panel shown first; every
    // other control is checked as loaded.
    if (which == AppWindow::Main) {
        // The message panel's contents take their places when it first shows,
        // as it does in a reading's pause.
        auto *main = static_cast<MainWindow *>(w);
        if (main->picMessage()->isAncestorOf(control)) {
            main->show();
            main->picMessage()->show();
        }
    }
    // QRect(x, y, -1, -1) reports width -1, so the sentinel survives the round trip through the
    // data table.
    if (rect.width() == SizedToText) {
        QCOMPARE(control->pos(), rect.topLeft());
        QCOMPARE(control->size(), control->sizeHint()); // grown to the right and down
    } else {
        QCOMPARE(control->geometry(), rect);
    }
}

// The main and reading windows are shown so their client areas take their final sizes; the About
// box is built directly and checked unshown. Equal minimum and maximum sizes mean the user cannot
// resize.
void TestWindows::clientAreasAndFixedSize()
{
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    DisplayWindow &display = app.forms->frmDisplay();
    AboutBox about(app.services.pages);
    main.show();
    display.show();
    QCOMPARE(main.client()->size(), QSize(438, 316));
    QCOMPARE(display.client()->size(), QSize(680, 441));
    QCOMPARE(about.size(), QSize(401, 273));
    // The menu bar sits outside the client area.
    QCOMPARE(main.size(), QSize(438, 316 + main.menuBar()->height()));
    QCOMPARE(main.minimumSize(), main.maximumSize());
    QCOMPARE(display.minimumSize(), display.maximumSize());
    for (QWidget *w : std::initializer_list<QWidget *>{&main, &display, &about}) {
        QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(w->windowTitle(), QStringLiteral(KELVARO_TITLE " v" KELVARO_VERSION));
    }
}

// Both top-level windows must report the Window role, with their title as the accessible name.
void TestWindows::windowsAreAnnouncedAsWindows()
{
    TestApp app;
    for (QWidget *w : std::initializer_list<QWidget *>{&app.forms->frmMain(), &app.forms->frmDisplay()}) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral(KELVARO_TITLE " v" KELVARO_VERSION));
    }
}

// Renders each overflow icon at 16x16 and counts pixels with any alpha, so an empty icon and a
// filled square both fail.
void TestWindows::styleDrawsTheMenuBarOverflowArrows()
{
    ProgramStyle style;
    for (auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon icon = style.standardIcon(which);
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(16, 16).toImage();
        QCOMPARE(image.size(), QSize(16, 16));
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        // Between 11 and 127 drawn pixels out of 256: more than a speck, less than half the cell.
        QVERIFY2(drawn > 10 && drawn < 16 * 16 / 2, qPrintable(QString::number(drawn)));
    }
    // The style's other pictures are its own.
    QVERIFY(!style.standardIcon(QStyle::SP_MessageBoxInformation).isNull());
}

void TestWindows::escapeAndEnterInTheReadingWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("focusExit");
    QTest::addColumn<bool>("expectBack");
    QTest::newRow("Enter right after showing goes back") << int(Qt::Key_Return) << false << true;
    QTest::newRow("keypad Enter right after showing goes back") << int(Qt::Key_Enter) << false << true;
    QTest::newRow("Esc presses Exit") << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Enter on Exit presses Exit") << int(Qt::Key_Return) << true << false;
}

// Opens the reading window from the main window, then sends the key to whichever control has
// focus. Every row ends with the reading window unloaded; expectBack picks whether the main window
// returns or the exit screen appears.
void TestWindows::escapeAndEnterInTheReadingWindow()
{
    QFETCH(int, key);
    QFETCH(bool, focusExit);
    QFETCH(bool, expectBack);
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    main.show();
    main.cmdFindMajong_Click();
    DisplayWindow &display = app.forms->frmDisplay();
    // The focus checks below read QApplication::focusWidget, so the reading window must be the
    // active one first.
    QVERIFY(TestApp::activate(&display));
    if (focusExit)
        display.findChild<QPushButton *>(QStringLiteral("cmdExit"))->setFocus();
    else
        QCOMPARE(QApplication::focusWidget(), display.findChild<QPushButton *>(QStringLiteral("cmdOK")));

    // The column stores the key as int; it is cast back to Qt::Key for keyClick.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    TestApp::flushDeletes();

    QVERIFY(!app.forms->isDisplayLoaded());
    QCOMPARE(main.isVisible(), expectBack);
    QCOMPARE(app.forms->frmExitScreen().isVisible(), !expectBack);
}

void TestWindows::aboutBoxClosesByKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

// The timer fires inside showAbout's wait, checks the box is shown modally and sends the key; if
// the key did not close the box, showAbout would not return.
void TestWindows::aboutBoxClosesByKeyboard()
{
    QFETCH(int, key);
    TestApp app;
    bool sawIt = false;
    QTimer::singleShot(0, this, [&] {
        AboutBox *about = app.forms->aboutBox();
        sawIt = about && about->isVisible() && about->isModal();
        QTest::keyClick(about, Qt::Key(key));
    });
    app.forms->showAbout(); // returns once the box is closed
    QVERIFY(sawIt);
    // A null aboutBox after return means the box was unloaded, not just hidden.
    QVERIFY(!app.forms->aboutBox());
}

// Two rounds, each clicking both links then OK, so the opener collects 2 x 2 = 4 addresses; only
// the first round's two are checked by page key.
void TestWindows::aboutBoxLinksLeaveItOpen()
{
    TestApp app;
    for (int round = 0; round < 2; ++round) { // loaded afresh, same content each time
        QString title;
        QTimer::singleShot(0, this, [&] {
            AboutBox *about = app.forms->aboutBox();
            title = about->findChild<QLabel *>(QStringLiteral("Label2"))->text();
            QTest::mouseClick(about->findChild<QLabel *>(QStringLiteral("lblHomePage")), Qt::LeftButton);
            QTest::mouseClick(about->findChild<QLabel *>(QStringLiteral("lblCoBrand")), Qt::LeftButton);
            QVERIFY(about->isVisible());
            about->cmdOK()->click();
        });
        app.forms->showAbout();
        QCOMPARE(title, QStringLiteral(KELVARO_TITLE " v" KELVARO_VERSION));
    }
    QCOMPARE(app.opener.opened.size(), 4);
    QVERIFY(app.opener.opened.at(0).endsWith(QStringLiteral("?page=home-page")));
    // In the About box, lblCoBrand opens the fully-branded page, not the co-brand one.
    QVERIFY(app.opener.opened.at(1).endsWith(QStringLiteral("?page=fully-branded")));
}

// childAt takes parent coordinates, which matches geometry().center(), so the middle point tests
// stacking order. Raising lblCobrand must change the hit; mouseClick targets each label directly,
// so both clicks reach their label whatever the order.
void TestWindows::offerLabelsOpenTheirOwnPage()
{
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    // By design the full-brand offer lies in front and takes the click.
    const QPoint middle = main.lblFullBrand()->geometry().center();
    QWidget *band = main.lblFullBrand()->parentWidget();
    QCOMPARE(band->childAt(middle), main.lblFullBrand());
    main.lblCobrand()->raise();
    QCOMPARE(band->childAt(middle), main.lblCobrand());
    QTest::mouseClick(main.lblCobrand(), Qt::LeftButton);
    QTest::mouseClick(main.lblFullBrand(), Qt::LeftButton);
    QCOMPARE(app.opener.opened.size(), 2);
    QVERIFY(app.opener.opened.at(0).endsWith(QStringLiteral("?page=co-brand")));
    QVERIFY(app.opener.opened.at(1).endsWith(QStringLiteral("?page=fully-branded")));

    // The reading window's pair is never reordered: full brand in front.
    DisplayWindow &display = app.forms->frmDisplay();
    auto *fullBrand = display.findChild<QWidget *>(QStringLiteral("lblFullBrand"));
    // The reading window's full-brand offer must be the hit at its own centre without any raise.
    QCOMPARE(fullBrand->parentWidget()->childAt(fullBrand->geometry().center()), fullBrand);
}

// Nine controls across three windows must each show a pointing hand and carry a non-empty
// accessible name; the failure message names the control.
void TestWindows::linksShowAPointingHand()
{
    TestApp app;
    AboutBox about(app.services.pages);
    const QList<std::pair<QWidget *, const char *>> links = {
        {&app.forms->frmMain(), "Label61"},
        {&app.forms->frmMain(), "lblCobrand"},
        {&app.forms->frmMain(), "lblFullBrand"},
        {&app.forms->frmMain(), "cmdFindMajong"},
        {&app.forms->frmDisplay(), "Label61"},
        {&app.forms->frmDisplay(), "lblCobrand"},
        {&app.forms->frmDisplay(), "lblFullBrand"},
        {&about, "lblHomePage"},
        {&about, "lblCoBrand"},
    };
    for (const auto &[window, name] : links) {
        QWidget *control = window->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(control, name);
        QCOMPARE(control->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY2(!control->accessibleName().isEmpty(), name);
    }
}

void TestWindows::closingWindowsLeadsToTheExitScreen_data()
{
    QTest::addColumn<bool>("reading");
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("main by close box") << false << false;
    QTest::newRow("main by File > Exit") << false << true;
    QTest::newRow("reading by close box") << true << false;
    QTest::newRow("reading by File > Exit") << true << true;
}

// Four rows cover the close box and File > Exit for each window. Both windows are reached through
// their KelvaroWindow base so one path can use menuActions. In every row the exit screen is shown
// and the process is not ended.
void TestWindows::closingWindowsLeadsToTheExitScreen()
{
    QFETCH(bool, reading);
    QFETCH(bool, byMenu);
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    main.show();
    if (reading)
        main.cmdFindMajong_Click();
    KelvaroWindow *closing = reading ? static_cast<KelvaroWindow *>(&app.forms->frmDisplay())
                                     : static_cast<KelvaroWindow *>(&main);
    if (byMenu)
        closing->menuActions().mnuExit->trigger();
    else
        closing->close();
    TestApp::flushDeletes();

    QVERIFY(app.forms->frmExitScreen().isVisible());
    QVERIFY(!app.forms->isDisplayLoaded());
    QCOMPARE(app.forms->isMainLoaded(), reading); // hidden behind the reading, it stays loaded
    if (reading)
        QVERIFY(app.forms->frmMain().isHidden());
    QVERIFY(app.processEnd.exitCodes.isEmpty()); // the program goes on
}

// QTEST_MAIN creates the application object the widgets need.
QTEST_MAIN(TestWindows)
#include "tst_windows.moc"

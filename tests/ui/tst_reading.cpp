/*
 * Drives the whole reading through the program's forms with a TestApp whose random values, pause
 * and page opener are scripted. cmdFindMajong_Click hides the tile button, shows the waiting
 * message, waits through services.pause, then loads and fills the display window and hides the
 * main window. Back, by cmdOK or File > Back, unloads the display and brings the main window back
 * as it was. The tests compare what the display shows with TileCatalogue and TileAttributes. They
 * check that the windows are built but not loaded during the pause, cover what the user may do in
 * the pause, and check copying and that keys cannot start a reading.
 */
#include "TestApp.h"
#include "reading/Pause.h"
#include "reading/TileAttributes.h"
#include "reading/TileCatalogue.h"
#include "ui/controls/PictureBox.h"
#include "ui/windows/AboutBox.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"
#include "ProgramIdentity.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// A missing label yields a readable "<missing name>" string instead of a null dereference, so the
// QCOMPARE that uses it fails with a clear message.
QString text(QWidget *window, const char *name)
{
    auto *label = window->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

bool panelShown(QWidget *window, const char *name)
{
    // isHidden() reports the panel's own state even when its window is not on screen, which the
    // hidden, freshly loaded display needs.
    QWidget *panel = window->findChild<QWidget *>(QLatin1String(name));
    return panel && !panel->isHidden();
}

// Records the exit screen's shows and hides, to see it pass through a handler.
class VisibilityLog : public QObject
{
public:
    // Shows and hides are appended in the order they arrive, so one show followed by one hide is
    // told apart from none.
    QStringList events;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            events << QStringLiteral("show");
        else if (event->type() == QEvent::Hide)
            events << QStringLiteral("hide");
        // Returning false lets every event reach the exit screen as usual; the log only watches.
        return false;
    }
};

} // namespace

class TestReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readingShowsTheDrawnTile_data();
    void readingShowsTheDrawnTile();
    void backReturnsForTheNextReading_data();
    void backReturnsForTheNextReading();
    void eachLoadStartsFromTheDesignedState();
    void theWaitBuildsTheWindowsWithoutLoadingThem();
    void exitScreenStaysUnmappedThroughBack();
    void mainWindowComesBackAsItWas_data();
    void mainWindowComesBackAsItWas();
    void backUndoesAMoveWhileHidden();
    void backRestoresAMinimisedMainWindow();
    void menuDuringThePauseRunsFirst();
    void menuOpenWhenThePauseEnds();
    void closingTheMainWindowDuringThePauseStopsTheReading();
    void pausingStateHidesTheTileButton();
    void missingPictureKeepsTheDesignedOne();
    void copyPutsTheReadingOnTheClipboard();
    void keyboardCannotStartAReading_data();
    void keyboardCannotStartAReading();
};

void TestReading::readingShowsTheDrawnTile_data()
{
    QTest::addColumn<int>("tile");
    // One row per catalogue entry from 1 to Count, named by the zero-padded number and the English
    // name, such as "07 " followed by that tile's name.
    for (int n = 1; n <= TileCatalogue::Count; ++n)
        QTest::addRow("%02d %s", n, qPrintable(TileCatalogue::row(n).TileEnglishName)) << n;
}

void TestReading::readingShowsTheDrawnTile()
{
    QFETCH(int, tile);
    TestApp app;
    // The single scripted value makes the draw land on this row's tile; no other random value is
    // consumed.
    app.random.values = {ScriptedRandom::valueFor(tile)};
    MainWindow &main = app.forms->frmMain();
    main.show();
    int pauses = 0;
    // Summing the seconds passes whether the reading waits 3 seconds in one pause or in several.
    app.services.pause = [&pauses](int seconds) { pauses += seconds; };

    // The handler runs the whole reading, pause included, before it returns, so everything below
    // sees the finished state.
    main.cmdFindMajong_Click();

    QCOMPARE(pauses, 3);
    const TileRecord expected = TileCatalogue::row(tile);
    DisplayWindow &display = app.forms->frmDisplay();
    QCOMPARE(text(&display, "lblName"), expected.TileName);
    QCOMPARE(text(&display, "lblEnglishName"), expected.TileEnglishName);
    QCOMPARE(text(&display, "lblChineseCharacter"), expected.TileChineseCharacter);
    QCOMPARE(text(&display, "lblDescription"), expected.TileDescription);

    auto *picture = display.findChild<PictureBox *>(QStringLiteral("picMajong"));
    QVERIFY(picture);
    const QPixmap fromList = main.IMGMajong().picture(tile);
    QVERIFY(!fromList.isNull());
    QCOMPARE(picture->picture().toImage(), fromList.toImage());
    // The box is 2 pixels wider and taller than the picture at device-independent size, so a
    // high-DPI pixmap does not enlarge it.
    QCOMPARE(picture->size(), fromList.deviceIndependentSize().toSize() + QSize(2, 2));

    const TileAttributes attributes = TileAttributes::forEnglishName(expected.TileEnglishName);
    QCOMPARE(panelShown(&display, "picWind"), attributes.panel == TileAttributes::Panel::Wind);
    QCOMPARE(panelShown(&display, "picFlower"), attributes.panel == TileAttributes::Panel::Flower);
    QCOMPARE(panelShown(&display, "picSeason"), attributes.panel == TileAttributes::Panel::Season);
    // Rows are indexed by int(panel) - 1, so their order must follow the Panel values after None;
    // a row is as wide as the Season one, the shorter ones padded with nulls.
    const char *const names[3][5] = {
        {"lblWindSeason", "lblWindColor", "lblWindElement", "lblWindConstellation"},
        {"lblFlowerPlayer", "lblFlowerSeason"},
        {"lblSeasonPlayer", "lblSeasonRepresentation", "lblSeasonFlower", "lblSeasonColor", "lblSeasonElement"},
    };
    if (attributes.panel != TileAttributes::Panel::None) {
        const auto &labels = names[int(attributes.panel) - 1];
        // Bounded by the tile's own values, so the null padding of a shorter row is never passed
        // to text().
        for (int i = 0; i < attributes.values.size(); ++i)
            QCOMPARE(text(&display, labels[i]), attributes.values[i]);
    }

    QVERIFY(main.isHidden());
    QVERIFY(display.isVisible());
    // The exit screen is loaded because the reading chose its support text, yet it stays hidden
    // until the user leaves.
    QVERIFY(app.forms->isExitScreenLoaded());
    QVERIFY(app.forms->frmExitScreen().isHidden());
    QVERIFY(main.cmdFindMajong()->isHidden());
    // The main window is hidden but still holds the reading state: the tile button gone and the
    // waiting message up.
    QVERIFY(!main.picMessage()->isHidden());
}

void TestReading::backReturnsForTheNextReading_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Back button") << false;
    QTest::newRow("File > Back") << true;
}

void TestReading::backReturnsForTheNextReading()
{
    QFETCH(bool, byMenu);
    TestApp app;
    app.random.values = {ScriptedRandom::valueFor(39), ScriptedRandom::valueFor(3)}; // a wind, then a bamboo tile
    MainWindow &main = app.forms->frmMain();
    main.show();
    main.cmdFindMajong_Click();

    QPointer<DisplayWindow> first = &app.forms->frmDisplay();
    if (byMenu)
        first->menuActions().mnuFileBack->trigger();
    else
        first->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    // Runs pending deleteLater calls, after which the first display may be gone; the QPointer then
    // reads null, which the next check accepts.
    TestApp::flushDeletes();

    QVERIFY(!first || first->isHidden());
    QVERIFY(!app.forms->isDisplayLoaded()); // unloaded: the next reading starts from the designed state
    QVERIFY(main.isVisible());
    QVERIFY(!main.cmdFindMajong()->isHidden());
    QVERIFY(main.picMessage()->isHidden());
    QVERIFY(app.forms->frmExitScreen().isHidden());

    main.cmdFindMajong_Click();
    DisplayWindow &second = app.forms->frmDisplay();
    // Tile 3 has no panel, so an empty wind label and a hidden wind panel show that nothing from
    // the wind tile of the first reading carried over.
    QCOMPARE(text(&second, "lblEnglishName"), QStringLiteral("Mushroom"));
    QVERIFY(!panelShown(&second, "picWind"));
    QCOMPARE(text(&second, "lblWindSeason"), QString());
}

void TestReading::eachLoadStartsFromTheDesignedState()
{
    TestApp app;
    app.random.values = {ScriptedRandom::valueFor(39)}; // a wind tile: a panel and every text filled
    MainWindow &main = app.forms->frmMain();
    main.show();
    main.cmdFindMajong_Click();
    DisplayWindow &first = app.forms->frmDisplay();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    // The position the window was centred at on its first show; the reloaded window must return to
    // it, not to where the user moved it.
    const QPoint centred = first.pos();
    QVERIFY(TestApp::activate(&first));
    // The user leaves it changed: moved, the focus on Exit.
    first.move(centred + QPoint(40, 30));
    first.findChild<QPushButton *>(QStringLiteral("cmdExit"))->setFocus();
    first.cmdOK_Click();
    TestApp::flushDeletes();

    // Loaded again, before the next reading fills it.
    DisplayWindow &display = app.forms->frmDisplay();
    QVERIFY(app.forms->isDisplayLoaded());
    QVERIFY(display.isHidden());
    auto *picture = display.findChild<PictureBox *>(QStringLiteral("picMajong"));
    // The designed picture is the same as tile 1's picture in the main window's image list.
    QCOMPARE(picture->picture().toImage(), main.IMGMajong().picture(1).toImage());
    for (const char *label : {"lblName", "lblEnglishName", "lblChineseCharacter", "lblDescription", "lblWindSeason",
                              "lblWindColor", "lblWindElement", "lblWindConstellation"})
        QVERIFY2(text(&display, label).isEmpty(), label);
    for (const char *panel : {"picWind", "picFlower", "picSeason"})
        QVERIFY2(!panelShown(&display, panel), panel);
    // Accessible texts the reading may set are checked back at their designed values too, not only
    // the visible ones.
    QCOMPARE(picture->accessibleName(), QStringLiteral("Mahjong tile"));
    QVERIFY(display.findChild<QPushButton *>(QStringLiteral("cmdOK"))->accessibleDescription().isEmpty());

    display.show();
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    QCOMPARE(display.pos(), centred);
    QVERIFY(TestApp::activate(&display));
    // The focus starts on OK again, not on Exit where the user left it.
    QCOMPARE(QApplication::focusWidget(), display.findChild<QPushButton *>(QStringLiteral("cmdOK")));
}

void TestReading::theWaitBuildsTheWindowsWithoutLoadingThem()
{
    TestApp app;
    // The tile, then the exit screen's support text: the last of four.
    app.random.values = {ScriptedRandom::valueFor(7), 0.9f};
    MainWindow &main = app.forms->frmMain();
    main.show();
    QWidget *exitBuiltDuringWait = nullptr;
    bool loadedDuringWait = true;
    qsizetype randomLeftAfterWait = -1;
    app.services.pause = [&](int) {
        // The wait's idle time: what the click queued runs now.
        QCoreApplication::sendPostedEvents();
        // Searching the top-level widgets by object name finds the exit screen without asking the
        // forms for it, which would load it.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == u"frmExitScreen")
                exitBuiltDuringWait = window;
        }
        loadedDuringWait = app.forms->isExitScreenLoaded() || app.forms->isDisplayLoaded();
        // Both scripted values must still be there, so neither the tile nor the support text was
        // drawn during the wait.
        randomLeftAfterWait = app.random.values.size();
    };

    main.cmdFindMajong_Click();

    QVERIFY(exitBuiltDuringWait);
    QVERIFY(!loadedDuringWait);
    QCOMPARE(randomLeftAfterWait, 2); // nothing chosen while waiting
    // The reading then loads the very windows built meanwhile, in the order it
    // always did: the tile is drawn first, the support text chosen after it.
    QCOMPARE(&app.forms->frmExitScreen(), exitBuiltDuringWait);
    QCOMPARE(text(&app.forms->frmDisplay(), "lblEnglishName"), TileCatalogue::row(7).TileEnglishName);
    QCOMPARE(text(exitBuiltDuringWait, "Label2"), ExitScreen::supportText(3));
    QVERIFY(exitBuiltDuringWait->isHidden());
}

void TestReading::exitScreenStaysUnmappedThroughBack()
{
    TestApp app;
    app.random.values = {ScriptedRandom::valueFor(1)};
    MainWindow &main = app.forms->frmMain();
    main.show();
    main.cmdFindMajong_Click();
    QVERIFY(app.forms->isExitScreenLoaded()); // its support text is chosen

    // Closing the reading window brings the exit screen up and Back hides it
    // again: it must never be shown in between, or it can stay on screen.
    VisibilityLog log;
    // Installed only after the reading, so only what the closing and Back do is logged.
    app.forms->frmExitScreen().installEventFilter(&log);
    app.forms->frmDisplay().cmdOK_Click();
    // An empty log means not even a show quickly undone by a hide happened.
    QCOMPARE(log.events, QStringList());
    QVERIFY(app.forms->frmExitScreen().isHidden());
    QVERIFY(main.isVisible());

    // Only Back holds it back: closing the main window afterwards shows it.
    main.close();
    // Exactly one show and no hide: the exit screen comes up and stays up.
    QCOMPARE(log.events, QStringList{QStringLiteral("show")});
    QVERIFY(app.forms->frmExitScreen().isVisible());
}

void TestReading::mainWindowComesBackAsItWas_data()
{
    QTest::addColumn<QPoint>("place");
    // (-1, -1) means the window is not moved, so it keeps the place it was centred at on its first
    // show.
    QTest::newRow("centred as first shown") << QPoint(-1, -1);
    QTest::newRow("moved by the user") << QPoint(37, 211);
}

void TestReading::mainWindowComesBackAsItWas()
{
    QFETCH(QPoint, place);
    TestApp app;
    app.random.values = {ScriptedRandom::valueFor(39), ScriptedRandom::valueFor(3)};
    MainWindow &main = app.forms->frmMain();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    if (place.x() >= 0)
        main.move(place);
    const QPoint before = main.pos();
    const QSize size = main.size();
    // The native window is kept so each round can check it is the same object, not destroyed and
    // made again while hidden.
    const QWindow *native = main.windowHandle();

    // Two rounds, so the window's state must survive repeated Back, not only the first.
    for (int reading = 0; reading < 2; ++reading) {
        main.cmdFindMajong_Click();
        // Away for the reading it keeps its native window, ready for Back.
        QVERIFY(main.isHidden());
        QCOMPARE(main.windowHandle(), native);

        app.forms->frmDisplay().cmdOK_Click();
        TestApp::flushDeletes();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(main.windowHandle());
        QCOMPARE(main.pos(), before);
        // The native window agrees with the widget's geometry, so the window system places it
        // where the widget thinks it is.
        QCOMPARE(main.windowHandle()->position(), main.geometry().topLeft());
        QCOMPARE(main.size(), size);
        QCOMPARE(main.windowHandle()->title(), QStringLiteral(KELVARO_TITLE " v" KELVARO_VERSION));
        QVERIFY(!main.windowHandle()->icon().isNull());
        // The restored native window still has no minimise button and a fixed size, with the same
        // minimum and maximum.
        QVERIFY(!(main.windowHandle()->flags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(main.windowHandle()->minimumSize(), main.windowHandle()->maximumSize());
        QVERIFY(!main.cmdFindMajong()->isHidden());
        QVERIFY(main.picMessage()->isHidden());
    }
}

void TestReading::backUndoesAMoveWhileHidden()
{
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QPoint before = main.geometry().topLeft();
    main.cmdFindMajong_Click();
    // A window manager that takes its frame away leaves the hidden window
    // where the frame was, and the window system reports the move.
    main.move(main.pos() - QPoint(0, 37));
    QCOMPARE(main.geometry().topLeft(), before - QPoint(0, 37));

    app.forms->frmDisplay().cmdOK_Click();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Back puts the window at its place before the reading, both as a widget and as a native
    // window, undoing the 37-pixel shift.
    QCOMPARE(main.geometry().topLeft(), before);
    QCOMPARE(main.windowHandle()->position(), before);
}

void TestReading::backRestoresAMinimisedMainWindow()
{
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    // Minimised by the user during the pause.
    app.services.pause = [&main](int) { main.setWindowState(main.windowState() | Qt::WindowMinimized); };
    main.show();
    QVERIFY(TestApp::activate(&main));
    main.cmdFindMajong_Click();
    DisplayWindow &display = app.forms->frmDisplay();
    QVERIFY(TestApp::activate(&display));

    display.cmdOK_Click();
    TestApp::flushDeletes();
    QVERIFY(main.isVisible());
    // Back clears the minimised flag, so the window comes back usable, active and with the focus
    // on the tile button.
    QCOMPARE(main.windowState() & Qt::WindowMinimized, Qt::WindowStates());
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QCOMPARE(QApplication::focusWidget(), main.cmdFindMajong());
}

void TestReading::menuDuringThePauseRunsFirst()
{
    TestApp app;
    app.random.values = {ScriptedRandom::valueFor(20)};
    // A real one-second Pause runs events, so the timers below can fire inside the reading.
    app.services.pause = [](int) { Pause(1); };
    MainWindow &main = app.forms->frmMain();
    main.show();

    QStringList order;
    // At 100 ms the About box opens modally inside the pause; its close comes 1500 ms later, after
    // the pause would have ended. Visit runs only after that, and the reading resumes only when
    // this handler returns, giving the order checked below.
    QTimer::singleShot(100, &main, [&] {
        // The about box is modal: its loop runs inside the pause and past its end.
        QTimer::singleShot(1500, &main, [&] {
            QVERIFY(app.forms->aboutBox());
            order << QStringLiteral("about closed");
            app.forms->aboutBox()->cmdOK()->click();
        });
        main.menuActions().mnuAbout->trigger();
        main.menuActions().mnuVisit->trigger();
        order << QStringLiteral("menu done");
    });
    main.cmdFindMajong_Click();
    order << QStringLiteral("reading done");

    QCOMPARE(order,
             (QStringList{QStringLiteral("about closed"), QStringLiteral("menu done"),
                          QStringLiteral("reading done")}));
    // Visit opened exactly one page, the home page.
    QCOMPARE(app.opener.opened.size(), 1);
    QVERIFY(app.opener.opened.first().endsWith(QStringLiteral("page=home-page")));
    QVERIFY(app.forms->frmDisplay().isVisible());
    // Tile 20 still completes its reading after the nested menu work.
    QCOMPARE(text(&app.forms->frmDisplay(), "lblEnglishName"), QStringLiteral("Insect"));
}

void TestReading::menuOpenWhenThePauseEnds()
{
    TestApp app;
    app.random.values = {ScriptedRandom::valueFor(20), ScriptedRandom::valueFor(21)};
    MainWindow &main = app.forms->frmMain();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The first action of the menu bar carries the File menu.
    QPointer<QMenu> fileMenu = main.menuBar()->actions().first()->menu();
    QVERIFY(fileMenu);
    app.services.pause = [&](int) {
        // The menu pops up during the pause, over the main window that the reading hides next.
        fileMenu->popup(main.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(fileMenu));
    };

    // The reading takes the main window away under the open menu, and the menu with it.
    main.cmdFindMajong_Click();
    QVERIFY(app.forms->frmDisplay().isVisible());
    QVERIFY(main.isHidden());
    // QTRY_VERIFY keeps processing events until the menu has closed or the timeout is reached.
    QTRY_VERIFY(!fileMenu->isVisible());

    app.forms->frmDisplay().cmdOK_Click();
    TestApp::flushDeletes();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The second scripted value, tile 21, is left for this reading, so the open menu in the first
    // one neither used a value nor blocked the next reading.
    app.services.pause = [](int) {};
    main.cmdFindMajong_Click();
    QCOMPARE(text(&app.forms->frmDisplay(), "lblEnglishName"), QStringLiteral("Jade"));
}

void TestReading::closingTheMainWindowDuringThePauseStopsTheReading()
{
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    main.show();
    // Exit is chosen in the middle of the pause, before the reading loads anything.
    app.services.pause = [&main](int) { main.menuActions().mnuExit->trigger(); };

    main.cmdFindMajong_Click();

    // The reading stops there: neither the main window nor the display is left loaded, and the
    // exit screen is shown.
    QVERIFY(!app.forms->isMainLoaded());
    QVERIFY(!app.forms->isDisplayLoaded());
    QVERIFY(app.forms->frmExitScreen().isVisible()); // the user is on the way out
}

void TestReading::pausingStateHidesTheTileButton()
{
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    main.show();
    // Each flag starts at the opposite of the expected value, so a pause that never runs fails the
    // test.
    bool buttonHidden = false, messageShown = false, readingLoaded = true, readingShown = true;
    app.services.pause = [&](int) {
        // The pause delivers events: the reading window may be built in it,
        // but neither loaded nor shown before the pause is over.
        QCoreApplication::processEvents();
        // A second round delivers the events posted while the first round runs.
        QCoreApplication::processEvents();
        buttonHidden = main.cmdFindMajong()->isHidden();
        messageShown = !main.picMessage()->isHidden();
        readingLoaded = app.forms->isDisplayLoaded();
        readingShown = false;
        // Searching the top-level widgets finds a display built during the pause without asking
        // the forms for one, which would load it.
        for (QWidget *w : QApplication::topLevelWidgets())
            readingShown = readingShown || (qobject_cast<DisplayWindow *>(w) && w->isVisible());
    };
    main.cmdFindMajong_Click();
    QVERIFY(buttonHidden);
    QVERIFY(messageShown);
    QVERIFY(!readingLoaded);
    QVERIFY(!readingShown);
    // Once the pause is over, the reading loads and shows the display.
    QVERIFY(app.forms->frmDisplay().isVisible());
}

void TestReading::missingPictureKeepsTheDesignedOne()
{
    TestApp app;
    // Loaded with no reading, the display holds its designed state.
    DisplayWindow &display = app.forms->frmDisplay();
    auto *picture = display.findChild<PictureBox *>(QStringLiteral("picMajong"));
    const QImage designed = picture->picture().toImage();
    QCOMPARE(designed, app.forms->frmMain().IMGMajong().picture(1).toImage());
    // An empty pixmap leaves the designed picture in place instead of blanking the box.
    display.setPicture(QPixmap());
    QCOMPARE(picture->picture().toImage(), designed);
}

void TestReading::copyPutsTheReadingOnTheClipboard()
{
    TestApp app;
    app.random.values = {ScriptedRandom::valueFor(36)}; // Seasons Spring
    MainWindow &main = app.forms->frmMain();
    main.show();
    main.cmdFindMajong_Click();
    DisplayWindow &display = app.forms->frmDisplay();
    QVERIFY(TestApp::activate(&display));
    // The standard copy key sequence goes to the active display window.
    QTest::keySequence(&display, QKeySequence::Copy);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), display.readingText());
    // The image is compared by size with tile 36's picture, next to the text from readingText().
    QCOMPARE(qvariant_cast<QImage>(data->imageData()).size(),
             app.forms->frmMain().IMGMajong().picture(36).toImage().size());
    const QString copied = data->text();
    QVERIFY(copied.contains(QStringLiteral("Name: Seasons Spring\n")));
    QVERIFY(copied.contains(QStringLiteral("Chinese Character: Yu\n")));
    // The Season panel's representation is copied, and the wind-only constellation line is not.
    QVERIFY(copied.contains(QStringLiteral("Representation: Fisherman\n")));
    QVERIFY(copied.contains(TileCatalogue::row(36).TileDescription));
    QVERIFY(!copied.contains(QStringLiteral("Constellation")));
}

void TestReading::keyboardCannotStartAReading_data()
{
    QTest::addColumn<int>("key");
    // Keys that move the focus or press a focused button.
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestReading::keyboardCannotStartAReading()
{
    QFETCH(int, key);
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    int pauses = 0;
    // Every start of a reading goes through the pause, so a count of 0 proves none began.
    app.services.pause = [&pauses](int) { ++pauses; };
    main.show();
    QVERIFY(TestApp::activate(&main));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key(key));
    QCOMPARE(pauses, 0);
    QVERIFY(!app.forms->isDisplayLoaded());
    // The tile button is still shown, so the main window never entered the waiting state.
    QVERIFY(!main.cmdFindMajong()->isHidden());
}

QTEST_MAIN(TestReading)
#include "tst_reading.moc"

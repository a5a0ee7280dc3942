#include "TestApp.h"
#include "TilesWith.h"
#include "reading/TileAttributes.h"
#include "reading/TileCatalogue.h"
#include "ui/controls/LinkLabel.h"
#include "ui/controls/PictureBox.h"
#include "ui/windows/AboutBox.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"
#include "ProgramIdentity.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

// What a screen reader finds in each window: roles, names, states, actions
// and relations, and that an action does what a click does.

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString name(QObject *object)
{
    return accessible(object)->text(QAccessible::Name);
}

bool hiddenFromReaders(QObject *object)
{
    return accessible(object)->state().invisible;
}

QStringList actions(QObject *object)
{
    QAccessibleActionInterface *a = accessible(object)->actionInterface();
    return a ? a->actionNames() : QStringList();
}

bool press(QObject *object)
{
    QAccessibleActionInterface *a = accessible(object)->actionInterface();
    if (!a || !a->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    a->doAction(QAccessibleActionInterface::pressAction());
    // An action reaches the program the way a click does, from the event loop.
    QCoreApplication::processEvents();
    return true;
}

// The objects that label this one.
QStringList labelledBy(QObject *object)
{
    QStringList labels;
    const auto relations = accessible(object)->relations(QAccessible::Label);
    for (const auto &relation : relations)
        labels << relation.first->text(QAccessible::Name);
    return labels;
}

// Rows of nearly equal tops from the top, each row from the left.
bool inReadingOrder(const QList<QRect> &places)
{
    for (int i = 1; i < places.size(); ++i) {
        const QRect &a = places[i - 1];
        const QRect &b = places[i];
        const bool sameRow = std::abs(a.top() - b.top()) < 10;
        if (sameRow ? b.left() < a.left() : b.top() < a.top())
            return false;
    }
    return true;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linksArePressableLinks_data();
    void linksArePressableLinks();
    void onlyTheOfferInFrontIsExposed();
    void tileButtonIsPressedLikeAClick();
    void readingIsHeard_data();
    void readingIsHeard();
    void pleaseWaitIsExposedWhileItShows();
    void exitScreenIsAWindow();
    void frameCaptionsAreTexts();
    void forumCheckBoxWorksAsALinkWhateverItsAction();
    void boxesAreAnnouncedBeforeTheirPromptGoes_data();
    void boxesAreAnnouncedBeforeTheirPromptGoes();
};

void TestAccessibility::linksArePressableLinks_data()
{
    QTest::addColumn<AppWindow>("which");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("page");
    // clang-format off
    QTest::newRow("main forum") << AppWindow::Main << "Label61" << "home-page";
    QTest::newRow("main offer in front") << AppWindow::Main << "lblFullBrand" << "fully-branded";
    QTest::newRow("reading forum") << AppWindow::Display << "Label61" << "home-page";
    QTest::newRow("reading offer") << AppWindow::Display << "lblFullBrand" << "fully-branded";
    QTest::newRow("about home page") << AppWindow::About << "lblHomePage" << "home-page";
    QTest::newRow("about details") << AppWindow::About << "lblCoBrand" << "fully-branded";
    QTest::newRow("exit screen software site") << AppWindow::ExitScreen << "lblGoToHome" << "orrinsoftwares";
    // clang-format on
}

void TestAccessibility::linksArePressableLinks()
{
    QFETCH(AppWindow, which);
    QFETCH(QString, control);
    QFETCH(QString, page);
    TestApp app;
    std::unique_ptr<AboutBox> about;
    QWidget *window = app.window(which, about);
    window->show();
    QLabel *link = window->findChild<QLabel *>(control);
    QVERIFY(link);

    QCOMPARE(accessible(link)->role(), QAccessible::Link);
    QCOMPARE(name(link), link->text());
    QVERIFY(!hiddenFromReaders(link));
    QVERIFY(press(link));
    QCOMPARE(app.opener.opened,
             QStringList{QStringLiteral(KELVARO_TEST_SITE_BASE "/" KELVARO_SITE_FOLDER "/ssd.php?page=") + page});
}

void TestAccessibility::onlyTheOfferInFrontIsExposed()
{
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    main.show();
    // As designed, the full-brand offer lies in front.
    QVERIFY(!hiddenFromReaders(main.lblFullBrand()));
    QVERIFY(hiddenFromReaders(main.lblCobrand()));

    main.lblCobrand()->raise(); // the start-up's random choice may do this
    QVERIFY(!hiddenFromReaders(main.lblCobrand()));
    QVERIFY(hiddenFromReaders(main.lblFullBrand()));
    // What is seen and clicked stays as it was: both lie there, one in front.
    QVERIFY(main.lblFullBrand()->isVisible());
    QCOMPARE(main.lblCobrand()->parentWidget()->childAt(main.lblCobrand()->geometry().center()), main.lblCobrand());
    QVERIFY(press(main.lblCobrand()));
    QVERIFY(app.opener.opened.value(0).endsWith(QStringLiteral("?page=co-brand")));

    DisplayWindow &display = app.forms->frmDisplay();
    display.show();
    QVERIFY(hiddenFromReaders(display.findChild<QLabel *>(QStringLiteral("lblCobrand"))));
    QVERIFY(!hiddenFromReaders(display.findChild<QLabel *>(QStringLiteral("lblFullBrand"))));
}

void TestAccessibility::tileButtonIsPressedLikeAClick()
{
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    int pauses = 0;
    app.services.pause = [&](int) {
        ++pauses;
        // Hidden during the pause, it cannot be pressed, as it cannot be clicked.
        press(main.cmdFindMajong());
    };
    main.show();
    QVERIFY(TestApp::activate(&main));

    PictureBox *tile = main.cmdFindMajong();
    QCOMPARE(accessible(tile)->role(), QAccessible::Button);
    QVERIFY(!name(tile).isEmpty());
    QVERIFY(accessible(tile)->state().focusable);
    QCOMPARE(QApplication::focusWidget(), tile); // where a screen reader lands

    QVERIFY(press(tile));
    QCOMPARE(pauses, 1);
    QVERIFY(app.forms->isDisplayLoaded());
    QVERIFY(app.forms->frmDisplay().isVisible());
    QVERIFY(main.isHidden());
    QVERIFY(app.forms->isMainLoaded());
}

void TestAccessibility::readingIsHeard_data()
{
    QTest::addColumn<int>("tile");
    QTest::newRow("no attributes") << 3;
    QTest::newRow("wind") << firstTileWith(TileAttributes::Panel::Wind);
    QTest::newRow("flower") << firstTileWith(TileAttributes::Panel::Flower);
    QTest::newRow("season") << firstTileWith(TileAttributes::Panel::Season);
}

void TestAccessibility::readingIsHeard()
{
    QFETCH(int, tile);
    TestApp app;
    app.random.values = {ScriptedRandom::valueFor(tile)};
    MainWindow &main = app.forms->frmMain();
    main.show();
    main.cmdFindMajong_Click();
    DisplayWindow &display = app.forms->frmDisplay();
    const TileRecord record = TileCatalogue::row(tile);

    // The picture is named once, by the tile's English name.
    auto *picture = display.findChild<PictureBox *>(QStringLiteral("picMajong"));
    QCOMPARE(accessible(picture)->role(), QAccessible::Graphic);
    QCOMPARE(name(picture), record.TileEnglishName.trimmed());

    auto *back = display.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    QCOMPARE(display.focusWidget(), back);
    const QString windowSummary = accessible(&display)->text(QAccessible::Description);
    QVERIFY2(!windowSummary.contains(record.TileEnglishName.trimmed()), qPrintable(windowSummary));

    // Every value is labelled by its caption.
    QList<std::pair<const char *, QString>> values = {{"lblName", "Name"},
                                                      {"lblEnglishName", "English Name"},
                                                      {"lblChineseCharacter", "Chinese Character"},
                                                      {"lblDescription", "About Your Mahjong"}};
    const TileAttributes attributes = TileAttributes::forEnglishName(record.TileEnglishName);
    const QStringList panelNames = {QString(), QStringLiteral("picWind"), QStringLiteral("picFlower"),
                                    QStringLiteral("picSeason")};
    QList<QLabel *> shownValues;
    if (attributes.panel != TileAttributes::Panel::None) {
        QWidget *panel = display.findChild<QWidget *>(panelNames[int(attributes.panel)]);
        QVERIFY(panel && panel->isVisible());
        const auto labels = panel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        QList<QLabel *> headings;
        for (QLabel *label : labels)
            (label->objectName().startsWith(u"lbl") ? shownValues : headings) << label;
        QCOMPARE(shownValues.size(), headings.size());
        for (int i = 0; i < shownValues.size(); ++i)
            QCOMPARE(labelledBy(shownValues[i]), QStringList{headings[i]->text()});
    }
    for (const auto &[object, heading] : values) {
        QLabel *value = display.findChild<QLabel *>(QLatin1String(object));
        QCOMPARE(labelledBy(value), QStringList{heading});
    }

    // Opening the window tells the whole reading with the focus, which Back
    // holds: a screen reader reads the focus whenever a window opens, the
    // window itself not always. Every value shown, each after its heading,
    // in the order seen, the tile first; nothing else and nothing twice.
    QList<std::pair<QString, QString>> seen = {{QStringLiteral("English Name"), record.TileEnglishName},
                                               {QStringLiteral("Name"), record.TileName},
                                               {QStringLiteral("Chinese Character"), record.TileChineseCharacter},
                                               {QStringLiteral("About Your Mahjong"), record.TileDescription}};
    for (int i = 0; i < shownValues.size(); ++i)
        seen.append({labelledBy(shownValues[i]).value(0), attributes.values.value(i)});
    QString rest = accessible(back)->text(QAccessible::Description);
    for (const auto &[heading, value] : seen) {
        const QString told = heading + u": " + value.trimmed();
        QVERIFY2(!value.trimmed().isEmpty(), qPrintable(heading));
        QVERIFY2(rest.startsWith(told), qPrintable(u"expected \"" + told + u"\" next in \"" + rest + u'"'));
        rest.remove(0, told.size());
        // Between two values, only the end of a sentence and a space.
        static const QRegularExpression sentenceEnd(QStringLiteral("^[.!?]? ?"));
        rest.remove(sentenceEnd);
    }
    QVERIFY2(rest.isEmpty(), qPrintable(u"told besides: " + rest));

    // Read out in the order seen: row by row, each from the left.
    QWidget *middle = display.findChild<QWidget *>(QStringLiteral("Frame1"));
    QAccessibleInterface *panel = accessible(middle);
    QList<QRect> places;
    QStringList order;
    for (int i = 0; i < panel->childCount(); ++i) {
        QAccessibleInterface *child = panel->child(i);
        if (child->state().invisible || child->role() == QAccessible::Grouping || child->role() == QAccessible::Client)
            continue;
        places << child->rect();
        order << child->text(QAccessible::Name);
    }
    QVERIFY2(inReadingOrder(places), qPrintable(order.join(u" | ")));
}

void TestAccessibility::pleaseWaitIsExposedWhileItShows()
{
    TestApp app;
    MainWindow &main = app.forms->frmMain();
    auto *message = main.findChild<QLabel *>(QStringLiteral("pi"));
    bool exposedInThePause = false;
    app.services.pause = [&](int) {
        exposedInThePause = !hiddenFromReaders(message) && !hiddenFromReaders(main.picMessage());
    };
    main.show();
    QCOMPARE(name(message), QStringLiteral("Please Wait"));
    QVERIFY(hiddenFromReaders(message));
    main.cmdFindMajong_Click();
    QVERIFY(exposedInThePause);
    app.forms->frmDisplay().cmdOK_Click();
    QVERIFY(hiddenFromReaders(message));
}

void TestAccessibility::exitScreenIsAWindow()
{
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QVERIFY(accessible(&screen)->role() == QAccessible::Window || accessible(&screen)->role() == QAccessible::Dialog);
    QCOMPARE(name(&screen), QStringLiteral(KELVARO_TITLE " v" KELVARO_VERSION));

    auto *icon = screen.findChild<PictureBox *>(QStringLiteral("picExitScreenIcon"));
    QCOMPARE(accessible(icon)->role(), QAccessible::Graphic);
    QCOMPARE(name(icon), QStringLiteral(KELVARO_TITLE));
    // Nobody sees the message box, so nobody hears it either.
    QVERIFY(hiddenFromReaders(screen.findChild<QPlainTextEdit *>(QStringLiteral("txtMessage"))));
}

// A review reads what a frame holds, not the frame's name: each caption is a
// text of its own, first in its frame, where it is drawn.
void TestAccessibility::frameCaptionsAreTexts()
{
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    const auto frames = screen.findChildren<QGroupBox *>();
    QVERIFY(!frames.isEmpty());
    for (QGroupBox *frame : frames) {
        QAccessibleInterface *box = accessible(frame);
        QCOMPARE(box->role(), QAccessible::Grouping);
        QCOMPARE(name(frame), frame->title());
        QAccessibleInterface *caption = box->child(0);
        QVERIFY2(caption && caption->isValid(), qPrintable(frame->title()));
        QCOMPARE(caption->role(), QAccessible::StaticText);
        QCOMPARE(caption->text(QAccessible::Name), frame->title());
        QCOMPARE(caption->parent(), box);
        QVERIFY(!caption->state().invisible);
        // Where it is drawn: on the frame's top edge, within its width.
        const QRect whole(frame->mapToGlobal(QPoint()), frame->size());
        const QRect drawn = caption->rect();
        QVERIFY2(whole.contains(drawn) && drawn.top() - whole.top() < drawn.height() && !drawn.isEmpty(),
                 qPrintable(frame->title()));
        // The frame's controls follow it, each where the frame says it is.
        const int controls = frame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size();
        QCOMPARE(box->childCount(), controls + 1);
        for (int i = 0; i < box->childCount(); ++i)
            QCOMPARE(box->indexOfChild(box->child(i)), i);
    }
    screen.hide();
    QVERIFY(accessible(frames.first())->child(0)->state().invisible);
}

void TestAccessibility::forumCheckBoxWorksAsALinkWhateverItsAction()
{
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    auto *check = screen.findChild<QCheckBox *>(QStringLiteral("Check1"));
    QStringList worked = actions(check);
    worked.removeAll(QAccessibleActionInterface::setFocusAction());
    QVERIFY(!worked.isEmpty());
    for (const QString &action : worked) {
        const qsizetype before = app.opener.opened.size();
        accessible(check)->actionInterface()->doAction(action);
        // A button's own action animates a click; wait for it to land.
        QTRY_COMPARE(app.opener.opened.size(), before + 1);
        QVERIFY(app.opener.opened.last().endsWith(QStringLiteral("?page=home-page")));
        QVERIFY2(!check->isChecked(), qPrintable(action));
    }
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

void TestAccessibility::boxesAreAnnouncedBeforeTheirPromptGoes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("prompt");
    // clang-format off
    QTest::newRow("name") << "txtName" << "Your Name";
    QTest::newRow("email") << "txtEmail" << "Your Email Address";
    QTest::newRow("friend's email") << "txtFriendEmail" << "Friend's Email Address";
    QTest::newRow("friend's name") << "txtFriendName" << "Friend's Name";
    // clang-format on
}

void TestAccessibility::boxesAreAnnouncedBeforeTheirPromptGoes()
{
    // A screen reader told of a text change before the focus takes the box
    // for one it is already on and announces nothing. The prompt is only
    // drawn, so a box taking the focus changes no text at all: the
    // screen reader hears of the focus alone, on an empty box named by its
    // prompt.
    QFETCH(QString, box);
    QFETCH(QString, prompt);
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QVERIFY(TestApp::activate(&screen));
    auto *edit = screen.findChild<QLineEdit *>(box);
    QVERIFY(edit);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(name(edit), prompt);

    int changes = 0;
    connect(edit, &QLineEdit::textChanged, edit, [&] { ++changes; });
    edit->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    screen.cmdClose()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QCOMPARE(changes, 0);
    QCOMPARE(name(edit), prompt);

    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, QStringLiteral("Ann"));
    QCOMPARE(edit->text(), QStringLiteral("Ann"));
    QCoreApplication::processEvents();
    QCOMPARE(edit->text(), QStringLiteral("Ann"));
}

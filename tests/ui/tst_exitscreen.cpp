#include "TestApp.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"
#include "ProgramIdentity.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

QLineEdit *box(ExitScreen &screen, const char *name)
{
    return screen.findChild<QLineEdit *>(QLatin1String(name));
}

// What the box shows: its text, or the prompt drawn in it while it is empty.
QString shown(QLineEdit *line)
{
    return line->text().isEmpty() && !line->placeholderText().isEmpty() ? line->placeholderText() : line->text();
}

// Focus moves as a person would make it move: into a box, then away.
void focusBox(ExitScreen &screen, QWidget *target)
{
    QApplication::setActiveWindow(&screen);
    target->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

QMap<QString, QString> decodedQuery(const QString &address)
{
    QMap<QString, QString> fields;
    const QString query = address.section(u'?', 1);
    for (const QString &pair : query.split(u'&')) {
        const QString key = pair.section(u'=', 0, 0);
        fields[key] = QUrl::fromPercentEncoding(pair.section(u'=', 1).toUtf8());
    }
    return fields;
}

} // namespace

class TestExitScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadChoosesOneSupportText_data();
    void loadChoosesOneSupportText();
    void loadsOnceAndStaysAbove();
    void exitHoldsTheFocusWhenShown();
    void promptsComeAndGoWithTheFocus();
    void promptsAreDrawnAsText();
    void hiddenMessageKeepsItsLineBreak();
    void spaceInAnEmailBoxIsRefused_data();
    void spaceInAnEmailBoxIsRefused();
    void pastedLineEndsAndTabsAreNotSent();
    void spaceGettingIntoAnEmailBox_data();
    void spaceGettingIntoAnEmailBox();
    void submitRunsTheChecksOfTheBoxes();
    void submitSendsWhatWasTyped();
    void boxesTakeNoMoreThanTheirLimit_data();
    void boxesTakeNoMoreThanTheirLimit();
    void checkBoxWorksAsALink();
    void softwareSiteLink();
    void tabOrder();
    void endingFromTheExitScreen_data();
    void endingFromTheExitScreen();
};

void TestExitScreen::loadChoosesOneSupportText_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("k");
    QTest::newRow("zero") << 0.0f << 0;
    QTest::newRow("just below a quarter") << 0.2499f << 0;
    QTest::newRow("a quarter") << 0.25f << 1;
    QTest::newRow("one half") << 0.5f << 2;
    QTest::newRow("just below one") << 0.99999994f << 3;
}

void TestExitScreen::loadChoosesOneSupportText()
{
    QFETCH(float, r);
    QFETCH(int, k);
    TestApp app;
    app.random.values = {r};
    ExitScreen &screen = app.forms->frmExitScreen();
    QCOMPARE(app.random.seedings, 1); // reseeded from the clock at load
    QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("Label2"))->text(), ExitScreen::supportText(k));
    QCOMPARE(screen.windowTitle(), QStringLiteral(KELVARO_TITLE " v" KELVARO_VERSION));
    QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("lblExitScreenCaption"))->text(),
             QStringLiteral(KELVARO_TITLE " v" KELVARO_VERSION));
}

void TestExitScreen::loadsOnceAndStaysAbove()
{
    TestApp app;
    QSet<QString> texts;
    // Each names the forum by the host of the site the build was made for.
    const QString host = QUrl(QStringLiteral(KELVARO_TEST_SITE_BASE)).host();
    QVERIFY(!host.isEmpty());
    for (int k = 0; k < 4; ++k) {
        texts.insert(ExitScreen::supportText(k));
        QVERIFY(ExitScreen::supportText(k).contains(host));
    }
    QCOMPARE(texts.size(), 4);

    ExitScreen &first = app.forms->frmExitScreen();
    first.hide();
    first.show();
    QCOMPARE(&app.forms->frmExitScreen(), &first);
    QCOMPARE(app.random.seedings, 1);
    QVERIFY(first.windowFlags() & Qt::WindowStaysOnTopHint);
    // It comes up alone, as the window before it closes, and takes the keyboard.
    QVERIFY(!first.testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(first.size(), QSize(741, 315));
    QCOMPARE(first.palette().color(QPalette::Window), QColor(Qt::white));
}

void TestExitScreen::exitHoldsTheFocusWhenShown()
{
    // Whatever held the focus when the screen was last hidden (a window
    // manager can hand it on while the screen is briefly up), Exit has it
    // when the screen opens, so Space or Enter never opens a page.
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QCOMPARE(screen.focusWidget(), screen.cmdClose());
    screen.findChild<QCheckBox *>(QStringLiteral("Check1"))->setFocus();
    screen.hide();
    screen.show();
    QCOMPARE(screen.focusWidget(), screen.cmdClose());
}

void TestExitScreen::promptsComeAndGoWithTheFocus()
{
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QLineEdit *name = box(screen, "txtName");
    QCOMPARE(shown(name), QStringLiteral("Your Name"));
    QCOMPARE(name->text(), QString()); // drawn, never held

    focusBox(screen, name);
    QCOMPARE(shown(name), QString()); // the prompt goes when the box takes the focus
    focusBox(screen, screen.cmdClose());
    QCOMPARE(shown(name), QStringLiteral("Your Name")); // and comes back when left empty

    focusBox(screen, name);
    QTest::keyClicks(name, QStringLiteral("  Ann "));
    focusBox(screen, screen.cmdClose());
    QCOMPARE(name->text(), QStringLiteral("  Ann ")); // typed text stays as typed
    focusBox(screen, name);
    QCOMPARE(name->text(), QStringLiteral("  Ann "));

    name->setText(QStringLiteral("   "));
    focusBox(screen, screen.cmdClose());
    QCOMPARE(shown(name), QStringLiteral("Your Name")); // blanks alone count as empty
    QCOMPARE(name->text(), QString());

    name->setText(QStringLiteral("your name")); // the comparison is case-sensitive
    focusBox(screen, name);
    QCOMPARE(name->text(), QStringLiteral("your name"));

    // Typed as it stands, the prompt goes like the prompt, and counts as it
    // at Refer.
    name->setText(QStringLiteral("Your Name"));
    focusBox(screen, screen.cmdClose());
    focusBox(screen, name);
    QCOMPARE(shown(name), QString());
    name->setText(QStringLiteral("Your Name"));
    for (const char *address : {"txtEmail", "txtFriendEmail"})
        box(screen, address)->setText(QLatin1String(address) + u"@example.org");
    screen.cmdSubmit()->click();
    QCOMPARE(app.messages.shown.last().text, QStringLiteral("Please Enter Your Name"));
}

void TestExitScreen::promptsAreDrawnAsText()
{
    // Each prompt looks exactly as the same text held by the same box would:
    // beside each box, a plain line edit of the same place, font, colours
    // and style holding the prompt as its text.
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QVERIFY(TestApp::activate(&screen));
    for (const char *name : {"txtName", "txtEmail", "txtFriendName", "txtFriendEmail"}) {
        QLineEdit *line = box(screen, name);
        QCOMPARE(QApplication::focusWidget(), screen.cmdClose());
        QLineEdit reference(line->parentWidget());
        reference.setGeometry(line->geometry());
        reference.setFont(line->font());
        reference.setStyle(line->style());
        QPalette p = line->palette();
        reference.setPalette(p);
        reference.setText(shown(line));
        reference.setCursorPosition(0);
        reference.show();
        const QImage drawn = line->grab().toImage();
        const QImage asText = reference.grab().toImage();
        QCOMPARE(drawn.size(), asText.size());
        QVERIFY2(drawn == asText, name);
    }
}

void TestExitScreen::hiddenMessageKeepsItsLineBreak()
{
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QVERIFY(TestApp::activate(&screen));
    auto *message = screen.findChild<QPlainTextEdit *>(QStringLiteral("txtMessage"));
    QVERIFY(message);
    // Below the frame's visible area, where nobody sees it.
    QVERIFY(message->geometry().top() >= message->parentWidget()->height());
    // Nothing can put the caret into it, so no key reaches it.
    message->setFocus(Qt::OtherFocusReason);
    QVERIFY(!message->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc\t"));
    QCOMPARE(message->toPlainText(), QStringLiteral("Your Message\n"));
}

void TestExitScreen::spaceInAnEmailBoxIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("own address") << QStringLiteral("txtEmail");
    QTest::newRow("friend's address") << QStringLiteral("txtFriendEmail");
}

void TestExitScreen::spaceInAnEmailBoxIsRefused()
{
    QFETCH(QString, name);
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QLineEdit *email = screen.findChild<QLineEdit *>(name);
    focusBox(screen, email);
    QTest::keyClicks(email, QStringLiteral("a b"));

    QCOMPARE(email->text(), QStringLiteral("ab"));
    QCOMPARE(app.messages.shown.size(), 1);
    QCOMPARE(app.messages.shown.first().text, QStringLiteral("Email Address Cannot Contain Space"));
    QCOMPARE(app.messages.shown.first().caption, QStringLiteral(KELVARO_TITLE));
    QCOMPARE(app.messages.shown.first().icon, MessageBoxes::Icon::Critical);
    QCOMPARE(QApplication::focusWidget(), email);

    // Names may hold spaces.
    QLineEdit *friendName = box(screen, "txtFriendName");
    focusBox(screen, friendName);
    QTest::keyClicks(friendName, QStringLiteral("Bo Li"));
    QCOMPARE(friendName->text(), QStringLiteral("Bo Li"));
    QCOMPARE(app.messages.shown.size(), 1);
}

void TestExitScreen::pastedLineEndsAndTabsAreNotSent()
{
    // Each box shows these as one line; what it shows is what is sent.
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    const QList<std::pair<const char *, QString>> pastes = {
        {"txtName", QStringLiteral("Ann\nSmith")},
        {"txtEmail", QStringLiteral("ann@example.de\n")},
        {"txtFriendName", QStringLiteral("Bob\tJones")},
        {"txtFriendEmail", QStringLiteral("\n bob@example.org\r\n")},
    };
    for (const auto &[name, text] : pastes) {
        QLineEdit *line = box(screen, name);
        focusBox(screen, line);
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(line, QKeySequence::Paste);
    }
    QCOMPARE(box(screen, "txtName")->text(), QStringLiteral("Ann Smith"));
    QCOMPARE(box(screen, "txtEmail")->text(), QStringLiteral("ann@example.de"));
    QCOMPARE(box(screen, "txtFriendName")->text(), QStringLiteral("Bob Jones"));
    QCOMPARE(box(screen, "txtFriendEmail")->text(), QStringLiteral("bob@example.org"));

    screen.cmdSubmit()->click();
    QVERIFY(app.messages.shown.isEmpty());
    QCOMPARE(app.opener.opened.size(), 1);
    const auto fields = decodedQuery(app.opener.opened.first());
    QCOMPARE(fields.value(QStringLiteral("taf1")), QStringLiteral("Ann Smith"));
    QCOMPARE(fields.value(QStringLiteral("taf2")), QStringLiteral("ann@example.de"));
    QCOMPARE(fields.value(QStringLiteral("taf4")), QStringLiteral("Bob Jones"));
    QCOMPARE(fields.value(QStringLiteral("taf5")), QStringLiteral("bob@example.org"));
}

void TestExitScreen::spaceGettingIntoAnEmailBox_data()
{
    QTest::addColumn<QString>("how"); // paste, drop or compose (an input method)
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused"); // the message a typed space gets

    QTest::newRow("pasted space inside") << QStringLiteral("paste") << QStringLiteral("ann @example.de") << true;
    QTest::newRow("pasted tab inside") << QStringLiteral("paste") << QStringLiteral("ann\t@example.de") << true;
    QTest::newRow("pasted blanks at the ends")
        << QStringLiteral("paste") << QStringLiteral(" ann@example.de \n") << false;
    QTest::newRow("dropped space inside") << QStringLiteral("drop") << QStringLiteral("ann@exam ple.de") << true;
    QTest::newRow("composed space inside") << QStringLiteral("compose") << QStringLiteral("ann@ example.de") << true;
}

void TestExitScreen::spaceGettingIntoAnEmailBox()
{
    // However a space gets in, the box keeps none, and one inside the
    // address is refused with the message a typed one gets.
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QLineEdit *email = box(screen, "txtFriendEmail");
    focusBox(screen, email);
    if (how == QStringLiteral("paste")) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(email, QKeySequence::Paste);
    } else if (how == QStringLiteral("drop")) {
        // A drop is taken only where the drag came in and moved first.
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(email, &enter);
        QDragMoveEvent move(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(email, &move);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(QCoreApplication::sendEvent(email, &drop));
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(email, &commit);
    }
    QCOMPARE(email->text(), QStringLiteral("ann@example.de"));
    // The message comes once the edit is over.
    QCoreApplication::processEvents();
    QCOMPARE(app.messages.shown.size(), refused ? 1 : 0);
    if (refused)
        QCOMPARE(app.messages.shown.first().text, QStringLiteral("Email Address Cannot Contain Space"));
}

void TestExitScreen::submitRunsTheChecksOfTheBoxes()
{
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    // Every box still shows its prompt: the addresses differ and have no "@".
    screen.cmdSubmit()->click();
    QCOMPARE(app.messages.shown.size(), 1);
    QCOMPARE(app.messages.shown.last().text, QStringLiteral("Please Enter Proper Email Address"));
    QCOMPARE(app.messages.shown.last().icon, MessageBoxes::Icon::Critical);
    QCOMPARE(app.messages.shown.last().caption, QStringLiteral(KELVARO_TITLE));
    QVERIFY(!app.messages.shown.last().question);

    box(screen, "txtEmail")->setText(QStringLiteral("ann@example.org"));
    box(screen, "txtFriendEmail")->setText(QStringLiteral("bo@example.org"));
    screen.cmdSubmit()->click();
    QCOMPARE(app.messages.shown.last().text, QStringLiteral("Please Enter Your Name"));
    QVERIFY(app.opener.opened.isEmpty());
}

void TestExitScreen::submitSendsWhatWasTyped()
{
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    box(screen, "txtName")->setText(QStringLiteral("  Tom & Jerry "));
    box(screen, "txtEmail")->setText(QStringLiteral("tom@example.org"));
    box(screen, "txtFriendName")->setText(QStringLiteral("Zoë"));
    box(screen, "txtFriendEmail")->setText(QStringLiteral("zoe@example.org"));
    screen.cmdSubmit()->click();
    screen.cmdSubmit()->click(); // again: the same request again

    QVERIFY(app.messages.shown.isEmpty());
    QCOMPARE(app.opener.opened.size(), 2);
    QCOMPARE(app.opener.opened.at(0), app.opener.opened.at(1));
    const auto fields = decodedQuery(app.opener.opened.first());
    QCOMPARE(fields.value(QStringLiteral("page")), QStringLiteral("zelor-refer-a-friend"));
    QCOMPARE(fields.value(QStringLiteral("taf1")), QStringLiteral("Tom & Jerry"));
    QCOMPARE(fields.value(QStringLiteral("taf2")), QStringLiteral("tom@example.org"));
    QCOMPARE(fields.value(QStringLiteral("taf3")), QStringLiteral("Your Message\r\n"));
    QCOMPARE(fields.value(QStringLiteral("taf4")), QStringLiteral("Zoë"));
    QCOMPARE(fields.value(QStringLiteral("taf5")), QStringLiteral("zoe@example.org"));
    QCOMPARE(fields.value(QStringLiteral("taf6")), QStringLiteral(KELVARO_TEST_SITE_BASE "/" KELVARO_SITE_FOLDER "/"));
    QVERIFY(screen.isVisible()); // nothing else happens
    QCOMPARE(box(screen, "txtName")->text(), QStringLiteral("  Tom & Jerry "));
}

void TestExitScreen::boxesTakeNoMoreThanTheirLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before"); // the text left of the caret
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected"); // the whole text afterwards

    const QString after = QStringLiteral("end");
    const QString letter = QStringLiteral(u"\U00020BB7"); // two units in a box
    const struct
    {
        const char *name;
        int limit;
    } boxes[] = {{"txtName", TellAFriend::nameMaxLength},
                 {"txtEmail", TellAFriend::emailMaxLength},
                 {"txtFriendName", TellAFriend::nameMaxLength},
                 {"txtFriendEmail", TellAFriend::emailMaxLength}};
    for (const auto &box : boxes) {
        // More than a text box takes by default.
        const QString plain = QString(40000, u'x');
        QTest::addRow("%s, plain letters pasted", box.name)
            << QString::fromLatin1(box.name) << QStringLiteral("start") << plain
            << QStringLiteral("start") + plain.left(box.limit - 8) + after;
        // Room for an odd number of units: the last letter would not fit whole.
        QTest::addRow("%s, four-byte letters pasted", box.name)
            << QString::fromLatin1(box.name) << QStringLiteral("starts") << letter.repeated(20000)
            << QStringLiteral("starts") + letter.repeated((box.limit - 9) / 2) + after;
    }
}

void TestExitScreen::boxesTakeNoMoreThanTheirLimit()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);

    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QWidget *target = screen.findChild<QWidget *>(name);
    QVERIFY(target);
    focusBox(screen, target);
    const QString start = before + QStringLiteral("end");
    auto *line = qobject_cast<QLineEdit *>(target);
    QVERIFY(line);
    line->setText(start);
    line->setCursorPosition(int(before.size()));

    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(target, QKeySequence::Paste);
    QCOMPARE(line->text().size(), expected.size());
    QCOMPARE(line->text(), expected);
}

void TestExitScreen::checkBoxWorksAsALink()
{
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    auto *check = screen.findChild<QCheckBox *>(QStringLiteral("Check1"));
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    QVERIFY(!check->isChecked());
    QCOMPARE(app.opener.opened,
             QStringList{QStringLiteral(KELVARO_TEST_SITE_BASE "/" KELVARO_SITE_FOLDER "/ssd.php?page=home-page")});
    QCOMPARE(check->cursor().shape(), Qt::PointingHandCursor);
}

void TestExitScreen::softwareSiteLink()
{
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QTest::mouseClick(screen.findChild<QLabel *>(QStringLiteral("lblGoToHome")), Qt::LeftButton);
    QCOMPARE(app.opener.opened,
             QStringList{
                 QStringLiteral(KELVARO_TEST_SITE_BASE "/" KELVARO_SITE_FOLDER "/ssd.php?page=orrinsoftwares")});
}

void TestExitScreen::tabOrder()
{
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QVERIFY(TestApp::activate(&screen));
    QCOMPARE(QApplication::focusWidget(), screen.cmdClose()); // Exit holds the focus at first

    // Tab goes round the controls that are seen, again and again; the
    // message box below the frame's visible area is not one of them.
    const QStringList round = {"Check1",   "picExitScreenIcon", "txtName",       "cmdSubmit",
                               "txtEmail", "txtFriendEmail",    "txtFriendName", "cmdClose"};
    QStringList visited;
    for (int i = 0; i < 2 * round.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, round + round);
    // Shift+Tab goes back the same way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtFriendName"));

    // The untouched message still goes out as loaded.
    box(screen, "txtName")->setText(QStringLiteral("Ann"));
    box(screen, "txtEmail")->setText(QStringLiteral("ann@example.org"));
    box(screen, "txtFriendName")->setText(QStringLiteral("Bo"));
    box(screen, "txtFriendEmail")->setText(QStringLiteral("bo@example.org"));
    screen.cmdSubmit()->click();
    QCOMPARE(app.opener.opened.size(), 1);
    QCOMPARE(decodedQuery(app.opener.opened.first()).value(QStringLiteral("taf3")), QStringLiteral("Your Message\r\n"));
}

void TestExitScreen::endingFromTheExitScreen_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("Exit button") << false;
    QTest::newRow("close box") << true;
}

void TestExitScreen::endingFromTheExitScreen()
{
    QFETCH(bool, byCloseBox);
    TestApp app;
    // The state after closing the reading window: main loaded and hidden.
    MainWindow &main = app.forms->frmMain();
    main.show();
    main.cmdFindMajong_Click();
    app.forms->frmDisplay().close();
    ExitScreen &screen = app.forms->frmExitScreen();
    QVERIFY(screen.isVisible());
    QVERIFY(app.forms->isMainLoaded());

    if (byCloseBox)
        screen.close();
    else
        screen.cmdClose()->click();
    TestApp::flushDeletes();

    QCOMPARE(app.processEnd.exitCodes, QList<int>{0}); // ended once, with status 0
    QVERIFY(!app.forms->isMainLoaded());
    QVERIFY(!app.forms->isDisplayLoaded());
    QVERIFY(!app.forms->isExitScreenLoaded());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QTEST_MAIN(TestExitScreen)
#include "tst_exitscreen.moc"

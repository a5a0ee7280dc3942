#include "TestApp.h"
#include "ui/windows/ExitScreen.h"
#include "web/TellAFriend.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

// Every way text gets into the refer-a-friend form's one-line boxes, on the
// real exit screen: an edit made while a box shows its prompt replaces the
// prompt, only what the box can show stays in it, and what Refer sends is
// what the boxes show.

namespace {

const char *const boxNames[] = {"txtName", "txtEmail", "txtFriendName", "txtFriendEmail"};
const char *const fieldKeys[] = {"taf1", "taf2", "taf4", "taf5"};

QLineEdit *box(ExitScreen &screen, const QString &name)
{
    return screen.findChild<QLineEdit *>(name);
}

QString promptOf(const QString &name)
{
    const ReferralFields &prompt = TellAFriend::prompts();
    if (name == QLatin1String("txtName"))
        return prompt.ReferrerName;
    if (name == QLatin1String("txtEmail"))
        return prompt.ReferrerEmail;
    if (name == QLatin1String("txtFriendName"))
        return prompt.FriendName;
    return prompt.FriendEmail;
}

// A no-break, an ideographic or any other space of Unicode.
bool isSpace(QChar ch)
{
    return ch.category() == QChar::Separator_Space;
}

bool isEmailBox(const QString &name)
{
    return name.endsWith(QLatin1String("Email"));
}

QMap<QString, QString> decodedQuery(const QString &address)
{
    QMap<QString, QString> fields;
    for (const QString &pair : address.section(u'?', 1).split(u'&'))
        fields[pair.section(u'=', 0, 0)] = QUrl::fromPercentEncoding(pair.section(u'=', 1).toUtf8());
    return fields;
}

// The focus comes as a click or Tab brings it; its news is handled later,
// when the test lets the event loop run.
void takeFocus(ExitScreen &screen, QWidget *target, Qt::FocusReason reason = Qt::MouseFocusReason)
{
    QApplication::setActiveWindow(&screen);
    target->setFocus(reason);
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Opens the box's own context menu as a right-click does and chooses its
// Paste (or nothing, with choose false); whileOpen runs while it is open.
void contextMenu(QLineEdit *line, bool choose, const std::function<void()> &whileOpen = {})
{
    bool handled = false;
    auto pick = [&] {
        QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || handled)
            return;
        handled = true;
        settle(); // the menu is open: the focus news of both sides is handled
        QVERIFY(menu);
        if (whileOpen)
            whileOpen();
        QAction *paste = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().remove(u'&').startsWith(QLatin1String("Paste")))
                paste = action;
        menu->close();
        QVERIFY(paste);
        if (choose) {
            QVERIFY(paste->isEnabled()); // the clipboard holds text
            paste->trigger();
        }
    };
    // The menu may run an event loop of its own; the choice is made in there.
    QTimer::singleShot(0, line, pick);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), line->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(line, &event);
    if (!handled)
        pick();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    settle();
}

QAccessibleEditableTextInterface *editable(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->editableTextInterface() : nullptr;
}

int characterCount(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->textInterface()->characterCount();
}

// Types text key by key, each key bringing one character as a keyboard
// layout or a compose key gives it.
void type(QWidget *target, const QString &text)
{
    for (char32_t ch : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&ch, 1), Qt::NoModifier);
}

void drop(QLineEdit *line, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(line->width() / 2, line->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(line, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(line, &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(line, &dropped);
}

void commit(QLineEdit *line, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(line, &event);
}

// A character never drawn, or one a one-line box draws as a blank.
bool hasUnseenOrControl(const QString &text)
{
    const auto ucs4 = text.toUcs4();
    return std::any_of(ucs4.cbegin(), ucs4.cend(), [](char32_t ch) {
        const QChar::Category kind = QChar::category(ch);
        return kind == QChar::Other_Format || kind == QChar::Other_Control || kind == QChar::Separator_Line
            || kind == QChar::Separator_Paragraph || ch == 0xFFFC;
    });
}

// Valid entries for the boxes a case leaves alone.
QString fillerFor(const QString &name)
{
    if (name == QLatin1String("txtName"))
        return QStringLiteral("Ann");
    if (name == QLatin1String("txtEmail"))
        return QStringLiteral("ann@example.org");
    if (name == QLatin1String("txtFriendName"))
        return QStringLiteral("Bob");
    return QStringLiteral("bob@example.net");
}

} // namespace

class TestReferralEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPathReplacesThePrompt_data();
    void everyPathReplacesThePrompt();
    void whatIsShownIsWhatIsSent_data();
    void whatIsShownIsWhatIsSent();
    void contextMenuKeepsTheBoxFocused();
    void randomEditSequences();
};

void TestReferralEntry::everyPathReplacesThePrompt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");

    const char *const paths[] = {
        "context menu paste, right-clicked while showing the prompt",
        "context menu paste, clicked into first",
        "middle button: pasted before the focus news is handled",
        "Ctrl+V before the focus news is handled",
        "Shift+Insert before the focus news is handled",
        "drop onto the prompt",
        "input method commit onto the prompt",
        "accessibility set, never focused",
        "accessibility insert at the start, never focused",
        "accessibility insert at the end, never focused",
        "typed before the focus news is handled",
    };
    for (const char *name : boxNames)
        for (const char *path : paths)
            QTest::addRow("%s, %s", name, path) << QString::fromLatin1(name) << QString::fromLatin1(path);
}

void TestReferralEntry::everyPathReplacesThePrompt()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QVERIFY(TestApp::activate(&screen));
    QLineEdit *line = box(screen, name);
    QCOMPARE(line->text(), promptOf(line->objectName()));
    const QString text = fillerFor(name) == QLatin1String("Ann") ? QStringLiteral("Ann Smith")
        : fillerFor(name) == QLatin1String("Bob")                ? QStringLiteral("Bo Li")
                                                                 : QStringLiteral("zed@example.com");
    QGuiApplication::clipboard()->setText(text);

    if (path.startsWith(QLatin1String("context menu"))) {
        if (path.endsWith(QLatin1String("first"))) {
            takeFocus(screen, line);
            settle();
        }
        // The right button's press gives the focus, then the menu opens.
        QTest::mousePress(line, Qt::RightButton, {}, QPoint(4, 4));
        contextMenu(line, true);
        QTest::mouseRelease(line, Qt::RightButton, {}, QPoint(4, 4));
    } else if (path.startsWith(QLatin1String("middle"))) {
        takeFocus(screen, line);
        line->insert(text);
    } else if (path.startsWith(QLatin1String("Ctrl+V"))) {
        takeFocus(screen, line);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    } else if (path.startsWith(QLatin1String("Shift+Insert"))) {
        takeFocus(screen, line);
        QTest::keyClick(line, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (path.startsWith(QLatin1String("drop"))) {
        drop(line, text);
    } else if (path.startsWith(QLatin1String("input method"))) {
        commit(line, text);
    } else if (path.startsWith(QLatin1String("accessibility set"))) {
        editable(line)->replaceText(0, characterCount(line), text);
    } else if (path.startsWith(QLatin1String("accessibility insert at the start"))) {
        editable(line)->insertText(0, text);
    } else if (path.startsWith(QLatin1String("accessibility insert at the end"))) {
        editable(line)->insertText(characterCount(line), text);
    } else {
        takeFocus(screen, line);
        type(line, text);
    }
    settle();
    QCOMPARE(line->text(), text);

    // The other boxes filled, Refer sends exactly that.
    for (const char *other : boxNames)
        if (QLatin1String(other) != name)
            box(screen, QLatin1String(other))->setText(fillerFor(QLatin1String(other)));
    screen.cmdSubmit()->click();
    QCOMPARE(app.messages.shown.size(), 0);
    QCOMPARE(app.opener.opened.size(), 1);
    const auto fields = decodedQuery(app.opener.opened.first());
    const int index = int(std::find(std::begin(boxNames), std::end(boxNames), name) - std::begin(boxNames));
    QCOMPARE(fields.value(QLatin1String(fieldKeys[index])), text);
}

void TestReferralEntry::whatIsShownIsWhatIsSent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("how"); // paste, set (accessibility) or type
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");   // what the box then holds
    QTest::addColumn<QString>("message"); // shown at Refer, or at the entry for a space

    const QString nameMissing[] = {QStringLiteral("Please Enter Your Name"),
                                   QStringLiteral("Please Enter Your Friend's Name")};
    const struct
    {
        const char *box;
        int nameIndex;
    } names[] = {{"txtName", 0}, {"txtFriendName", 1}};
    for (const auto &n : names) {
        for (const char *how : {"paste", "set"}) {
            QTest::addRow("%s, %s: bidi override", n.box, how)
                << QString::fromLatin1(n.box) << QString::fromLatin1(how) << QStringLiteral(u"\u202Ehtims nna")
                << QStringLiteral("htims nna") << QString();
            QTest::addRow("%s, %s: isolate and marks around a name", n.box, how)
                << QString::fromLatin1(n.box) << QString::fromLatin1(how)
                << QStringLiteral(u"\u2067Ann\u2069\u200E \u200FSmith\uFEFF") << QStringLiteral("Ann Smith")
                << QString();
            QTest::addRow("%s, %s: only zero-width and format characters", n.box, how)
                << QString::fromLatin1(n.box) << QString::fromLatin1(how) << QStringLiteral(u"\u200B\u200E\u2060")
                << QString() << nameMissing[n.nameIndex];
            QTest::addRow("%s, %s: only no-break spaces", n.box, how)
                << QString::fromLatin1(n.box) << QString::fromLatin1(how) << QStringLiteral(u"\u00A0\u00A0")
                << QStringLiteral(u"\u00A0\u00A0") << nameMissing[n.nameIndex];
            QTest::addRow("%s, %s: only ideographic spaces", n.box, how)
                << QString::fromLatin1(n.box) << QString::fromLatin1(how) << QStringLiteral(u"\u3000")
                << QStringLiteral(u"\u3000") << nameMissing[n.nameIndex];
        }
    }
    for (const char *email : {"txtEmail", "txtFriendEmail"}) {
        for (const char *how : {"paste", "set"}) {
            QTest::addRow("%s, %s: bidi override", email, how)
                << QString::fromLatin1(email) << QString::fromLatin1(how) << QStringLiteral(u"\u202Egro.elpmaxe@nna")
                << QStringLiteral("gro.elpmaxe@nna") << QString();
            QTest::addRow("%s, %s: zero-width space inside", email, how)
                << QString::fromLatin1(email) << QString::fromLatin1(how) << QStringLiteral(u"zed@\u200Bexample.com")
                << QStringLiteral("zed@example.com") << QString();
            QTest::addRow("%s, %s: space inside", email, how)
                << QString::fromLatin1(email) << QString::fromLatin1(how) << QStringLiteral("zed @example.com")
                << QStringLiteral("zed@example.com") << QStringLiteral("Email Address Cannot Contain Space");
            QTest::addRow("%s, %s: no-break space inside", email, how)
                << QString::fromLatin1(email) << QString::fromLatin1(how) << QStringLiteral(u"zed@exa\u00A0mple.com")
                << QStringLiteral("zed@example.com") << QStringLiteral("Email Address Cannot Contain Space");
            QTest::addRow("%s, %s: ideographic space inside", email, how)
                << QString::fromLatin1(email) << QString::fromLatin1(how) << QStringLiteral(u"zed@exa\u3000mple.com")
                << QStringLiteral("zed@example.com") << QStringLiteral("Email Address Cannot Contain Space");
            QTest::addRow("%s, %s: no-break spaces at the ends", email, how)
                << QString::fromLatin1(email) << QString::fromLatin1(how)
                << QStringLiteral(u"\u00A0zed@example.com\u00A0") << QStringLiteral("zed@example.com") << QString();
        }
        QTest::addRow("%s, typed: bidi override", email)
            << QString::fromLatin1(email) << QStringLiteral("type") << QStringLiteral(u"\u202Egro.elpmaxe@nna")
            << QStringLiteral("gro.elpmaxe@nna") << QString();
        QTest::addRow("%s, typed: no-break space", email)
            << QString::fromLatin1(email) << QStringLiteral("type") << QStringLiteral(u"zed@exa\u00A0mple.com")
            << QStringLiteral("zed@example.com") << QStringLiteral("Email Address Cannot Contain Space");
    }
}

void TestReferralEntry::whatIsShownIsWhatIsSent()
{
    QFETCH(QString, name);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QVERIFY(TestApp::activate(&screen));
    QLineEdit *line = box(screen, name);
    takeFocus(screen, line);
    settle();
    QCOMPARE(line->text(), QString());
    if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    } else if (how == QLatin1String("set")) {
        editable(line)->replaceText(0, characterCount(line), text);
    } else {
        type(line, text);
    }
    settle();
    QCOMPARE(line->text(), shown);
    const bool spaceRefused = message == QLatin1String("Email Address Cannot Contain Space");
    QCOMPARE(app.messages.shown.size(), spaceRefused ? 1 : 0);
    if (spaceRefused)
        QCOMPARE(app.messages.shown.first().text, message);
    app.messages.shown.clear();

    for (const char *other : boxNames)
        if (QLatin1String(other) != name)
            box(screen, QLatin1String(other))->setText(fillerFor(QLatin1String(other)));
    screen.cmdSubmit()->click();
    if (!message.isEmpty() && !spaceRefused) {
        QCOMPARE(app.messages.shown.size(), 1);
        QCOMPARE(app.messages.shown.first().text, message);
        QVERIFY(app.opener.opened.isEmpty());
        return;
    }
    QCOMPARE(app.messages.shown.size(), 0);
    QCOMPARE(app.opener.opened.size(), 1);
    const auto fields = decodedQuery(app.opener.opened.first());
    const int index = int(std::find(std::begin(boxNames), std::end(boxNames), name) - std::begin(boxNames));
    QCOMPARE(fields.value(QLatin1String(fieldKeys[index])), TellAFriend::trimSpaces(shown));
}

void TestReferralEntry::contextMenuKeepsTheBoxFocused()
{
    // Opening and closing the box's own menu is not leaving the box: an
    // emptied box stays empty, and a typed entry is not disturbed.
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QVERIFY(TestApp::activate(&screen));
    QLineEdit *line = box(screen, QStringLiteral("txtName"));
    takeFocus(screen, line);
    settle();
    QCOMPARE(line->text(), QString());
    QString underTheMenu = QStringLiteral("(never opened)");
    contextMenu(line, false, [&] { underTheMenu = line->text(); });
    QCOMPARE(underTheMenu, QString());
    QCOMPARE(line->text(), QString());
    QVERIFY(line->hasFocus());
    // Leaving for real still brings the prompt back.
    takeFocus(screen, screen.cmdClose(), Qt::TabFocusReason);
    settle();
    QCOMPARE(line->text(), promptOf(line->objectName()));
}

void TestReferralEntry::randomEditSequences()
{
    // Edits of every kind, in random order, on random boxes; after each
    // Refer, what was sent is what the boxes show. The seed is printed; set
    // KELVARO_ENTRY_SEED to replay a run.
    const quint32 seed = qEnvironmentVariableIsSet("KELVARO_ENTRY_SEED")
        ? quint32(qEnvironmentVariableIntValue("KELVARO_ENTRY_SEED"))
        : 20241213u;
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    // Letters none of the prompts holds, so a prompt's remains would show;
    // and what users bring along: spaces of every kind, line ends, tabs,
    // bidi controls, zero-width characters, a letter beyond the BMP.
    const QStringList pieces = {
        QStringLiteral("x"),       QStringLiteral("z"),           QStringLiteral("q"),       QStringLiteral("k"),
        QStringLiteral("7"),       QStringLiteral("@"),           QStringLiteral("."),       QStringLiteral("-"),
        QStringLiteral("@b.c"),    QStringLiteral("zq.kx"),       QStringLiteral(" "),       QStringLiteral(u"\u00A0"),
        QStringLiteral(u"\u3000"), QStringLiteral("\t"),          QStringLiteral("\r\n"),    QStringLiteral(u"\u202E"),
        QStringLiteral(u"\u2066"), QStringLiteral(u"\u200B"),     QStringLiteral(u"\u200D"), QStringLiteral(u"\uFEFF"),
        QStringLiteral(u"\u00AD"), QStringLiteral(u"\U00020BB7"), QStringLiteral(u"\u00FC"),
    };
    auto randomText = [&] {
        QString text;
        const int n = random.bounded(1, 6);
        for (int i = 0; i < n; ++i)
            text += pieces.at(random.bounded(int(pieces.size())));
        return text;
    };
    // Letters of the prompts that none of the pieces holds.
    const QString promptOnly = QStringLiteral("YouNameEilAdsFn'r");

    const int sequences = 40;
    const int stepsPerSequence = 30;
    int sent = 0;
    for (int sequence = 0; sequence < sequences; ++sequence) {
        TestApp app;
        ExitScreen &screen = app.forms->frmExitScreen();
        screen.show();
        QVERIFY(TestApp::activate(&screen));
        QStringList steps;
        for (int step = 0; step < stepsPerSequence; ++step) {
            QLineEdit *line = box(screen, QLatin1String(boxNames[random.bounded(4)]));
            const QString text = randomText();
            const int kind = random.bounded(12);
            QString did;
            switch (kind) {
            case 0:
                did = QStringLiteral("type");
                takeFocus(screen, line);
                type(line, text);
                break;
            case 1:
            case 2:
                did = kind == 1 ? QStringLiteral("Ctrl+V") : QStringLiteral("Shift+Insert");
                QGuiApplication::clipboard()->setText(text);
                takeFocus(screen, line);
                if (kind == 1)
                    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
                else
                    QTest::keyClick(line, Qt::Key_Insert, Qt::ShiftModifier);
                break;
            case 3:
                did = QStringLiteral("context menu paste");
                QGuiApplication::clipboard()->setText(text);
                QTest::mousePress(line, Qt::RightButton, {}, QPoint(4, 4));
                contextMenu(line, true);
                QTest::mouseRelease(line, Qt::RightButton, {}, QPoint(4, 4));
                break;
            case 4:
                did = QStringLiteral("middle button");
                takeFocus(screen, line);
                line->insert(text);
                break;
            case 5:
                did = QStringLiteral("drop");
                drop(line, text);
                break;
            case 6:
                did = QStringLiteral("input method");
                commit(line, text);
                break;
            case 7:
                did = QStringLiteral("accessibility set");
                editable(line)->replaceText(0, characterCount(line), text);
                break;
            case 8: {
                const int at = random.bounded(characterCount(line) + 1);
                did = QStringLiteral("accessibility insert at %1").arg(at);
                editable(line)->insertText(at, text);
                break;
            }
            case 9:
                did = QStringLiteral("focus in");
                takeFocus(screen, line, Qt::TabFocusReason);
                break;
            case 10:
                did = QStringLiteral("focus out");
                takeFocus(screen, screen.cmdClose(), Qt::TabFocusReason);
                break;
            default:
                did = QStringLiteral("context menu, nothing chosen");
                QTest::mousePress(line, Qt::RightButton, {}, QPoint(4, 4));
                contextMenu(line, false);
                QTest::mouseRelease(line, Qt::RightButton, {}, QPoint(4, 4));
                break;
            }
            if (random.bounded(2))
                settle();
            steps << QStringLiteral("%1 %2 %3")
                         .arg(did, line->objectName(), QString::fromLatin1(QUrl::toPercentEncoding(text)));
            const QString replay = QStringLiteral("seed %1, sequence %2: ").arg(seed).arg(sequence) + steps.join(u"; ");

            for (const char *name : boxNames) {
                QLineEdit *b = box(screen, QLatin1String(name));
                const QString shown = b->text();
                QVERIFY2(!hasUnseenOrControl(shown),
                         qPrintable(replay + u" -> " + name + u" holds "
                                    + QString::fromLatin1(QUrl::toPercentEncoding(shown))));
                if (shown != promptOf(b->objectName()))
                    QVERIFY2(std::none_of(shown.cbegin(), shown.cend(),
                                          [&](QChar c) { return promptOnly.contains(c); }),
                             qPrintable(replay + u" -> " + name + u" mixes its prompt in: " + shown));
                if (isEmailBox(QLatin1String(name)) && shown != promptOf(b->objectName()))
                    QVERIFY2(std::none_of(shown.cbegin(), shown.cend(), isSpace),
                             qPrintable(replay + u" -> " + name + u" keeps a space: " + shown));
            }

            // Refer now and then, with the message boxes answered at once.
            if (random.bounded(4) == 0) {
                settle();
                const qsizetype before = app.opener.opened.size();
                screen.cmdSubmit()->click();
                settle();
                if (app.opener.opened.size() > before) {
                    ++sent;
                    const auto fields = decodedQuery(app.opener.opened.last());
                    for (int i = 0; i < 4; ++i) {
                        QLineEdit *b = box(screen, QLatin1String(boxNames[i]));
                        const QString value = fields.value(QLatin1String(fieldKeys[i]));
                        QVERIFY2(value == TellAFriend::trimSpaces(b->text()) && value != promptOf(b->objectName()),
                                 qPrintable(replay + u" -> sent " + fieldKeys[i] + u"=" + value + u" while "
                                            + boxNames[i] + u" shows " + b->text()));
                        QVERIFY2(!hasUnseenOrControl(value), qPrintable(replay + u" -> sent an unseen character"));
                    }
                }
            }
        }
    }
    qInfo("%d referrals sent", sent);
    QVERIFY(sent > 0); // the sequences reach a send, so the comparison ran
}

QTEST_MAIN(TestReferralEntry)
#include "tst_referralentry.moc"

/*
 * Drives the refer-a-friend boxes of the exit screen through the ways text enters a QLineEdit
 * (keys, clipboard shortcuts, the context menu, drops, input method commits and accessibility
 * edits) and checks what each box then holds and what Refer sends. Each test builds a fresh
 * TestApp, shows and activates the exit screen, finds a box by object name, acts, and lets queued
 * events run with settle. It then fills the other boxes from fillerFor and clicks cmdSubmit. The
 * sent address is read back from app.opener.opened through decodedQuery, and refusals show up in
 * app.messages.shown. The checks lean on shown, holdsPromptLetters, holdsHalfACharacter and
 * hasUnseenOrControl.
 */
#include "TestApp.h"
#include "ui/windows/ExitScreen.h"
#include "web/TellAFriend.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAction>
#include <QInputMethodEvent>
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
// real exit screen: an edit made while a box shows its prompt never keeps a
// character of the prompt, only what the box can show stays in it, never
// half a character, and what Refer sends is what the boxes show.

namespace {

// The two arrays are parallel: the box at position i in boxNames is sent under the key at position
// i in fieldKeys. The tests find that position with std::find on boxNames, so reordering one array
// without the other sends a box's value under the wrong key.
const char *const boxNames[] = {"txtName", "txtEmail", "txtFriendName", "txtFriendEmail"};
const char *const fieldKeys[] = {"taf1", "taf2", "taf4", "taf5"};

// findChild gives null when no child has that object name, and the callers use the result
// directly, so every name passed here must be one of the four names in boxNames.
QLineEdit *box(ExitScreen &screen, const QString &name)
{
    return screen.findChild<QLineEdit *>(name);
}

QString promptOf(const QString &name)
{
    // Any name other than the first three falls through to the friend's address prompt, so
    // "txtFriendEmail", and any unknown name, both get FriendEmail.
    const ReferralFields &prompt = TellAFriend::prompts();
    if (name == QLatin1String("txtName"))
        return prompt.ReferrerName;
    if (name == QLatin1String("txtEmail"))
        return prompt.ReferrerEmail;
    if (name == QLatin1String("txtFriendName"))
        return prompt.FriendName;
    return prompt.FriendEmail;
}

// What the box shows: its text, or the prompt drawn in it while it is empty.
QString shown(QLineEdit *line)
{
    // A box with text shows its text. An empty box with a placeholder shows the placeholder. An
    // empty box without one shows the empty string, so comparing shown to promptOf works whether
    // the prompt is drawn as a placeholder or held as real text.
    return line->text().isEmpty() && !line->placeholderText().isEmpty() ? line->placeholderText() : line->text();
}

// Letters of the prompts that the tests' own entries never hold.
const QString promptOnly = QStringLiteral("YouNameEilAdsFn'r");

bool holdsPromptLetters(const QString &text)
{
    // Checks each UTF-16 unit on its own against promptOnly. The entries the tests build use
    // letters such as k, q, x and z for exactly this reason, so a single leftover prompt letter
    // makes this true.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return promptOnly.contains(c); });
}

// Half of a character beyond the Basic Multilingual Plane.
bool holdsHalfACharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return true;
    }
    return false;
}

// A no-break, an ideographic or any other space of Unicode.
bool isSpace(QChar ch)
{
    // Category Zs covers U+0020, U+00A0 and U+3000, among others. A tab is Other_Control, so it
    // does not count here.
    return ch.category() == QChar::Separator_Space;
}

bool isEmailBox(const QString &name)
{
    // Of the four box names, only the two address boxes end in "Email".
    return name.endsWith(QLatin1String("Email"));
}

QMap<QString, QString> decodedQuery(const QString &address)
{
    QMap<QString, QString> fields;
    // Takes everything after the first '?', splits it on '&', and uses the text before the first
    // '=' as the key and the percent-decoded rest as the value, so a value holding '=' keeps it.
    // For example, "x?taf1=Ann%20Smith&taf2=a" gives taf1 as "Ann Smith". A later duplicate key
    // overwrites an earlier one, and '+' stays '+'.
    for (const QString &pair : address.section(u'?', 1).split(u'&'))
        fields[pair.section(u'=', 0, 0)] = QUrl::fromPercentEncoding(pair.section(u'=', 1).toUtf8());
    return fields;
}

// The focus comes as a click or Tab brings it; its news is handled later,
// when the test lets the event loop run.
void takeFocus(ExitScreen &screen, QWidget *target, Qt::FocusReason reason = Qt::MouseFocusReason)
{
    // The screen is made active first, so setFocus acts on the active window. Nothing here runs
    // the event loop, so each caller decides whether the queued focus work is handled before its
    // next step.
    QApplication::setActiveWindow(&screen);
    target->setFocus(reason);
}

void settle()
{
    // Two passes, so events posted while the first pass ran, such as work queued by a focus
    // change, are also handled.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Opens the box's own context menu as a right-click does and chooses its
// Paste (or nothing, with choose false); whileOpen runs while it is open.
void contextMenu(QLineEdit *line, bool choose, const std::function<void()> &whileOpen = {})
{
    // handled keeps pick to one run. Whichever comes first does the work: the zero timer firing
    // inside the menu's own loop, or the direct call after sendEvent.
    bool handled = false;
    auto pick = [&] {
        // A QPointer, so a menu deleted while settle or whileOpen runs reads as null instead of
        // dangling.
        QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // No popup yet means the timer fired before any menu opened. The direct call after
        // sendEvent then tries once more.
        if (!menu || handled)
            return;
        handled = true;
        settle(); // the menu is open: the focus news of both sides is handled
        // Confirms the menu survived the settle before its actions are read.
        QVERIFY(menu);
        if (whileOpen)
            whileOpen();
        QAction *paste = nullptr;
        // The '&' mnemonic marker is stripped, so "&Paste" matches. If more than one action starts
        // with "Paste", the last one wins.
        for (QAction *action : menu->actions())
            if (action->text().remove(u'&').startsWith(QLatin1String("Paste")))
                paste = action;
        // The menu is closed before the trigger, so the paste runs with no popup open, as it does
        // when a real choice closes the menu first.
        menu->close();
        QVERIFY(paste);
        if (choose) {
            QVERIFY(paste->isEnabled()); // the clipboard holds text
            paste->trigger();
        }
    };
    // The menu may run an event loop of its own; the choice is made in there.
    QTimer::singleShot(0, line, pick);
    // The same local point (4, 4) the callers press at, with the global position mapped from it,
    // as a right-click delivers it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), line->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(line, &event);
    // The menu did not block in a loop of its own, so the choice is made now that it is open.
    if (!handled)
        pick();
    // QTRY_VERIFY keeps running the event loop until no popup remains or its timeout passes.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    settle();
}

QAccessibleEditableTextInterface *editable(QWidget *widget)
{
    // Either step can give null: there may be no interface for the widget, or no editable text on
    // it. Callers here call through the result directly.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->editableTextInterface() : nullptr;
}

int characterCount(QWidget *widget)
{
    // The accessible character count. Callers use it as the end position for replaceText,
    // insertText and the random ranges, so positions stay in the same units the interface reports.
    return QAccessible::queryAccessibleInterface(widget)->textInterface()->characterCount();
}

// Types text key by key, each key bringing one character as a keyboard
// layout or a compose key gives it.
void type(QWidget *target, const QString &text)
{
    // toUcs4 splits the text into code points. A character beyond the BMP, such as U+20BB7,
    // therefore goes as one key event whose text is its full surrogate pair, not two halves.
    // Key_unknown leaves only the text to carry meaning.
    for (char32_t ch : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&ch, 1), Qt::NoModifier);
}

void drop(QLineEdit *line, const QString &text)
{
    // One mime data object on the stack serves all three events. Each sendEvent is synchronous, so
    // the data outlives every use.
    QMimeData data;
    data.setText(text);
    // Enter, move and drop all land at the box's middle, in the order a real drag onto the box
    // produces them.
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
    // A commit with no preedit and no replacement range: the text goes in at the cursor as a
    // finished composition.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(line, &event);
}

bool isBidiControl(char32_t ch)
{
    // U+202A to U+202E are the embeddings and overrides, and U+2066 to U+2069 are the isolates.
    return (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069);
}

// A character a box must not hold: one a one-line box draws as a blank, a
// bidi embedding, override or isolate, half a character; in an address any
// format character or variation selector; in a name one that stands where
// it modifies no visible character (first, or after a space).
bool hasUnseenOrControl(const QString &text, bool address = false)
{
    // Half characters are checked on the UTF-16 units before the code-point walk below.
    if (holdsHalfACharacter(text))
        return true;
    const auto ucs4 = text.toUcs4();
    for (qsizetype i = 0; i < ucs4.size(); ++i) {
        const char32_t ch = ucs4.at(i);
        const QChar::Category kind = QChar::category(ch);
        // Controls (tab, CR and LF included), line and paragraph separators, U+FFFC and bidi
        // controls fail in any box, at any position.
        if (kind == QChar::Other_Control || kind == QChar::Separator_Line || kind == QChar::Separator_Paragraph
            || ch == 0xFFFC || isBidiControl(ch))
            return true;
        const bool unseen = kind == QChar::Other_Format || (ch >= 0xFE00 && ch <= 0xFE0F);
        if (unseen && (address || i == 0 || QChar::isSpace(ucs4.at(i - 1))))
            return true;
    }
    return false;
}

// Valid entries for the boxes a case leaves alone.
QString fillerFor(const QString &name)
{
    // Each filler passes Refer's checks and differs from every entry the tests put in the box
    // under test. That way, a sent value can only match if the edit went through.
    if (name == QLatin1String("txtName"))
        return QStringLiteral("Ann");
    if (name == QLatin1String("txtEmail"))
        return QStringLiteral("ann@example.org");
    if (name == QLatin1String("txtFriendName"))
        return QStringLiteral("Bob");
    return QStringLiteral("bob@example.net");
}

} // namespace

// Each private slot runs as one test. A slot ending in _data builds the rows for the slot of the
// same name without that suffix, and QFETCH reads them by column name.
class TestReferralEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPathReplacesThePrompt_data();
    void everyPathReplacesThePrompt();
    void whatIsShownIsWhatIsSent_data();
    void whatIsShownIsWhatIsSent();
    void contextMenuKeepsTheBoxFocused();
    void pathsNeverKeepThePrompt_data();
    void pathsNeverKeepThePrompt();
    void untouchedBoxReadsEmpty();
    void compositionLandsInOneBox();
    void randomEditSequences();
};

void TestReferralEntry::everyPathReplacesThePrompt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");

    // Each path picks its branch below by prefix or suffix, so the start and end of each wording
    // matter. There are 11 paths for each of the 4 boxes, 44 rows in all.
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
    // A fresh TestApp per row, so app.messages and app.opener start empty.
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    // The screen must be active before focus and key events can reach the box.
    QVERIFY(TestApp::activate(&screen));
    QLineEdit *line = box(screen, name);
    // Before any edit, the untouched box shows its prompt.
    QCOMPARE(shown(line), promptOf(line->objectName()));
    const QString text = fillerFor(name) == QLatin1String("Ann") ? QStringLiteral("Ann Smith")
        : fillerFor(name) == QLatin1String("Bob")                ? QStringLiteral("Bo Li")
                                                                 : QStringLiteral("zed@example.com");
    // The clipboard is set for every path, including those that never read it.
    QGuiApplication::clipboard()->setText(text);

    if (path.startsWith(QLatin1String("context menu"))) {
        // "clicked into first" gives the focus and lets its news be handled before the
        // right-click. The other context menu row right-clicks while the box still shows its
        // prompt.
        if (path.endsWith(QLatin1String("first"))) {
            takeFocus(screen, line);
            settle();
        }
        // The right button's press gives the focus, then the menu opens.
        QTest::mousePress(line, Qt::RightButton, {}, QPoint(4, 4));
        // The menu is opened and chosen from between press and release, as a menu that opens on
        // the press is.
        contextMenu(line, true);
        QTest::mouseRelease(line, Qt::RightButton, {}, QPoint(4, 4));
    } else if (path.startsWith(QLatin1String("middle"))) {
        takeFocus(screen, line);
        // A middle-button paste is imitated by an insert right after setFocus, with no settle
        // between them.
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
        // Replaces the whole range from 0 to the reported count without the box ever taking focus.
        editable(line)->replaceText(0, characterCount(line), text);
    } else if (path.startsWith(QLatin1String("accessibility insert at the start"))) {
        editable(line)->insertText(0, text);
    } else if (path.startsWith(QLatin1String("accessibility insert at the end"))) {
        // The end of an untouched box is its reported count, which untouchedBoxReadsEmpty checks
        // is 0. Start and end can therefore be the same position.
        editable(line)->insertText(characterCount(line), text);
    } else {
        takeFocus(screen, line);
        type(line, text);
    }
    settle();
    // Exactly the entry: nothing of the prompt before or after it.
    QCOMPARE(line->text(), text);

    // The other boxes filled, Refer sends exactly that.
    for (const char *other : boxNames)
        if (QLatin1String(other) != name)
            box(screen, QLatin1String(other))->setText(fillerFor(QLatin1String(other)));
    screen.cmdSubmit()->click();
    // No message means every field passed Refer's checks.
    QCOMPARE(app.messages.shown.size(), 0);
    // Exactly one address opened for the one click.
    QCOMPARE(app.opener.opened.size(), 1);
    const auto fields = decodedQuery(app.opener.opened.first());
    // The box's position in boxNames picks its key in fieldKeys.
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

    // Ordered to match nameIndex: 0 for txtName, 1 for txtFriendName.
    const QString nameMissing[] = {QStringLiteral("Please Enter Your Name"),
                                   QStringLiteral("Please Enter Your Friend's Name")};
    const struct
    {
        const char *box;
        int nameIndex;
    } names[] = {{"txtName", 0}, {"txtFriendName", 1}};
    for (const auto &n : names) {
        for (const char *how : {"paste", "set"}) {
            // The override is dropped and the rest is kept in stored order. The name remains, so
            // there is no message.
            QTest::addRow("%s, %s: bidi override", n.box, how)
                << QString::fromLatin1(n.box) << QString::fromLatin1(how) << QStringLiteral(u"\u202Ehtims nna")
                << QStringLiteral("htims nna") << QString();
            QTest::addRow("%s, %s: isolate and marks around a name", n.box, how)
                << QString::fromLatin1(n.box) << QString::fromLatin1(how)
                << QStringLiteral(u"\u2067Ann\u2069\u200E \u200FSmith\uFEFF") << QStringLiteral("Ann Smith")
                << QString();
            // Only invisible characters: the box ends empty, and Refer shows the missing-name
            // message for that box.
            QTest::addRow("%s, %s: only zero-width and format characters", n.box, how)
                << QString::fromLatin1(n.box) << QString::fromLatin1(how) << QStringLiteral(u"\u200B\u200E\u2060")
                << QString() << nameMissing[n.nameIndex];
            // The no-break spaces stay in the box, but Refer treats a name of only spaces as no
            // name.
            QTest::addRow("%s, %s: only no-break spaces", n.box, how)
                << QString::fromLatin1(n.box) << QString::fromLatin1(how) << QStringLiteral(u"\u00A0\u00A0")
                << QStringLiteral(u"\u00A0\u00A0") << nameMissing[n.nameIndex];
            QTest::addRow("%s, %s: only ideographic spaces", n.box, how)
                << QString::fromLatin1(n.box) << QString::fromLatin1(how) << QStringLiteral(u"\u3000")
                << QStringLiteral(u"\u3000") << nameMissing[n.nameIndex];
        }
    }
    // Names as people write them, kept and sent character for character.
    // clang-format off
    const struct { const char *what; const char16_t *text; } scripts[] = {
        {"Persian with a zero-width non-joiner", u"\u062D\u0633\u06CC\u0646\u200C\u0632\u0627\u062F\u0647"},
        {"Hindi with a zero-width joiner", u"\u0915\u094D\u200D\u0937 \u0905\u0930\u094D\u091C\u0941\u0928"},
        {"Japanese with an ideographic variation selector", u"\u845B\U000E0100\u57CE"},
        {"emoji family", u"Ann \U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"rainbow flag", u"\U0001F3F3\uFE0F\u200D\U0001F308"},
        {"flag as a tag sequence", u"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F Bo"},
        {"skin tone", u"\U0001F44B\U0001F3FD Ann"},
        {"combining accents", u"Zoe\u0308 Rene\u0301e"},
        {"Mongolian with a free variation selector", u"\u1820\u180B\u1821"},
        {"Korean, Greek, Cyrillic", u"\uAE40\uBBFC\uC900 \u03A3\u03C9\u03BA\u03C1\u03AC\u03C4\u03B7\u03C2 \u041F\u0451\u0442\u0440"},
        {"Chinese beyond the BMP, Thai, Hebrew", u"\U00020BB7\u91CE \u0E2A\u0E21\u0E0A\u0E32\u0E22 \u05E9\u05E8\u05D4"},
    };
    // Entries that draw nothing, or only blanks: as good as empty. What the
    // box keeps of them: the blank letters (a Hangul filler, an empty
    // Braille cell) are drawn, the invisible characters go.
    const struct { const char *what; const char16_t *text; const char16_t *kept; } blanks[] = {
        {"combining grapheme joiner", u"\u034F", u""},
        {"emoji variation selector", u"\uFE0F", u""},
        {"Khmer inherent vowel", u"\u17B4", u""},
        {"Mongolian free variation selector", u"\u180B", u""},
        {"unassigned default-ignorable", u"\u2065", u""},
        {"ideographic variation selector", u"\U000E0100", u""},
        {"joiner after a space", u" \u200D", u" "},
        {"Hangul filler", u"\u3164", u"\u3164"},
        {"Hangul leading and vowel fillers", u"\u115F\u1160", u"\u115F\u1160"},
        {"halfwidth Hangul filler", u"\uFFA0", u"\uFFA0"},
        {"empty Braille cell", u"\u2800\u2800", u"\u2800\u2800"},
        {"fillers and selectors mixed", u"\u3164\uFE0F\u2800\u034F", u"\u3164\u2800"},
    };
    // clang-format on
    for (const auto &n : names) {
        // Every script row runs by paste, by accessibility set and by typing. The box keeps the
        // text unchanged, and Refer sends it unchanged.
        for (const auto &script : scripts) {
            for (const char *how : {"paste", "set", "type"}) {
                QTest::addRow("%s, %s: %s", n.box, how, script.what)
                    << QString::fromLatin1(n.box) << QString::fromLatin1(how) << QString::fromUtf16(script.text)
                    << QString::fromUtf16(script.text) << QString();
            }
        }
        // Blank rows run by paste only. The kept column is what the box holds afterwards, and
        // Refer refuses with the missing-name message.
        for (const auto &blank : blanks) {
            QTest::addRow("%s, paste: %s", n.box, blank.what)
                << QString::fromLatin1(n.box) << QStringLiteral("paste") << QString::fromUtf16(blank.text)
                << QString::fromUtf16(blank.kept) << nameMissing[n.nameIndex];
        }
    }
    // An address takes none of them: the blank ones count as spaces, the
    // invisible ones go where they stand.
    // clang-format off
    const struct { const char *what; const char16_t *text; const char *message; } addressBlanks[] = {
        {"combining grapheme joiner inside", u"kq\u034F@zx.kq", ""},
        {"emoji variation selector inside", u"kq@zx\uFE0F.kq", ""},
        {"zero-width joiner after a letter", u"kq\u200D@zx.kq", ""},
        {"ideographic variation selector inside", u"kq@zx.kq\U000E0100", ""},
        {"Mongolian free variation selector inside", u"k\u180Bq@zx.kq", ""},
        {"Hangul filler inside", u"kq\u3164@zx.kq", "Email Address Cannot Contain Space"},
        {"empty Braille cell inside", u"kq@zx\u2800.kq", "Email Address Cannot Contain Space"},
        {"only a Hangul filler", u"\u3164", "Please Enter Proper Email Address"},
        {"only invisible characters", u"\u034F\uFE0F\u2065", "Please Enter Proper Email Address"},
    };
    // clang-format on
    for (const char *email : {"txtEmail", "txtFriendEmail"}) {
        for (const auto &blank : addressBlanks) {
            const bool whole = QByteArray(blank.message) != "Please Enter Proper Email Address";
            QTest::addRow("%s, paste: %s", email, blank.what)
                << QString::fromLatin1(email) << QStringLiteral("paste") << QString::fromUtf16(blank.text)
                << (whole ? QStringLiteral("kq@zx.kq") : QString()) << QString::fromLatin1(blank.message);
        }
    }
    // Spaces of any kind inside an address are taken out with a message at the entry. At the ends
    // they go without one, and a zero-width space goes silently.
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
        // Typed rows cover the override and a no-break space inside, since each key brings one
        // character.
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
    // The focus is given and its news handled first, so the box is empty before the entry arrives.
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
    // The space message is the one message expected at the entry itself. Every other message is
    // expected only at Refer.
    const bool spaceRefused = message == QLatin1String("Email Address Cannot Contain Space");
    QCOMPARE(app.messages.shown.size(), spaceRefused ? 1 : 0);
    if (spaceRefused)
        QCOMPARE(app.messages.shown.first().text, message);
    // Cleared, so the counts after Refer see only Refer's own messages.
    app.messages.shown.clear();

    for (const char *other : boxNames)
        if (QLatin1String(other) != name)
            box(screen, QLatin1String(other))->setText(fillerFor(QLatin1String(other)));
    screen.cmdSubmit()->click();
    // Any message other than the space one means Refer refused. Exactly that message shows, and
    // nothing is opened.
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
    // A sentinel that stays as it is if whileOpen never ran. Comparing it to the empty string
    // proves both that the menu opened and that the box was empty while it was open.
    QString underTheMenu = QStringLiteral("(never opened)");
    // choose false closes the menu without its Paste.
    contextMenu(line, false, [&] { underTheMenu = line->text(); });
    QCOMPARE(underTheMenu, QString());
    QCOMPARE(line->text(), QString());
    QVERIFY(line->hasFocus());
    // Leaving for real still brings the prompt back.
    takeFocus(screen, screen.cmdClose(), Qt::TabFocusReason);
    settle();
    QCOMPARE(shown(line), promptOf(line->objectName()));
}

void TestReferralEntry::pathsNeverKeepThePrompt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");     // what the path brings
    // A null expected still runs every invariant check in the test below; only the exact
    // comparison is skipped.
    QTest::addColumn<QString>("expected"); // what the box then holds; null: whatever the invariants allow

    const char *const tenKilobytePaths[] = {
        "Ctrl+V", "Shift+Insert",        "context menu",      "middle button",
        "drop",   "input method commit", "accessibility set", "accessibility insert at 0",
    };
    for (const char *name : boxNames) {
        const bool address = isEmailBox(QLatin1String(name));
        // The length limit of an address box or of a name box, from TellAFriend.
        const int limit = address ? TellAFriend::emailMaxLength : TellAFriend::nameMaxLength;
        // Letters none of the prompts holds, as an address where it goes.
        auto entry = [address](int size) -> QString {
            const QString start = address ? QStringLiteral("kq@zx.") : QString();
            return start + QString(size - start.size(), u'k');
        };
        // Fifty units past the limit. The box is expected to keep the first limit units.
        const QString overflow = entry(limit + 50);
        QTest::addRow("%s, accessibility insert at 0 overflowing the limit", name)
            << QString::fromLatin1(name) << QStringLiteral("accessibility insert at 0") << overflow
            << overflow.left(limit);
        QTest::addRow("%s, accessibility insert at 0 of a few letters fewer than the limit", name)
            << QString::fromLatin1(name) << QStringLiteral("accessibility insert at 0") << entry(limit - 5)
            << entry(limit - 5);
        // Position 4 of a box showing its prompt. Any result is allowed as long as the invariants
        // hold.
        QTest::addRow("%s, accessibility insert inside the prompt overflowing the limit", name)
            << QString::fromLatin1(name) << QStringLiteral("accessibility insert at 4") << overflow << QString();
        // Delete, cut and copy of the first units as the prompt shows them. No text is brought in,
        // and the invariants alone decide.
        QTest::addRow("%s, accessibility delete of the prompt's start", name)
            << QString::fromLatin1(name) << QStringLiteral("accessibility delete 0 to 5") << QString() << QString();
        QTest::addRow("%s, accessibility cut of the prompt", name)
            << QString::fromLatin1(name) << QStringLiteral("accessibility cut 0 to 9") << QString() << QString();
        QTest::addRow("%s, accessibility copy of the prompt", name)
            << QString::fromLatin1(name) << QStringLiteral("accessibility copy 0 to 9") << QString() << QString();
        // 10240 units by each path, expected cut to the limit.
        const QString tenKilobytes = entry(10 * 1024);
        for (const char *path : tenKilobytePaths)
            QTest::addRow("%s, 10 KB by %s onto the prompt", name, path)
                << QString::fromLatin1(name) << QString::fromLatin1(path) << tenKilobytes << tenKilobytes.left(limit);
        // The limit cuts a pasted emoji in half and the box drops the half;
        // undo and redo must not bring it back.
        QTest::addRow("%s, undo and redo after the box dropped half an emoji", name)
            << QString::fromLatin1(name) << QStringLiteral("undo and redo") << entry(limit - 1) << QString();
        // An emoji between letters. The test deletes only its first unit, leaving half of it
        // behind.
        QTest::addRow("%s, accessibility delete of half an emoji", name)
            << QString::fromLatin1(name) << QStringLiteral("accessibility delete inside an emoji")
            << (address ? QStringLiteral(u"kq\U0001F600@zx.kq") : QStringLiteral(u"k\U0001F600q")) << QString();
    }
}

void TestReferralEntry::pathsNeverKeepThePrompt()
{
    // Whatever the path: no character of the prompt is ever in the box's
    // text, never half a character, and what Refer sends is what it shows.
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QVERIFY(TestApp::activate(&screen));
    QLineEdit *line = box(screen, name);
    QCOMPARE(shown(line), promptOf(name));
    // A known clipboard whose letters include prompt letters, so a path that pastes this old
    // content instead of the entry would trip holdsPromptLetters.
    QGuiApplication::clipboard()->setText(QStringLiteral("(the clipboard before)"));
    QString copied; // what an accessibility copy or cut handed over

    // Reads the range from the path's words: "accessibility delete 0 to 5" gives words[size - 3] =
    // "0" and the last word "5", so the range is (0, 5).
    const auto range = [&path] {
        const QStringList words = path.split(u' ');
        return std::pair<int, int>(words.at(words.size() - 3).toInt(), words.last().toInt());
    };
    if (path == QLatin1String("Ctrl+V") || path == QLatin1String("Shift+Insert")) {
        QGuiApplication::clipboard()->setText(text);
        takeFocus(screen, line);
        QTest::keyClick(line, path == QLatin1String("Ctrl+V") ? Qt::Key_V : Qt::Key_Insert,
                        path == QLatin1String("Ctrl+V") ? Qt::ControlModifier : Qt::ShiftModifier);
    } else if (path == QLatin1String("context menu")) {
        QGuiApplication::clipboard()->setText(text);
        QTest::mousePress(line, Qt::RightButton, {}, QPoint(4, 4));
        contextMenu(line, true);
        QTest::mouseRelease(line, Qt::RightButton, {}, QPoint(4, 4));
    } else if (path == QLatin1String("middle button")) {
        takeFocus(screen, line);
        line->insert(text);
    } else if (path == QLatin1String("drop")) {
        drop(line, text);
    } else if (path == QLatin1String("input method commit")) {
        commit(line, text);
    } else if (path == QLatin1String("accessibility set")) {
        editable(line)->replaceText(0, characterCount(line), text);
    } else if (path.startsWith(QLatin1String("accessibility insert at"))) {
        // The last word is the position: "accessibility insert at 4" gives 4.
        editable(line)->insertText(path.section(u' ', -1).toInt(), text);
    } else if (path.startsWith(QLatin1String("accessibility delete inside"))) {
        // The whole text is set first, then one unit is deleted at the emoji's index, which
        // removes its high surrogate only.
        editable(line)->replaceText(0, characterCount(line), text);
        const int emoji = int(text.indexOf(QStringLiteral(u"\U0001F600")));
        editable(line)->deleteText(emoji, emoji + 1); // AT-SPI counts in UTF-16 units here
    } else if (path.startsWith(QLatin1String("accessibility delete"))) {
        editable(line)->deleteText(range().first, range().second);
    } else if (path.startsWith(QLatin1String("accessibility cut"))
               || path.startsWith(QLatin1String("accessibility copy"))) {
        // What the desktop's accessibility bridge does for its cut and copy.
        const auto [from, to] = range();
        // Reads the span as the bridge would before any cut removes it. A copy hands over the same
        // span and leaves the box as it was.
        copied = QAccessible::queryAccessibleInterface(line)->textInterface()->text(from, to);
        if (path.startsWith(QLatin1String("accessibility cut")))
            editable(line)->deleteText(from, to);
    } else if (path == QLatin1String("undo and redo")) {
        takeFocus(screen, line);
        type(line, text);
        settle();
        // The box already holds limit - 1 units, so the emoji paste cannot fit whole.
        QGuiApplication::clipboard()->setText(QStringLiteral(u"\U0001F600"));
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(line->text(), text); // no room for the emoji whole
        // Ctrl+Z then Ctrl+Shift+Z: neither step may restore the dropped half.
        QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(!holdsHalfACharacter(line->text()), "undo brought half a character back");
        QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    settle();
    // Messages raised by the path itself, such as space warnings, are not counted against Refer.
    app.messages.shown.clear();

    const QString data = line->text();
    QVERIFY2(!holdsPromptLetters(data), qPrintable(u"the box holds its prompt's letters: " + data));
    QVERIFY2(!holdsPromptLetters(copied), qPrintable(u"the prompt was handed over: " + copied));
    QVERIFY2(!holdsHalfACharacter(data), "the box holds half a character");
    // Both lengths count UTF-16 units.
    QVERIFY(data.size() <= line->maxLength());
    if (!expected.isNull())
        QCOMPARE(data, expected);

    for (const char *other : boxNames)
        if (QLatin1String(other) != name)
            box(screen, QLatin1String(other))->setText(fillerFor(QLatin1String(other)));
    screen.cmdSubmit()->click();
    // Nothing opened means Refer refused. There must be exactly one message, and the box either
    // still shows its prompt or holds only what trimSpaces empties.
    if (app.opener.opened.isEmpty()) {
        // Refused: the box shows its prompt, or nothing to send.
        QCOMPARE(app.messages.shown.size(), 1);
        QVERIFY2(shown(line) == promptOf(name) || TellAFriend::trimSpaces(data).isEmpty(),
                 qPrintable(u"Refer refused " + shown(line) + u": " + app.messages.shown.first().text));
        return;
    }
    const auto fields = decodedQuery(app.opener.opened.first());
    const int index = int(std::find(std::begin(boxNames), std::end(boxNames), name) - std::begin(boxNames));
    // The value is compared with what the box shows, trimmed, so a box showing its prompt could
    // never pass here.
    QCOMPARE(fields.value(QLatin1String(fieldKeys[index])), TellAFriend::trimSpaces(shown(line)));
}

void TestReferralEntry::untouchedBoxReadsEmpty()
{
    // A screen reader finds each untouched box empty, named by its prompt.
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QVERIFY(TestApp::activate(&screen));
    for (const char *name : boxNames) {
        // Even while the prompt is drawn, the accessible value is empty with a count of 0, and the
        // prompt is the accessible name.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box(screen, QLatin1String(name)));
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Value), QString());
        QCOMPARE(iface->textInterface()->characterCount(), 0);
        QCOMPARE(iface->text(QAccessible::Name), promptOf(QLatin1String(name)));
    }
}

void TestReferralEntry::compositionLandsInOneBox()
{
    // The events an input method (ibus with its Hangul engine) sends when
    // the user clicks another box in the middle of composing: the box left
    // gets the composition committed as the focus goes, and the box taking
    // the focus gets the same commit once more, a moment later.
    TestApp app;
    ExitScreen &screen = app.forms->frmExitScreen();
    screen.show();
    QVERIFY(TestApp::activate(&screen));
    QLineEdit *name = box(screen, QStringLiteral("txtName"));
    QLineEdit *friendName = box(screen, QStringLiteral("txtFriendName"));
    // A preedit with no attributes, plus an optional commit, in one event.
    auto send = [](QLineEdit *line, const QString &preedit, const QString &commitString) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commitString);
        QCoreApplication::sendEvent(line, &event);
    };
    takeFocus(screen, name);
    settle();
    // Three preedits and one commit build the first syllable, U+D55C, then the preedit of the next
    // syllable, U+AE00.
    send(name, QStringLiteral(u"\u314E"), QString());
    send(name, QStringLiteral(u"\uD55C"), QString());
    send(name, QStringLiteral(u"\u3131"), QStringLiteral(u"\uD55C"));
    send(name, QStringLiteral(u"\uAE00"), QString());
    // The commit of U+AE00, with no preedit, sent to the box being left.
    send(name, QString(), QStringLiteral(u"\uAE00")); // committed as the focus goes
    QTest::mouseClick(friendName, Qt::LeftButton, {}, QPoint(4, 4));
    settle();
    // Under ibus the box taking the focus first gets an input method event
    // that brings nothing; the echo comes after it.
    send(friendName, QString(), QString());
    send(friendName, QString(), QStringLiteral(u"\uAE00")); // and once more, where the focus is now
    settle();
    // The name box holds both syllables once, and the friend's box takes nothing of the repeat.
    QCOMPARE(name->text(), QStringLiteral(u"\uD55C\uAE00"));
    QCOMPARE(friendName->text(), QString());

    // Composing in the new box works as ever, and so does a commit that
    // comes without a composition before it (a character picker's).
    send(friendName, QStringLiteral(u"\u3142"), QString());
    send(friendName, QString(), QStringLiteral(u"\uBC29"));
    send(friendName, QString(), QStringLiteral(u"\uAE00"));
    QCOMPARE(friendName->text(), QStringLiteral(u"\uBC29\uAE00"));
    // A commit right after a click with no composition left behind is kept.
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(4, 4));
    settle();
    // end(false) moves the cursor to the end without selecting, so the commit appends.
    name->end(false);
    send(name, QString(), QStringLiteral(u"\uAE00"));
    QCOMPARE(name->text(), QStringLiteral(u"\uD55C\uAE00\uAE00"));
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
    // The same seed replays the same choices of box, text and edit kind.
    QRandomGenerator random(seed);
    // Letters none of the prompts holds, so a prompt's remains would show;
    // and what users bring along: spaces of every kind, line ends, tabs,
    // bidi controls, zero-width characters, a letter beyond the BMP.
    const QStringList pieces = {
        QStringLiteral("x"),           QStringLiteral("z"),       QStringLiteral("q"),
        QStringLiteral("k"),           QStringLiteral("7"),       QStringLiteral("@"),
        QStringLiteral("."),           QStringLiteral("-"),       QStringLiteral("@b.c"),
        QStringLiteral("zq.kx"),       QStringLiteral(" "),       QStringLiteral(u"\u00A0"),
        QStringLiteral(u"\u3000"),     QStringLiteral("\t"),      QStringLiteral("\r\n"),
        QStringLiteral(u"\u202E"),     QStringLiteral(u"\u2066"), QStringLiteral(u"\u200B"),
        QStringLiteral(u"\u200D"),     QStringLiteral(u"\uFEFF"), QStringLiteral(u"\u00AD"),
        QStringLiteral(u"\U00020BB7"), QStringLiteral(u"\u00FC"), QStringLiteral(u"\U0001F600"),
        QStringLiteral(u"\u200C"),     QStringLiteral(u"\uFE0F"), QStringLiteral(u"\U000E0100"),
        QStringLiteral(u"\u3164"),
    };
    // Joins 1 to 5 randomly chosen pieces; bounded(1, 6) excludes the 6.
    auto randomText = [&] {
        QString text;
        const int n = random.bounded(1, 6);
        for (int i = 0; i < n; ++i)
            text += pieces.at(random.bounded(int(pieces.size())));
        return text;
    };
    // 40 sequences of 30 steps each: 1200 edits.
    const int sequences = 40;
    const int stepsPerSequence = 30;
    int sent = 0;
    for (int sequence = 0; sequence < sequences; ++sequence) {
        // A fresh app per sequence, so the boxes, messages and opened addresses start over.
        TestApp app;
        ExitScreen &screen = app.forms->frmExitScreen();
        screen.show();
        QVERIFY(TestApp::activate(&screen));
        QStringList steps;
        for (int step = 0; step < stepsPerSequence; ++step) {
            // bounded(4) gives 0 to 3, an index into boxNames.
            QLineEdit *line = box(screen, QLatin1String(boxNames[random.bounded(4)]));
            const QString text = randomText();
            // bounded(15) gives 0 to 14. Kind 11 has no case label and lands in default, a context
            // menu closed with nothing chosen.
            const int kind = random.bounded(15);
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
                // bounded(count + 1) allows any position from 0 up to and including the end.
                const int at = random.bounded(characterCount(line) + 1);
                did = QStringLiteral("accessibility insert at %1").arg(at);
                editable(line)->insertText(at, text);
                break;
            }
            case 9:
                did = QStringLiteral("focus in");
                takeFocus(screen, line, Qt::TabFocusReason);
                break;
            case 12:
            case 13:
                did = kind == 12 ? QStringLiteral("undo") : QStringLiteral("redo");
                takeFocus(screen, line);
                if (kind == 12)
                    QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
                else
                    QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case 14: {
                const int from = random.bounded(characterCount(line) + 1);
                // to is drawn from from up to the end, so from never exceeds to. When they are
                // equal, nothing is deleted.
                const int to = random.bounded(from, characterCount(line) + 1);
                did = QStringLiteral("accessibility delete %1 to %2").arg(from).arg(to);
                editable(line)->deleteText(from, to);
                break;
            }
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
            // Half the time the step's queued events are left for the next step, so edits also
            // arrive before focus news is handled.
            if (random.bounded(2))
                settle();
            // Logs the action, the box and the percent-encoded text, so controls and surrogates
            // print in a readable form.
            steps << QStringLiteral("%1 %2 %3")
                         .arg(did, line->objectName(), QString::fromLatin1(QUrl::toPercentEncoding(text)));
            // Each failure message starts with the seed, the sequence number and every step so
            // far, enough to replay the run.
            const QString replay = QStringLiteral("seed %1, sequence %2: ").arg(seed).arg(sequence) + steps.join(u"; ");

            // After every step, all four boxes are checked, not only the one just edited.
            for (const char *name : boxNames) {
                QLineEdit *b = box(screen, QLatin1String(name));
                const QString data = b->text(); // never the prompt, never a piece of it
                QVERIFY2(!hasUnseenOrControl(data, isEmailBox(QLatin1String(name))),
                         qPrintable(replay + u" -> " + name + u" holds "
                                    + QString::fromLatin1(QUrl::toPercentEncoding(data))));
                QVERIFY2(!holdsPromptLetters(data),
                         qPrintable(replay + u" -> " + name + u" holds its prompt's letters: " + data));
                // An address box holds no Separator_Space character at all, not even at its ends.
                if (isEmailBox(QLatin1String(name)))
                    QVERIFY2(std::none_of(data.cbegin(), data.cend(), isSpace),
                             qPrintable(replay + u" -> " + name + u" keeps a space: " + data));
            }

            // Refer now and then, with the message boxes answered at once.
            if (random.bounded(4) == 0) {
                settle();
                // Counted before the click, so a refused Refer, which opens nothing new, skips the
                // comparison.
                const qsizetype before = app.opener.opened.size();
                screen.cmdSubmit()->click();
                settle();
                if (app.opener.opened.size() > before) {
                    ++sent;
                    const auto fields = decodedQuery(app.opener.opened.last());
                    for (int i = 0; i < 4; ++i) {
                        QLineEdit *b = box(screen, QLatin1String(boxNames[i]));
                        const QString value = fields.value(QLatin1String(fieldKeys[i]));
                        // Each field equals its box's shown text after trimSpaces and never equals
                        // the box's prompt.
                        QVERIFY2(value == TellAFriend::trimSpaces(shown(b)) && value != promptOf(b->objectName()),
                                 qPrintable(replay + u" -> sent " + fieldKeys[i] + u"=" + value + u" while "
                                            + boxNames[i] + u" shows " + shown(b)));
                        QVERIFY2(!hasUnseenOrControl(value, isEmailBox(b->objectName())),
                                 qPrintable(replay + u" -> sent an unseen character"));
                    }
                }
            }
        }
    }
    qInfo("%d referrals sent", sent);
    // If no Refer succeeded in any sequence, the field comparisons never ran.
    QVERIFY(sent > 0); // the sequences reach a send, so the comparison ran
}

// The test's main function, with an application object. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestReferralEntry)
#include "tst_referralentry.moc"

/*
 * Checks a validator that turns pasted or typed multi-line text into one line: each run of
 * characters that show as blank becomes a single space, runs at either end are dropped, lone
 * surrogate halves are removed, and the caret stays with the text it was in. The data rows call
 * validate() directly, twice, to show that the result is stable. whatCountsAsBlank ties
 * showsAsBlank() to what oneLine() replaces. The last test goes through a real QLineEdit, so
 * setText, insert, an input-method commit and a length limit all pass through the validator, and a
 * rule passed to the constructor also shapes the result.
 */
#include "ui/controls/OneLineValidator.h"

#include <QLineEdit>
#include <QTest>

class TestOneLineValidator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reworksTextAndCaret_data();
    void reworksTextAndCaret();
    void whatCountsAsBlank_data();
    void whatCountsAsBlank();
    void lineEditKeepsOnlyWhatItShows();
};

void TestOneLineValidator::reworksTextAndCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedPos");

    // The entries a user copies with their line ends and tabs.
    QTest::newRow("line end inside") << QStringLiteral("Ann\nSmith") << 9 << QStringLiteral("Ann Smith") << 9;
    // The trailing run is dropped rather than turned into a space, so 15 characters become 14 and
    // the caret at the end moves from 15 to 14.
    QTest::newRow("line end after") << QStringLiteral("ann@example.de\n") << 15 << QStringLiteral("ann@example.de")
                                    << 14;
    QTest::newRow("tab inside") << QStringLiteral("Bob\tJones") << 9 << QStringLiteral("Bob Jones") << 9;
    // The leading line end goes, but the ordinary space after it is not blank and stays: 19
    // characters with the caret at 19 become 16 with the caret at 16.
    QTest::newRow("line ends around, a space kept")
        << QStringLiteral("\n bob@example.org\r\n") << 19 << QStringLiteral(" bob@example.org") << 16;
    // One space for a whole run, whatever it holds.
    QTest::newRow("blank line inside") << QStringLiteral("a\r\n\r\nb") << 6 << QStringLiteral("a b") << 3;
    // Only the tab counts as blank, so it alone turns into a space; the spaces around it are kept,
    // giving three spaces in a row.
    QTest::newRow("spaces next to a run stay") << QStringLiteral("a \t b") << 0 << QStringLiteral("a   b") << 0;
    // A text made only of blanks is one run touching both ends, so nothing is left and the caret
    // falls to 0.
    QTest::newRow("nothing but line ends") << QStringLiteral("\r\n\t") << 3 << QString() << 0;
    QTest::newRow("nothing to do") << QStringLiteral("Zoë  O'Neil ") << 4 << QStringLiteral("Zoë  O'Neil ") << 4;
    QTest::newRow("empty") << QString() << 0 << QString() << 0;
    // Each of these letters is two UTF-16 units, so the text is 5 units long and the caret after
    // the last letter stays at 5.
    QTest::newRow("letter beyond the BMP kept whole")
        << QStringLiteral(u"\U00020BB7\n\U00020BB7") << 5 << QStringLiteral(u"\U00020BB7 \U00020BB7") << 5;
    // The caret stays with the text it was in.
    QTest::newRow("caret before a run inside") << QStringLiteral("ab\n\ncd") << 2 << QStringLiteral("ab cd") << 2;
    QTest::newRow("caret within a run inside") << QStringLiteral("ab\n\ncd") << 3 << QStringLiteral("ab cd") << 3;
    // The run at 2 to 3 collapses to one space at index 2, so a caret after the run (4) lands just
    // after that space (3), the same place as a caret inside it.
    QTest::newRow("caret after a run inside") << QStringLiteral("ab\n\ncd") << 4 << QStringLiteral("ab cd") << 3;
    QTest::newRow("caret within the leading run") << QStringLiteral("\n\nab") << 1 << QStringLiteral("ab") << 0;
    // The leading line end goes, so a caret between "a" and "b" moves from 2 to 1.
    QTest::newRow("caret in the middle") << QStringLiteral("\nab\ncd\n") << 2 << QStringLiteral("ab cd") << 1;
    // Half a character goes, wherever a limit or an offset left it.
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    QTest::newRow("high half at the end") << QString(QStringLiteral("ab") + high) << 3 << QStringLiteral("ab") << 2;
    QTest::newRow("low half first") << QString(low + QStringLiteral("ab")) << 0 << QStringLiteral("ab") << 0;
    // Indices a=0, high=1, b=2, low=3, c=4: both lone halves lie before the caret at 4, so it
    // moves back by two to 2.
    QTest::newRow("halves apart") << QString(u"a" + QString(high) + u"b" + low + u"c") << 4 << QStringLiteral("abc")
                                  << 2;
    QTest::newRow("whole emoji kept") << QStringLiteral(u"a\U0001F600b") << 3 << QStringLiteral(u"a\U0001F600b") << 3;
    // Characters never drawn are the entry's business, not the line's.
    QTest::newRow("format characters stay")
        << QStringLiteral(u"a\u200Db\u202E") << 4 << QStringLiteral(u"a\u200Db\u202E") << 4;
}

void TestOneLineValidator::reworksTextAndCaret()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(QString, expected);
    QFETCH(int, expectedPos);

    OneLineValidator validator;
    // validate() always answers Acceptable for these inputs; it reworks text and pos in place
    // instead of rejecting them.
    QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
    QCOMPARE(text, expected);
    QCOMPARE(pos, expectedPos);
    // Reworked text is left as it is.
    QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
    QCOMPARE(text, expected);
    QCOMPARE(pos, expectedPos);
}

void TestOneLineValidator::whatCountsAsBlank_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("blank");

    // NUL, the control characters, the C1 next line, the line and paragraph separators and the
    // object replacement character all count as blank; the space and the no-break space already
    // draw as a space and are kept.
    QTest::newRow("NUL") << QString(QChar(0x0000)) << true;
    QTest::newRow("TAB") << QStringLiteral("\t") << true;
    QTest::newRow("LF") << QStringLiteral("\n") << true;
    QTest::newRow("vertical tab") << QStringLiteral("\v") << true;
    QTest::newRow("form feed") << QStringLiteral("\f") << true;
    QTest::newRow("CR") << QStringLiteral("\r") << true;
    QTest::newRow("escape") << QStringLiteral("\x1b") << true;
    QTest::newRow("DEL") << QString(QChar(0x007F)) << true;
    QTest::newRow("next line (C1)") << QString(QChar(0x0085)) << true;
    QTest::newRow("line separator") << QString(QChar(0x2028)) << true;
    QTest::newRow("paragraph separator") << QString(QChar(0x2029)) << true;
    QTest::newRow("object replacement") << QString(QChar(0xFFFC)) << true;
    QTest::newRow("space") << QStringLiteral(" ") << false;
    QTest::newRow("no-break space") << QString(QChar(0x00A0)) << false;
    QTest::newRow("letter") << QStringLiteral("a") << false;
}

void TestOneLineValidator::whatCountsAsBlank()
{
    QFETCH(QString, character);
    QFETCH(bool, blank);
    // The same character is checked alone and in context, so showsAsBlank() and oneLine() cannot
    // disagree about it.
    QCOMPARE(OneLineValidator::showsAsBlank(character.at(0)), blank);
    int pos = 3;
    const QString text = u"ab" + character + u"cd";
    // The character sits at index 2 of "ab?cd", so a blank one becomes the single space in "ab cd"
    // and a visible one leaves the text unchanged; pos is passed because oneLine() takes the caret
    // by reference.
    QCOMPARE(OneLineValidator::oneLine(text, pos), blank ? QStringLiteral("ab cd") : text);
}

void TestOneLineValidator::lineEditKeepsOnlyWhatItShows()
{
    // Every way text enters the box: setText, insert (what pasting and
    // dropping do) and an input method's commit.
    QLineEdit line;
    // The validator has no extra rule and belongs to the line edit, which deletes it along with
    // itself.
    line.setValidator(new OneLineValidator(nullptr, &line));
    line.setText(QStringLiteral("Ann\r\nSmith\n"));
    QCOMPARE(line.text(), QStringLiteral("Ann Smith"));

    line.setCursorPosition(3);
    // Inserted at 3, "Ann" + tab, dash, tab + " Smith": each tab becomes a space and the existing
    // space stays, giving two spaces after the dash and the caret at 3 + 3 = 6.
    line.insert(QStringLiteral("\t-\t")); // the space after it stays
    QCOMPARE(line.text(), QStringLiteral("Ann -  Smith"));
    QCOMPARE(line.cursorPosition(), 6);

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\nJr\n"));
    // The commit goes in at the end, so its leading line end becomes the space before "Jr" and its
    // trailing one is dropped.
    line.setCursorPosition(line.text().size());
    QCoreApplication::sendEvent(&line, &commit);
    QCOMPARE(line.text(), QStringLiteral("Ann -  Smith Jr"));

    // A length limit that leaves room for half an emoji keeps none of it.
    line.setMaxLength(int(line.text().size()) + 1);
    // The text is 15 units and the limit 16, but the emoji needs two, so only its high half would
    // fit, and the validator removes that half.
    line.insert(QStringLiteral(u"\U0001F600"));
    QCOMPARE(line.text(), QStringLiteral("Ann -  Smith Jr"));

    // A rule given has the last word.
    QLineEdit ruled;
    ruled.setValidator(new OneLineValidator(
        [](const QString &text, int &pos) {
            // The rule sets the caret and returns the text in upper case; either way the line ends
            // have already become a space in "ANN LEE".
            pos = 0;
            return text.toUpper();
        },
        &ruled));
    ruled.setText(QStringLiteral("ann\nlee"));
    QCOMPARE(ruled.text(), QStringLiteral("ANN LEE"));
}

QTEST_MAIN(TestOneLineValidator)
#include "tst_onelinevalidator.moc"

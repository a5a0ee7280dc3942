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
    void whatIsUnseen_data();
    void whatIsUnseen();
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
    QTest::newRow("line end after") << QStringLiteral("ann@example.de\n") << 15 << QStringLiteral("ann@example.de")
                                    << 14;
    QTest::newRow("tab inside") << QStringLiteral("Bob\tJones") << 9 << QStringLiteral("Bob Jones") << 9;
    QTest::newRow("line ends around, a space kept")
        << QStringLiteral("\n bob@example.org\r\n") << 19 << QStringLiteral(" bob@example.org") << 16;
    // One space for a whole run, whatever it holds.
    QTest::newRow("blank line inside") << QStringLiteral("a\r\n\r\nb") << 6 << QStringLiteral("a b") << 3;
    QTest::newRow("spaces next to a run stay") << QStringLiteral("a \t b") << 0 << QStringLiteral("a   b") << 0;
    QTest::newRow("nothing but line ends") << QStringLiteral("\r\n\t") << 3 << QString() << 0;
    QTest::newRow("nothing to do") << QStringLiteral("Zoë  O'Neil ") << 4 << QStringLiteral("Zoë  O'Neil ") << 4;
    QTest::newRow("empty") << QString() << 0 << QString() << 0;
    QTest::newRow("letter beyond the BMP kept whole")
        << QStringLiteral(u"\U00020BB7\n\U00020BB7") << 5 << QStringLiteral(u"\U00020BB7 \U00020BB7") << 5;
    // The caret stays with the text it was in.
    QTest::newRow("caret before a run inside") << QStringLiteral("ab\n\ncd") << 2 << QStringLiteral("ab cd") << 2;
    QTest::newRow("caret within a run inside") << QStringLiteral("ab\n\ncd") << 3 << QStringLiteral("ab cd") << 3;
    QTest::newRow("caret after a run inside") << QStringLiteral("ab\n\ncd") << 4 << QStringLiteral("ab cd") << 3;
    QTest::newRow("caret within the leading run") << QStringLiteral("\n\nab") << 1 << QStringLiteral("ab") << 0;
    QTest::newRow("caret in the middle") << QStringLiteral("\nab\ncd\n") << 2 << QStringLiteral("ab cd") << 1;
    // Characters never drawn go without a trace, wherever they stand.
    QTest::newRow("bidi override first") << QStringLiteral(u"\u202Egro.elpmaxe@nna") << 16
                                         << QStringLiteral("gro.elpmaxe@nna") << 15;
    QTest::newRow("isolates and marks") << QStringLiteral(u"\u2067Ann\u2069\u200E Smith\u200F") << 5
                                        << QStringLiteral("Ann Smith") << 3;
    QTest::newRow("zero-width space and byte-order mark inside")
        << QStringLiteral(u"ann\u200B@exa\uFEFFmple.org") << 17 << QStringLiteral("ann@example.org") << 15;
    QTest::newRow("only format characters") << QStringLiteral(u"\u200B\u200E\u2060") << 2 << QString() << 0;
    QTest::newRow("tag characters beyond the BMP")
        << QStringLiteral(u"a\U000E0041\U000E007Fb") << 6 << QStringLiteral("ab") << 2;
    QTest::newRow("caret on a format character") << QStringLiteral(u"ab\u200Bcd") << 2 << QStringLiteral("abcd") << 2;
    // A format character between two line ends joins their runs.
    QTest::newRow("format character inside a run")
        << QStringLiteral(u"a\n\u200D\nb") << 5 << QStringLiteral("a b") << 3;
}

void TestOneLineValidator::reworksTextAndCaret()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(QString, expected);
    QFETCH(int, expectedPos);

    OneLineValidator validator;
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
    QCOMPARE(OneLineValidator::showsAsBlank(character.at(0)), blank);
    int pos = 3;
    const QString text = u"ab" + character + u"cd";
    QCOMPARE(OneLineValidator::oneLine(text, pos), blank ? QStringLiteral("ab cd") : text);
}

void TestOneLineValidator::whatIsUnseen_data()
{
    QTest::addColumn<uint>("character");
    QTest::addColumn<bool>("unseen");

    QTest::newRow("left-to-right mark") << 0x200Eu << true;
    QTest::newRow("right-to-left override") << 0x202Eu << true;
    QTest::newRow("first strong isolate") << 0x2068u << true;
    QTest::newRow("Arabic letter mark") << 0x061Cu << true;
    QTest::newRow("zero-width space") << 0x200Bu << true;
    // Joiners too: in an address or between Latin letters they only hide a
    // difference; in a Persian word the box shows the letters joined.
    QTest::newRow("zero-width non-joiner") << 0x200Cu << true;
    QTest::newRow("zero-width joiner") << 0x200Du << true;
    QTest::newRow("word joiner") << 0x2060u << true;
    QTest::newRow("byte-order mark") << 0xFEFFu << true;
    QTest::newRow("soft hyphen") << 0x00ADu << true;
    QTest::newRow("language tag") << 0xE0001u << true;
    QTest::newRow("space") << 0x20u << false;
    QTest::newRow("no-break space") << 0xA0u << false;
    QTest::newRow("ideographic space") << 0x3000u << false;
    QTest::newRow("combining acute accent") << 0x0301u << false;
    QTest::newRow("Hebrew letter") << 0x05D0u << false;
    QTest::newRow("line feed (a control, not unseen)") << 0x0Au << false;
}

void TestOneLineValidator::whatIsUnseen()
{
    QFETCH(uint, character);
    QFETCH(bool, unseen);
    QCOMPARE(OneLineValidator::unseen(char32_t(character)), unseen);
    const char32_t ch = character;
    const QString text = u"ab" + QString::fromUcs4(&ch, 1) + u"cd";
    int pos = int(text.size());
    const QString kept = OneLineValidator::oneLine(text, pos);
    if (unseen)
        QCOMPARE(kept, QStringLiteral("abcd"));
    else
        QVERIFY(kept.size() == text.size());
    QCOMPARE(pos, int(kept.size()));
}

void TestOneLineValidator::lineEditKeepsOnlyWhatItShows()
{
    // Every way text enters the box: setText, insert (what pasting and
    // dropping do) and an input method's commit.
    QLineEdit line;
    line.setValidator(new OneLineValidator(&line));
    line.setText(QStringLiteral("Ann\r\nSmith\n"));
    QCOMPARE(line.text(), QStringLiteral("Ann Smith"));

    line.setCursorPosition(3);
    line.insert(QStringLiteral("\t-\t")); // the space after it stays
    QCOMPARE(line.text(), QStringLiteral("Ann -  Smith"));
    QCOMPARE(line.cursorPosition(), 6);

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\nJr\n"));
    line.setCursorPosition(line.text().size());
    QCoreApplication::sendEvent(&line, &commit);
    QCOMPARE(line.text(), QStringLiteral("Ann -  Smith Jr"));

    line.insert(QStringLiteral(u"\u202E\u200B"));
    QCOMPARE(line.text(), QStringLiteral("Ann -  Smith Jr"));
}

QTEST_MAIN(TestOneLineValidator)
#include "tst_onelinevalidator.moc"

/*
 * Checks ReferralText's filters for a refer-a-friend entry. nameText and addressText return the
 * text with invisible characters removed and take the cursor position by reference, moving it back
 * by the characters removed before it; positions count UTF-16 units. In names, joiners, selectors
 * and tags stay after a character they bind to and go when alone, leading, or after a space or a
 * removed character; addresses drop them even after a letter. looksBlank and isDefaultIgnorable
 * classify text and single code points.
 */
#include "web/ReferralText.h"

#include <QTest>

// What a refer-a-friend entry keeps of the characters it is given, judged
// by Unicode's properties and by the characters around them.
class TestReferralText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nameKeeps_data();
    void nameKeeps();
    void addressKeeps_data();
    void addressKeeps();
    void whatLooksBlank_data();
    void whatLooksBlank();
    void defaultIgnorableIsUnicodes();
};

void TestReferralText::nameKeeps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("keptPos");

    // clang-format off
    QTest::newRow("bidi override first") << QStringLiteral(u"\u202Ehtims nna") << 10 << QStringLiteral("htims nna") << 9;
    // Cursor 5 sits after the opening isolate, "Ann" and the closing isolate; the two isolates
    // before it go, so it moves to 3.
    QTest::newRow("isolates and marks") << QStringLiteral(u"\u2067Ann\u2069\u200E Smith\u200F") << 5 << QStringLiteral("Ann Smith") << 3;
    QTest::newRow("zero-width space and byte-order mark") << QStringLiteral(u"An\u200Bn\uFEFF") << 5 << QStringLiteral("Ann") << 3;
    // Each emoji is a surrogate pair, so two emoji and a joiner make 5 units and the cursor stays
    // at 5.
    QTest::newRow("joiner inside an emoji family") << QStringLiteral(u"\U0001F468\u200D\U0001F469") << 5 << QStringLiteral(u"\U0001F468\u200D\U0001F469") << 5;
    QTest::newRow("non-joiner after a Persian letter") << QStringLiteral(u"\u0646\u200C\u0632") << 3 << QStringLiteral(u"\u0646\u200C\u0632") << 3;
    QTest::newRow("joiner in a Devanagari conjunct") << QStringLiteral(u"\u0915\u094D\u200D\u0937") << 4 << QStringLiteral(u"\u0915\u094D\u200D\u0937") << 4;
    QTest::newRow("ideographic variation sequence") << QStringLiteral(u"\u845B\U000E0100") << 3 << QStringLiteral(u"\u845B\U000E0100") << 3;
    QTest::newRow("flag tag sequence") << QStringLiteral(u"\U0001F3F4\U000E0067\U000E0062\U000E007F") << 8 << QStringLiteral(u"\U0001F3F4\U000E0067\U000E0062\U000E007F") << 8;
    QTest::newRow("joiner alone") << QStringLiteral(u"\u200D") << 1 << QString() << 0;
    QTest::newRow("joiner leading") << QStringLiteral(u"\u200DAnn") << 1 << QStringLiteral("Ann") << 0;
    QTest::newRow("joiner after a space") << QStringLiteral(u"Ann \u200DLee") << 5 << QStringLiteral("Ann Lee") << 4;
    // The selector follows "n" only once the zero-width space is gone, and it is removed as well;
    // the cursor drops from 5 to 3.
    QTest::newRow("selector after a removed space") << QStringLiteral(u"Ann\u200B\uFE0F") << 5 << QStringLiteral("Ann") << 3;
    QTest::newRow("grapheme joiner alone") << QStringLiteral(u"\u034F") << 1 << QString() << 0;
    QTest::newRow("tags alone") << QStringLiteral(u"\U000E0067\U000E007F") << 4 << QString() << 0;
    // Though isDefaultIgnorable accepts this character, nameText keeps it.
    QTest::newRow("Hangul filler stays: it is drawn") << QStringLiteral(u"\u3164") << 1 << QStringLiteral(u"\u3164") << 1;
    // A lone high surrogate is dropped, moving the cursor from 4 to 3.
    QTest::newRow("half an emoji") << QString(QStringLiteral(u"Ann") + QChar(0xD83D)) << 4 << QStringLiteral("Ann") << 3;
    // clang-format on
}

void TestReferralText::nameKeeps()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(QString, kept);
    QFETCH(int, keptPos);
    QCOMPARE(ReferralText::nameText(text, pos), kept);
    QCOMPARE(pos, keptPos);
    // Kept text is kept as it is.
    QCOMPARE(ReferralText::nameText(kept, pos), kept);
}

void TestReferralText::addressKeeps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");

    // clang-format off
    QTest::newRow("bidi override") << QStringLiteral(u"\u202Egro.elpmaxe@nna") << QStringLiteral("gro.elpmaxe@nna");
    QTest::newRow("grapheme joiner after a letter") << QStringLiteral(u"ann\u034F@example.org") << QStringLiteral("ann@example.org");
    QTest::newRow("joiner after a letter") << QStringLiteral(u"ann\u200D@example.org") << QStringLiteral("ann@example.org");
    QTest::newRow("variation selectors") << QStringLiteral(u"ann@exa\uFE0Fmple.org\U000E0100") << QStringLiteral("ann@example.org");
    // addressText keeps these so that looksBlank, which counts them as blank, can refuse the
    // entry.
    QTest::newRow("blank letters stay, to be refused as spaces") << QStringLiteral(u"ann\u3164@exa\u2800mple.org") << QStringLiteral(u"ann\u3164@exa\u2800mple.org");
    // clang-format on
}

void TestReferralText::addressKeeps()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    // With the cursor at the end, it must land at the end of the kept text, so every removed
    // character counts.
    int pos = int(text.size());
    QCOMPARE(ReferralText::addressText(text, pos), kept);
    QCOMPARE(pos, int(kept.size()));
}

void TestReferralText::whatLooksBlank_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");

    // clang-format off
    QTest::newRow("empty") << QString() << true;
    // Blank means nothing but white space, ignorable characters, fillers or an empty Braille cell;
    // one drawn character anywhere makes the text not blank.
    QTest::newRow("spaces of every kind") << QStringLiteral(u" \u00A0\u3000\u2003") << true;
    QTest::newRow("grapheme joiner") << QStringLiteral(u"\u034F") << true;
    QTest::newRow("variation selectors") << QStringLiteral(u"\uFE0F\u180B\U000E0100") << true;
    QTest::newRow("Khmer inherent vowel") << QStringLiteral(u"\u17B4") << true;
    QTest::newRow("unassigned default-ignorable") << QStringLiteral(u"\u2065") << true;
    QTest::newRow("Hangul fillers") << QStringLiteral(u"\u3164\u115F\u1160\uFFA0") << true;
    QTest::newRow("empty Braille cell") << QStringLiteral(u"\u2800") << true;
    QTest::newRow("a Braille cell with a dot") << QStringLiteral(u"\u2801") << false;
    QTest::newRow("a letter among blanks") << QStringLiteral(u"\u3164a\u2800") << false;
    QTest::newRow("Arabic number sign (a format character meant to be seen)") << QStringLiteral(u"\u0600") << false;
    // clang-format on
}

void TestReferralText::whatLooksBlank()
{
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QCOMPARE(ReferralText::looksBlank(text), blank);
}

void TestReferralText::defaultIgnorableIsUnicodes()
{
    // Every format character but those meant to be seen, the variation
    // selectors and Unicode's other default-ignorable code points; never a
    // white-space character, a letter of a script or a combining accent.
    for (char32_t ch : {0x00ADu, 0x034Fu, 0x061Cu, 0x115Fu, 0x1160u,  0x17B4u,  0x17B5u,  0x180Bu,  0x180Eu,
                        0x200Bu, 0x200Cu, 0x200Du, 0x200Eu, 0x202Eu,  0x2060u,  0x2065u,  0x2066u,  0x3164u,
                        0xFE00u, 0xFE0Fu, 0xFEFFu, 0xFFA0u, 0xE0001u, 0xE0020u, 0xE0100u, 0xE01EFu, 0xE0FFFu})
        QVERIFY2(ReferralText::isDefaultIgnorable(ch), qPrintable(QString::number(ch, 16)));
    // None of these may count as ignorable; each failure prints its code point in hex.
    for (char32_t ch : {0x20u, 0x41u, 0xA0u, 0x0301u, 0x0600u, 0x06DDu, 0x110BDu, 0x1680u, 0x2028u, 0x3000u, 0xFFF9u,
                        0x13430u, 0x2800u, 0xAC00u})
        QVERIFY2(!ReferralText::isDefaultIgnorable(ch), qPrintable(QString::number(ch, 16)));
}

QTEST_MAIN(TestReferralText)
#include "tst_referraltext.moc"

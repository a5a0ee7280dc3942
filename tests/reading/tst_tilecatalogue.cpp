// UTF-8: row 32 holds a u-umlaut.
#include "reading/TileCatalogue.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The texts of a row, with the field each came from, for messages.
QList<std::pair<const char *, QString>> texts(const TileRecord &row)
{
    // Pairs each of the four text fields with a label, so one loop can check them all and where()
    // can say which field failed.
    return {{"name", row.TileName},
            {"English name", row.TileEnglishName},
            {"Chinese character", row.TileChineseCharacter},
            {"description", row.TileDescription}};
}

// Builds a failure message as number, label and quoted UTF-8 text: row 24's name gives 24 name: "3
// Circle ", where the quotes make the trailing blank show.
QByteArray where(int number, const char *field, const QString &text)
{
    return QByteArray::number(number) + ' ' + field + ": \"" + text.toUtf8() + '"';
}

} // namespace

class TestTileCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sampleRows_data();
    void sampleRows();
    void everyRowIsNumberedAndFilled();
    void namesAreDistinct();
    void textsHoldNoStrayWhitespace();
    void trailingBlanksOnlyWhereTheCatalogueHasThem();
    void groupsFollowTheirOrder();
    void honourTilesShareNameAndEnglishName();
    void rowsOutsideTheTableAreEmpty_data();
    void rowsOutsideTheTableAreEmpty();
};

// A few rows as the table gives them, chosen where a slip would show: the
// ends of the table, the trailing blanks, the one letter outside ASCII, the
// apostrophes, and rows whose texts look like typing errors but are kept.
void TestTileCatalogue::sampleRows_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("englishName");
    QTest::addColumn<QString>("chineseCharacter");
    QTest::addColumn<QString>("description");

    QTest::newRow("01 first row")
        << 1 << u"4 Bamboo"_s << u"Carp"_s << u"Li"_s
        << u"This tile signifies a long life and happiness. Recovery from sickness is also signified. Peace is on the cards and you will be able to overcome all problems."_s;
    QTest::newRow("05 apostrophe in the character")
        << 5 << u"1 Bamboo"_s << u"Peacock"_s << u"K'ung"_s
        << u"This tile represents a peacock, a symbol of beauty. This tile indicates success and a probable change in the direction you are going in."_s;
    QTest::newRow("07 description ends in a blank")
        << 7 << u"7 Bamboo"_s << u"Tortoise"_s << u"Kuei"_s
        << u"The result will be achieved through patience. This tile also means 'knowledge'. "_s;
    QTest::newRow("23 character ends in a blank")
        << 23 << u"1 Circle"_s << u"Pearl"_s << u"Chu "_s
        << u"This tile stands for luxury and a love for the better things in life."_s;
    QTest::newRow("24 name ends in a blank")
        << 24 << u"3 Circle "_s << u"Phoenix"_s << u"Feng"_s
        << u"This tile signifies happiness and prosperity. Something good may happen soon."_s;
    QTest::newRow("26 'mea' kept as it is")
        << 26 << u"8 Circle"_s << u"Tiger"_s << u"Hu"_s
        << u"This tile represents aggression. This may also mea something to do with officers and bureaucrats."_s;
    QTest::newRow("31 no blank after Chu")
        << 31 << u"Flowers Bamboo"_s << u"Flowers Bamboo"_s << u"Chu"_s
        << u"This is indicative of activities related to writing and scholarly interests."_s;
    // The u-umlaut is spelt as an escape, so this expected text does not depend on how the source
    // file is read.
    QTest::newRow("32 u-umlaut")
        << 32 << u"Flowers Chrysanthemum"_s << u"Flowers Chrysanthemum"_s << u"Ch\u00FC"_s
        << u"This indicates a time of leisure and social activities. This is the time to take it cool and have fun."_s;
    QTest::newRow("42 last row") << 42 << u"Wind West"_s << u"Wind West"_s << u"Hsi"_s
                                 << u"This may represent obstacles in life, business or relationships."_s;
}

void TestTileCatalogue::sampleRows()
{
    QFETCH(int, number);
    const TileRecord row = TileCatalogue::row(number);
    // Each row carries its own number, equal to the one asked for.
    QCOMPARE(row.TileNumber, number);
    QTEST(row.TileName, "name");
    QTEST(row.TileEnglishName, "englishName");
    QTEST(row.TileChineseCharacter, "chineseCharacter");
    QTEST(row.TileDescription, "description");
}

void TestTileCatalogue::everyRowIsNumberedAndFilled()
{
    // Rows run from 1 to Count; groupsFollowTheirOrder pins Count at 42.
    for (int n = 1; n <= TileCatalogue::Count; ++n) {
        const TileRecord row = TileCatalogue::row(n);
        QCOMPARE(row.TileNumber, n);
        for (const auto &[field, text] : texts(row))
            QVERIFY2(!text.trimmed().isEmpty(), where(n, field, text));
        // A description is whole sentences: one cut short loses its full stop.
        QVERIFY2(row.TileDescription.trimmed().endsWith(u'.'), where(n, "description", row.TileDescription));
        // at(0) is reached only after the loop above has shown the description is not blank; a
        // leading blank fails here as well, since it is not upper case.
        QVERIFY2(row.TileDescription.at(0).isUpper(), where(n, "description", row.TileDescription));
    }
}

void TestTileCatalogue::namesAreDistinct()
{
    // A set keeps one copy of each text, so every set reaching Count means no two rows share a
    // name, English name or description.
    QSet<QString> names, englishNames, descriptions;
    for (int n = 1; n <= TileCatalogue::Count; ++n) {
        const TileRecord row = TileCatalogue::row(n);
        names.insert(row.TileName);
        englishNames.insert(row.TileEnglishName);
        descriptions.insert(row.TileDescription);
    }
    QCOMPARE(names.size(), TileCatalogue::Count);
    QCOMPARE(englishNames.size(), TileCatalogue::Count);
    QCOMPARE(descriptions.size(), TileCatalogue::Count);
}

// Single spaces between words, no leading blank, no tab or line break, and
// only the plain ASCII apostrophe, never a typographic quote.
void TestTileCatalogue::textsHoldNoStrayWhitespace()
{
    // A single trailing blank passes this pattern; trailingBlanksOnlyWhereTheCatalogueHasThem
    // decides which rows may hold one.
    static const QRegularExpression stray(u"^\\s|\\s\\s|[\\t\\r\\n\\x{00A0}\\x{2018}\\x{2019}\\x{201C}\\x{201D}]"_s);
    for (int n = 1; n <= TileCatalogue::Count; ++n) {
        for (const auto &[field, text] : texts(TileCatalogue::row(n)))
            QVERIFY2(!stray.match(text).hasMatch(), where(n, field, text));
    }
}

void TestTileCatalogue::trailingBlanksOnlyWhereTheCatalogueHasThem()
{
    // The rows whose description ends in a blank; each check below is an equality, so a missing
    // blank fails as surely as an extra one.
    const QSet<int> descriptionsEndInBlank = {7, 20, 33, 35, 36};
    for (int n = 1; n <= TileCatalogue::Count; ++n) {
        const TileRecord row = TileCatalogue::row(n);
        // Only row 24's name and row 23's Chinese character end in a blank, and no English name
        // does.
        QVERIFY2(row.TileName.endsWith(u' ') == (n == 24), where(n, "name", row.TileName));
        QVERIFY2(!row.TileEnglishName.endsWith(u' '), where(n, "English name", row.TileEnglishName));
        QVERIFY2(row.TileChineseCharacter.endsWith(u' ') == (n == 23),
                 where(n, "Chinese character", row.TileChineseCharacter));
        QVERIFY2(row.TileDescription.endsWith(u' ') == descriptionsEndInBlank.contains(n),
                 where(n, "description", row.TileDescription));
    }
}

// Rows 1-9 bamboo, 10-18 character, 19-27 circle, 28-30 dragon, 31-34
// flower, 35-38 season, 39-42 wind: the group shows in the name alone.
void TestTileCatalogue::groupsFollowTheirOrder()
{
    // Each group gives its last row and the text every name in it must hold; the marks for
    // flowers, seasons and winds end in a blank.
    const struct
    {
        int last;
        QString mark;
    } groups[] = {{9, u"Bamboo"_s},    {18, u"Wan (Character)"_s}, {27, u"Circle"_s}, {30, u"Dragon"_s},
                  {34, u"Flowers "_s}, {38, u"Seasons "_s},        {42, u"Wind "_s}};
    // n carries on from one group to the next, so each group starts one past the last row of the
    // group before.
    int n = 1;
    for (const auto &group : groups) {
        for (; n <= group.last; ++n)
            QVERIFY2(TileCatalogue::row(n).TileName.contains(group.mark),
                     where(n, "name", TileCatalogue::row(n).TileName));
    }
    // After the wind group n is 43, so this holds only if the groups cover exactly Count rows.
    QCOMPARE(n - 1, TileCatalogue::Count);
}

void TestTileCatalogue::honourTilesShareNameAndEnglishName()
{
    for (int n = 1; n <= TileCatalogue::Count; ++n) {
        const TileRecord row = TileCatalogue::row(n);
        // From row 28 on, name and English name are the same text; before it they differ in every
        // row.
        QCOMPARE(row.TileName == row.TileEnglishName, n >= 28);
    }
}

void TestTileCatalogue::rowsOutsideTheTableAreEmpty_data()
{
    QTest::addColumn<int>("number");
    // Zero, one past the end and a negative number all give an empty record numbered 0.
    QTest::newRow("zero") << 0;
    QTest::newRow("forty-three") << 43;
    QTest::newRow("negative") << -1;
}

void TestTileCatalogue::rowsOutsideTheTableAreEmpty()
{
    QFETCH(int, number);
    // row() takes any int; outside the table it returns an empty record rather than failing.
    const TileRecord row = TileCatalogue::row(number);
    QCOMPARE(row.TileNumber, 0);
    QVERIFY(row.TileName.isEmpty() && row.TileEnglishName.isEmpty());
    QVERIFY(row.TileChineseCharacter.isEmpty() && row.TileDescription.isEmpty());
}

QTEST_APPLESS_MAIN(TestTileCatalogue)
#include "tst_tilecatalogue.moc"

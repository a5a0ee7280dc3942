// UTF-8: row 32 holds a u-umlaut.
#include "reading/TileCatalogue.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class TestTileCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRowHoldsItsTexts_data();
    void everyRowHoldsItsTexts();
    void textsThatLookLikeTypos();
    void namesAreDistinct();
    void honourTilesShareNameAndEnglishName();
    void rowsOutsideTheTableAreEmpty_data();
    void rowsOutsideTheTableAreEmpty();
};

void TestTileCatalogue::everyRowHoldsItsTexts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("englishName");
    QTest::addColumn<QString>("chineseCharacter");
    QTest::addColumn<QString>("description");

    QTest::newRow("01 bamboo-carp") << 1 << u"4 Bamboo"_s << u"Carp"_s
        << u"Li"_s
        << u"This tile signifies a long life and happiness. Recovery from sickness is also signified. Peace is on the cards and you will be able to overcome all problems."_s;
    QTest::newRow("02 bamboo-duck") << 2 << u"2 Bamboo"_s << u"Duck"_s
        << u"Ya"_s
        << u"This tile signifies a long relationship / partnership. This can be a business or a romantic relationship."_s;
    QTest::newRow("03 bamboo-fungus") << 3 << u"8 Bamboo"_s << u"Mushroom"_s
        << u"Chun"_s
        << u"An unexpected event may occur which may leave a lasting impression on you."_s;
    QTest::newRow("04 bamboo-lotus") << 4 << u"5 Bamboo"_s << u"Lotus"_s
        << u"Lien"_s
        << u"This tile signifies a new life. It also signifies coming back to life after facing a lot of difficulties."_s;
    QTest::newRow("05 bamboo-peacock") << 5 << u"1 Bamboo"_s << u"Peacock"_s
        << u"K'ung"_s
        << u"This tile represents a peacock, a symbol of beauty. This tile indicates success and a probable change in the direction you are going in."_s;
    QTest::newRow("06 bamboo-toad") << 6 << u"3 Bamboo"_s << u"Toad"_s
        << u"Min"_s
        << u"This tile deals with healing and recovery from an illness. This may also mean being too ambitious."_s;
    QTest::newRow("07 bamboo-tortoise") << 7 << u"7 Bamboo"_s << u"Tortoise"_s
        << u"Kuei"_s
        << u"The result will be achieved through patience. This tile also means 'knowledge'. "_s;
    QTest::newRow("08 bamboo-water") << 8 << u"6 Bamboo"_s << u"Water"_s
        << u"Shui"_s
        << u"This tile indicates communication of some form and short travels."_s;
    QTest::newRow("09 bamboo-willow") << 9 << u"9 Bamboo"_s << u"Willow"_s
        << u"Liu"_s
        << u"You need to be open to ideas and diplomatic in your ways. That is the only way you shall be able to flourish in life."_s;
    QTest::newRow("10 character-earth") << 10 << u"3 Wan (Character)"_s << u"Earth"_s
        << u"Ti"_s
        << u"This indicates stability. You may have dealings related to land or property."_s;
    QTest::newRow("11 character-fire") << 11 << u"6 Wan (Character)"_s << u"Fire"_s
        << u"Huo"_s
        << u"This tile symbolizes burning up of mental, physical, financial resources. This is a warning for danger."_s;
    QTest::newRow("12 character-heaven") << 12 << u"9 Wan (Character)"_s << u"Heaven"_s
        << u"Tien"_s
        << u"This tile represents the completion of a cycle. It also stands for success and achievement."_s;
    QTest::newRow("13 character-house") << 13 << u"5 Wan (Character)"_s << u"House"_s
        << u"Fang"_s
        << u"This tile indicates property of some kind like house, office school, hospital, etc."_s;
    QTest::newRow("14 character-knot") << 14 << u"8 Wan (Character)"_s << u"Knot"_s
        << u"Chieh"_s
        << u"This indicates a complex situation which may work out the way you want it to or go the wrong way depending on how you deal with it."_s;
    QTest::newRow("15 character-lute") << 15 << u"4 Wan (Character)"_s << u"Lute"_s
        << u"Ch'in"_s
        << u"This tile represents leisure and relaxation with some kind of performing arts."_s;
    QTest::newRow("16 character-opendoor") << 16 << u"1 Wan (Character)"_s << u"Open Door"_s
        << u"Ju"_s
        << u"This indicates entering of new doors or the beginning of new opportunities."_s;
    QTest::newRow("17 character-sword") << 17 << u"2 Wan (Character)"_s << u"Sword"_s
        << u"Chien"_s
        << u"You have reached a state of balance and decision needs to be made before you can proceed."_s;
    QTest::newRow("18 character-thesevenstar") << 18 << u"7 Wan (Character)"_s << u"The Seven Star"_s
        << u"Tuo"_s
        << u"This tile represents literary skills and excellence in the fields of literature and mathematics."_s;
    QTest::newRow("19 circle-dragon") << 19 << u"5 Circle"_s << u"Dragon"_s
        << u"Lung"_s
        << u"This tile signifies good luck and prosperity. But this will come unexpectedly and not through hard work."_s;
    QTest::newRow("20 circle-insect") << 20 << u"7 Circle"_s << u"Insect"_s
        << u"Chung"_s
        << u"This indicates an industrious nature. This represents a period of busy activity with good rewards. "_s;
    QTest::newRow("21 circle-jade") << 21 << u"4 Circle"_s << u"Jade"_s
        << u"Yu"_s
        << u"This signifies a treasure for a lifetime. This means hard work which achieves good results will also give prosperity and peace."_s;
    QTest::newRow("22 circle-peach") << 22 << u"6 Circle"_s << u"Peach"_s
        << u"Tao"_s
        << u"This is a symbol of feminine beauty. This may mean things of feminine interest or interest in the creative arts."_s;
    QTest::newRow("23 circle-pearl") << 23 << u"1 Circle"_s << u"Pearl"_s
        << u"Chu "_s
        << u"This tile stands for luxury and a love for the better things in life."_s;
    QTest::newRow("24 circle-phoenix") << 24 << u"3 Circle "_s << u"Phoenix"_s
        << u"Feng"_s
        << u"This tile signifies happiness and prosperity. Something good may happen soon."_s;
    QTest::newRow("25 circle-pin") << 25 << u"2 Circle"_s << u"Pine"_s
        << u"Sung"_s
        << u"This tile stands for the determined and strong nature of a person which can overcome even the worst problems."_s;
    QTest::newRow("26 circle-tiger") << 26 << u"8 Circle"_s << u"Tiger"_s
        << u"Hu"_s
        << u"This tile represents aggression. This may also mea something to do with officers and bureaucrats."_s;
    QTest::newRow("27 circle-unicorn") << 27 << u"9 Circle"_s << u"Unicorn"_s
        << u"Chi"_s
        << u"You have the ability to see ahead. You can keep ahead of your rivals by seeing through them."_s;
    QTest::newRow("28 dragon-greendragon") << 28 << u"Green Dragon"_s << u"Green Dragon"_s
        << u"Fa"_s
        << u"This means 'Commence'. It represents the start or beginning of a new venture."_s;
    QTest::newRow("29 dragon-reddragon") << 29 << u"Red Dragon"_s << u"Red Dragon"_s
        << u"Chung"_s
        << u"This tile represents the 'Centre' or the 'Middle' of a target. It symbolizes success, achievement of goals and ambitions."_s;
    QTest::newRow("30 dragon-whitedragon") << 30 << u"White Dragon"_s << u"White Dragon"_s
        << u"Pai"_s
        << u"This represents the mystery of the unknown."_s;
    QTest::newRow("31 flower-bamboo") << 31 << u"Flowers Bamboo"_s << u"Flowers Bamboo"_s
        << u"Chu"_s
        << u"This is indicative of activities related to writing and scholarly interests."_s;
    QTest::newRow("32 flower-chrys") << 32 << u"Flowers Chrysanthemum"_s << u"Flowers Chrysanthemum"_s
        << u"Chü"_s
        << u"This indicates a time of leisure and social activities. This is the time to take it cool and have fun."_s;
    QTest::newRow("33 flower-orchid") << 33 << u"Flowers Orchid"_s << u"Flowers Orchid"_s
        << u"Lan"_s
        << u"This signifies class and exquisiteness. This tile indicates quality till perfection is reached. "_s;
    QTest::newRow("34 flower-plum") << 34 << u"Flowers Plum Blossom"_s << u"Flowers Plum Blossom"_s
        << u"Li"_s
        << u"This tile is symbol of innocence and happiness. It also signifies new beginnings and fortune."_s;
    QTest::newRow("35 season-autumn") << 35 << u"Seasons Autumn"_s << u"Seasons Autumn"_s
        << u"Keng"_s
        << u"This tile indicates that unless you actually get down to doing something you will not succeed in life. Physical activity is needed to achieve your goals. "_s;
    QTest::newRow("36 season-spring") << 36 << u"Seasons Spring"_s << u"Seasons Spring"_s
        << u"Yu"_s
        << u"This tile signifies that good management skills are essential for success. You also need to have patience to succeed in your endeavors. "_s;
    QTest::newRow("37 season-summer") << 37 << u"Seasons Summer"_s << u"Seasons Summer"_s
        << u"Ch'iao"_s
        << u"This tile signifies that only hard work can bring success. You need to have the drive and passion to be successful in life."_s;
    QTest::newRow("38 season-winter") << 38 << u"Seasons Winter"_s << u"Seasons Winter"_s
        << u"Tu"_s
        << u"This tile indicates literary or artistic work. Your business is complete when you have completed your paperwork too."_s;
    QTest::newRow("39 wind-east") << 39 << u"Wind East"_s << u"Wind East"_s
        << u"Tung"_s
        << u"An important incident may occur which may leave a lasting impression on your life."_s;
    QTest::newRow("40 wind-north") << 40 << u"Wind North"_s << u"Wind North"_s
        << u"Pei"_s
        << u"This represents difficult times and a period of worry and unhappiness."_s;
    QTest::newRow("41 wind-south") << 41 << u"Wind South"_s << u"Wind South"_s
        << u"Nan"_s
        << u"This indicates success and achievement and favorable results in the direction you are heading."_s;
    QTest::newRow("42 wind-west") << 42 << u"Wind West"_s << u"Wind West"_s
        << u"Hsi"_s
        << u"This may represent obstacles in life, business or relationships."_s;
}

void TestTileCatalogue::everyRowHoldsItsTexts()
{
    QFETCH(int, number);
    const TileRecord row = TileCatalogue::row(number);
    QCOMPARE(row.TileNumber, number);
    QTEST(row.TileName, "name");
    QTEST(row.TileEnglishName, "englishName");
    QTEST(row.TileChineseCharacter, "chineseCharacter");
    QTEST(row.TileDescription, "description");
}

void TestTileCatalogue::textsThatLookLikeTypos()
{
    QCOMPARE(TileCatalogue::row(24).TileName, u"3 Circle "_s);
    QCOMPARE(TileCatalogue::row(24).TileName.size(), 9);
    QCOMPARE(TileCatalogue::row(23).TileChineseCharacter.size(), 4);
    QCOMPARE(TileCatalogue::row(31).TileChineseCharacter, u"Chu"_s);

    const QString chu = TileCatalogue::row(32).TileChineseCharacter;
    QCOMPARE(chu.size(), 3);
    QCOMPARE(chu.at(2).unicode(), char16_t(0x00FC));

    const QSet<int> endInBlank = {7, 20, 33, 35, 36};
    for (int n = 1; n <= TileCatalogue::Count; ++n) {
        const TileRecord row = TileCatalogue::row(n);
        QCOMPARE(row.TileDescription.endsWith(u' '), endInBlank.contains(n));
        QCOMPARE(row.TileName.endsWith(u' '), n == 24);
        for (const QString &text : {row.TileName, row.TileEnglishName, row.TileChineseCharacter, row.TileDescription})
            QVERIFY2(!text.contains(QChar(0x2019)) && !text.contains(QChar(0x2018)), qPrintable(text));
    }
}

void TestTileCatalogue::namesAreDistinct()
{
    QSet<QString> names, englishNames;
    for (int n = 1; n <= TileCatalogue::Count; ++n) {
        names.insert(TileCatalogue::row(n).TileName);
        englishNames.insert(TileCatalogue::row(n).TileEnglishName);
    }
    QCOMPARE(names.size(), TileCatalogue::Count);
    QCOMPARE(englishNames.size(), TileCatalogue::Count);
}

void TestTileCatalogue::honourTilesShareNameAndEnglishName()
{
    for (int n = 1; n <= TileCatalogue::Count; ++n) {
        const TileRecord row = TileCatalogue::row(n);
        QCOMPARE(row.TileName == row.TileEnglishName, n >= 28);
    }
}

void TestTileCatalogue::rowsOutsideTheTableAreEmpty_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("zero") << 0;
    QTest::newRow("forty-three") << 43;
    QTest::newRow("negative") << -1;
}

void TestTileCatalogue::rowsOutsideTheTableAreEmpty()
{
    QFETCH(int, number);
    const TileRecord row = TileCatalogue::row(number);
    QCOMPARE(row.TileNumber, 0);
    QVERIFY(row.TileName.isEmpty() && row.TileEnglishName.isEmpty());
    QVERIFY(row.TileChineseCharacter.isEmpty() && row.TileDescription.isEmpty());
}

QTEST_APPLESS_MAIN(TestTileCatalogue)
#include "tst_tilecatalogue.moc"

/*
 * Checks TileAttributes::forEnglishName: each tile number from 1 to 42 is looked up by the English
 * name TileCatalogue::row gives it, and the panel kind and value list found must match the table
 * here. Lookup is by exact text, so near misses give no panel and no values.
 */
#include "reading/TileAttributes.h"
#include "reading/TileCatalogue.h"

#include <QTest>

using Panel = TileAttributes::Panel;

class TestTileAttributes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelForEveryTile_data();
    void panelForEveryTile();
    void comparisonIsExact_data();
    void comparisonIsExact();
};

void TestTileAttributes::panelForEveryTile_data()
{
    QTest::addColumn<int>("tile");
    QTest::addColumn<Panel>("panel");
    QTest::addColumn<QStringList>("values");

    // addRow formats the row name, giving "tile 1 has no panel" through "tile 30 has no panel".
    for (int n = 1; n <= 30; ++n)
        QTest::addRow("tile %d has no panel", n) << n << Panel::None << QStringList();

    // Shorthand for one named row; the braced values become the expected QStringList.
    const auto row = [](const char *name, int tile, Panel panel, const QStringList &values) {
        QTest::newRow(name) << tile << panel << values;
    };
    row("Flowers Bamboo", 31, Panel::Flower, {"North Wind", "Winter"});
    row("Flowers Chrysanthemum", 32, Panel::Flower, {"West Wind", "Autumn"});
    row("Flowers Orchid", 33, Panel::Flower, {"South Wind", "Summer"});
    row("Flowers Plum Blossom", 34, Panel::Flower, {"East Wind", "Spring"});
    // QTEST compares whole lists, so the values must come back in this order as well as with these
    // texts.
    row("Seasons Autumn", 35, Panel::Season, {"West Wind", "Farmer", "Chrysanthemum", "White", "Metal"});
    row("Seasons Spring", 36, Panel::Season, {"East Wind", "Fisherman", "Plum Blossom", "Green", "Wood"});
    row("Seasons Summer", 37, Panel::Season, {"South Wind", "Woodcutter", "Orchid", "Red", "Fire"});
    row("Seasons Winter", 38, Panel::Season, {"North Wind", "Scholar", "Bamboo", "Black", "Water"});
    row("Wind East", 39, Panel::Wind, {"Spring", "Green", "Wood", "Dragon (5 Circles)"});
    row("Wind North", 40, Panel::Wind, {"Winter", "Black", "Water", "Tortoise (7 Bamboo)"});
    row("Wind South", 41, Panel::Wind, {"Summer", "Red", "Fire", "Phoenix (3 Circles)"});
    row("Wind West", 42, Panel::Wind, {"Autumn", "White", "Metal", "Tiger (8 Circles)"});
}

void TestTileAttributes::panelForEveryTile()
{
    QFETCH(int, tile);
    // The English name comes from the catalogue, so a changed catalogue row fails here even if the
    // attributes table is unchanged.
    const TileAttributes found = TileAttributes::forEnglishName(TileCatalogue::row(tile).TileEnglishName);
    QTEST(found.panel, "panel");
    QTEST(found.values, "values");
}

void TestTileAttributes::comparisonIsExact_data()
{
    QTest::addColumn<QString>("englishName");
    // A different case and a trailing blank each miss, as do the short name and the empty one.
    QTest::newRow("short name") << QStringLiteral("East");
    QTest::newRow("other case") << QStringLiteral("wind east");
    QTest::newRow("trailing blank") << QStringLiteral("Wind East ");
    QTest::newRow("empty") << QString();
}

void TestTileAttributes::comparisonIsExact()
{
    QFETCH(QString, englishName);
    const TileAttributes found = TileAttributes::forEnglishName(englishName);
    QCOMPARE(found.panel, Panel::None);
    QVERIFY(found.values.isEmpty());
}

QTEST_APPLESS_MAIN(TestTileAttributes)
#include "tst_tileattributes.moc"

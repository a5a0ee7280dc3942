/*
 * Checks how a random value in [0, 1) becomes a tile number from 1 to 42, and that a draw copies
 * the catalogue row for that number into its record. Scripted values pin single draws, and a
 * seeded program generator checks fairness over many draws. Separate rows check that the
 * generator's float conversion stays below one.
 */
#include "reading/ProgramRandom.h"
#include "reading/TileCatalogue.h"
#include "reading/TileDraw.h"
#include "ScriptedRandom.h"

#include <QTest>

#include <array>
#include <cmath>
#include <limits>

class TestTileDraw : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberForValue_data();
    void numberForValue();
    void recordBeforeAnyDraw();
    void drawCopiesTheWholeRow();
    void drawsAreFairOverManyValues();
    void generatorStaysInsideUnitRange_data();
    void generatorStaysInsideUnitRange();
    void generatorSeedsDiffer();
};

void TestTileDraw::numberForValue_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("tile");

    // 1 - 2^-24 is the largest float below one, so it must still map to tile 42 rather than a
    // 43rd.
    const float justBelowOne = 1.0f - std::ldexp(1.0f, -24);
    QTest::newRow("zero gives the first tile") << 0.0f << 1;
    QTest::newRow("largest float below one gives the last") << justBelowOne << 42;
    // floor, not nearest: a value just under 1/84 must stay tile 1
    QTest::newRow("half a step stays on tile 1") << 1.0f / 84.0f << 1;
    // 0.5 * 42 = 21, floored to 21, plus one gives tile 22.
    QTest::newRow("one half") << 0.5f << 22;

    // Both sides of every boundary k/42 between tile k and tile k+1.
    for (int k = 1; k < 42; ++k) {
        const float boundary = float(k) / 42.0f;
        const float below = std::nextafter(boundary, 0.0f);
        const float above = std::nextafter(boundary, 1.0f);
        // The single-precision product decides which side an exact boundary
        // falls on; the neighbours either side must straddle it.
        QTest::addRow("just below %d/42", k) << std::nextafter(below, 0.0f) << k;
        QTest::addRow("just above %d/42", k) << std::nextafter(above, 1.0f) << k + 1;
    }
}

void TestTileDraw::numberForValue()
{
    QFETCH(float, r);
    QTEST(int(TileDraw::tileNumberFor(r)), "tile");
}

void TestTileDraw::recordBeforeAnyDraw()
{
    ScriptedRandom random;
    TileDraw draw(random);
    QCOMPARE(draw.record().TileNumber, 0);
    QVERIFY(draw.record().TileName.isEmpty());
    QVERIFY(draw.record().TileEnglishName.isEmpty());
    QVERIFY(draw.record().TileChineseCharacter.isEmpty());
    QVERIFY(draw.record().TileDescription.isEmpty());
}

void TestTileDraw::drawCopiesTheWholeRow()
{
    ScriptedRandom random;
    // 2.5/42 scales to 2.5, floored to 2, giving tile 3; 41.5/42 gives tile 42, and ScriptedRandom
    // keeps repeating that last value.
    random.values = {2.5f / 42.0f, 41.5f / 42.0f};
    TileDraw draw(random);

    draw.DrawTile();
    QCOMPARE(draw.record().TileNumber, 3);
    QCOMPARE(draw.record().TileEnglishName, QStringLiteral("Mushroom"));
    QCOMPARE(draw.record().TileDescription, TileCatalogue::row(3).TileDescription);

    draw.DrawTile(); // a later draw replaces every field
    const TileRecord expected = TileCatalogue::row(42);
    QCOMPARE(draw.record().TileNumber, 42);
    QCOMPARE(draw.record().TileName, expected.TileName);
    QCOMPARE(draw.record().TileEnglishName, expected.TileEnglishName);
    QCOMPARE(draw.record().TileChineseCharacter, expected.TileChineseCharacter);
    QCOMPARE(draw.record().TileDescription, expected.TileDescription);
    QCOMPARE(random.seedings, 0); // the draw never reseeds
}

void TestTileDraw::drawsAreFairOverManyValues()
{
    ProgramRandom random;
    random.seed(20261212u);
    TileDraw draw(random);

    // 420000 draws give an expected 10000 per tile.
    constexpr int draws = 420000;
    // Slot 0 is unused so a tile number indexes its own count.
    std::array<int, 43> counts{};
    for (int i = 0; i < draws; ++i) {
        draw.DrawTile();
        const int n = draw.record().TileNumber;
        QVERIFY(n >= 1 && n <= 42);
        ++counts[std::size_t(n)];
    }
    const double expected = draws / 42.0;
    double chiSquare = 0;
    for (int n = 1; n <= 42; ++n)
        chiSquare += (counts[std::size_t(n)] - expected) * (counts[std::size_t(n)] - expected) / expected;
    // 41 degrees of freedom: 74.7 is the 0.1 % critical value. A draw with
    // half-weight ends or one tile missing lands in the thousands.
    QVERIFY2(chiSquare < 74.7, qPrintable(QString::number(chiSquare)));
}

void TestTileDraw::generatorStaysInsideUnitRange_data()
{
    QTest::addColumn<quint32>("raw");
    QTest::addColumn<float>("expected");
    QTest::newRow("all zero bits") << 0u << 0.0f;
    // Every bit set must still give a value under one, the same largest float below one as in the
    // tile rows.
    QTest::newRow("all one bits") << std::numeric_limits<quint32>::max() << 1.0f - std::ldexp(1.0f, -24);
    // Bits this low count for nothing, while the top bit alone weighs one half.
    QTest::newRow("only the low bits set") << 0xFFu << 0.0f;
    QTest::newRow("top bit only") << 0x80000000u << 0.5f;
}

void TestTileDraw::generatorStaysInsideUnitRange()
{
    QFETCH(quint32, raw);
    const float r = ProgramRandom::toUnitFloat(raw);
    QVERIFY(r >= 0.0f);
    QVERIFY(r < 1.0f);
    QTEST(r, "expected");
    // Even the largest value the generator can return maps to no tile past 42.
    QVERIFY(TileDraw::tileNumberFor(r) <= 42);
}

void TestTileDraw::generatorSeedsDiffer()
{
    ProgramRandom a, b;
    a.seed(1);
    b.seed(2);
    QList<float> first, second;
    for (int i = 0; i < 8; ++i) {
        first << a.next();
        second << b.next();
    }
    QVERIFY(first != second);
    a.seed(1);
    // Reseeding with the same number restarts the same sequence.
    QCOMPARE(a.next(), first.first()); // a seed fixes the sequence
}

QTEST_APPLESS_MAIN(TestTileDraw)
#include "tst_tiledraw.moc"

#include "ui/TileImageList.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

struct JpegFacts {
    bool baseline = false;    // a start-of-frame 0 marker, never a progressive one
    bool progressive = false;
    int densityUnits = -1;    // JFIF: 1 means dots per inch
    int xDensity = 0;
    int yDensity = 0;
};

// Reads the markers of a JPEG file up to its first scan.
JpegFacts jpegFacts(const QByteArray &bytes)
{
    JpegFacts facts;
    const auto at = [&bytes](int i) { return i < bytes.size() ? int(quint8(bytes[i])) : 0; };
    int i = 2; // past the start-of-image marker
    while (i + 4 <= bytes.size() && at(i) == 0xFF) {
        const int marker = at(i + 1);
        const int length = at(i + 2) << 8 | at(i + 3);
        if (marker == 0xE0 && bytes.mid(i + 4, 5) == QByteArray("JFIF", 5)) {
            facts.densityUnits = at(i + 11);
            facts.xDensity = at(i + 12) << 8 | at(i + 13);
            facts.yDensity = at(i + 14) << 8 | at(i + 15);
        }
        if (marker == 0xC0)
            facts.baseline = true;
        if (marker == 0xC2)
            facts.progressive = true;
        if (marker == 0xDA)
            break;
        i += 2 + length;
    }
    return facts;
}

} // namespace

class TestTileImageList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPosition_data();
    void everyPosition();
    void positionsOutsideTheListAreNull_data();
    void positionsOutsideTheListAreNull();
};

void TestTileImageList::everyPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QSize>("size");

    QTest::newRow("01 bamboo-carp.jpg") << 1 << QStringLiteral("bamboo-carp.jpg") << QSize(39, 61);
    QTest::newRow("02 bamboo-duck.jpg") << 2 << QStringLiteral("bamboo-duck.jpg") << QSize(41, 60);
    QTest::newRow("03 bamboo-fungus.jpg") << 3 << QStringLiteral("bamboo-fungus.jpg") << QSize(41, 60);
    QTest::newRow("04 bamboo-lotus.jpg") << 4 << QStringLiteral("bamboo-lotus.jpg") << QSize(40, 60);
    QTest::newRow("05 bamboo-peacock.jpg") << 5 << QStringLiteral("bamboo-peacock.jpg") << QSize(39, 59);
    QTest::newRow("06 bamboo-toad.jpg") << 6 << QStringLiteral("bamboo-toad.jpg") << QSize(41, 62);
    QTest::newRow("07 bamboo-tortoise.jpg") << 7 << QStringLiteral("bamboo-tortoise.jpg") << QSize(42, 62);
    QTest::newRow("08 bamboo-water.jpg") << 8 << QStringLiteral("bamboo-water.jpg") << QSize(41, 61);
    QTest::newRow("09 bamboo-willow.jpg") << 9 << QStringLiteral("bamboo-willow.jpg") << QSize(41, 61);
    QTest::newRow("10 character-earth.jpg") << 10 << QStringLiteral("character-earth.jpg") << QSize(41, 63);
    QTest::newRow("11 character-fire.jpg") << 11 << QStringLiteral("character-fire.jpg") << QSize(41, 61);
    QTest::newRow("12 character-heaven.jpg") << 12 << QStringLiteral("character-heaven.jpg") << QSize(40, 60);
    QTest::newRow("13 character-house.jpg") << 13 << QStringLiteral("character-house.jpg") << QSize(40, 62);
    QTest::newRow("14 character-knot.jpg") << 14 << QStringLiteral("character-knot.jpg") << QSize(39, 62);
    QTest::newRow("15 character-lute.jpg") << 15 << QStringLiteral("character-lute.jpg") << QSize(42, 62);
    QTest::newRow("16 character-opendoor.jpg") << 16 << QStringLiteral("character-opendoor.jpg") << QSize(41, 61);
    QTest::newRow("17 character-sword.jpg") << 17 << QStringLiteral("character-sword.jpg") << QSize(42, 61);
    QTest::newRow("18 character-thesevenstar.jpg") << 18 << QStringLiteral("character-thesevenstar.jpg") << QSize(39, 60);
    QTest::newRow("19 circle-dragon.jpg") << 19 << QStringLiteral("circle-dragon.jpg") << QSize(41, 61);
    QTest::newRow("20 circle-insect.jpg") << 20 << QStringLiteral("circle-insect.jpg") << QSize(41, 60);
    QTest::newRow("21 circle-jade.jpg") << 21 << QStringLiteral("circle-jade.jpg") << QSize(42, 62);
    QTest::newRow("22 circle-peach.jpg") << 22 << QStringLiteral("circle-peach.jpg") << QSize(41, 61);
    QTest::newRow("23 circle-pearl.jpg") << 23 << QStringLiteral("circle-pearl.jpg") << QSize(42, 62);
    QTest::newRow("24 circle-phoenix.jpg") << 24 << QStringLiteral("circle-phoenix.jpg") << QSize(41, 62);
    QTest::newRow("25 circle-pin.jpg") << 25 << QStringLiteral("circle-pin.jpg") << QSize(42, 62);
    QTest::newRow("26 circle-tiger.jpg") << 26 << QStringLiteral("circle-tiger.jpg") << QSize(41, 61);
    QTest::newRow("27 circle-unicorn.jpg") << 27 << QStringLiteral("circle-unicorn.jpg") << QSize(40, 61);
    QTest::newRow("28 dragon-greendragon.jpg") << 28 << QStringLiteral("dragon-greendragon.jpg") << QSize(41, 60);
    QTest::newRow("29 dragon-reddragon.jpg") << 29 << QStringLiteral("dragon-reddragon.jpg") << QSize(40, 61);
    QTest::newRow("30 dragon-whitedragon.jpg") << 30 << QStringLiteral("dragon-whitedragon.jpg") << QSize(40, 62);
    QTest::newRow("31 flower-bamboo.jpg") << 31 << QStringLiteral("flower-bamboo.jpg") << QSize(42, 65);
    QTest::newRow("32 flower-chrys.jpg") << 32 << QStringLiteral("flower-chrys.jpg") << QSize(42, 65);
    QTest::newRow("33 flower-orchid.jpg") << 33 << QStringLiteral("flower-orchid.jpg") << QSize(43, 66);
    QTest::newRow("34 flower-plum.jpg") << 34 << QStringLiteral("flower-plum.jpg") << QSize(43, 65);
    QTest::newRow("35 season-autumn.jpg") << 35 << QStringLiteral("season-autumn.jpg") << QSize(42, 65);
    QTest::newRow("36 season-spring.jpg") << 36 << QStringLiteral("season-spring.jpg") << QSize(43, 65);
    QTest::newRow("37 season-summer.jpg") << 37 << QStringLiteral("season-summer.jpg") << QSize(45, 66);
    QTest::newRow("38 season-winter.jpg") << 38 << QStringLiteral("season-winter.jpg") << QSize(43, 66);
    QTest::newRow("39 wind-east.jpg") << 39 << QStringLiteral("wind-east.jpg") << QSize(41, 62);
    QTest::newRow("40 wind-north.jpg") << 40 << QStringLiteral("wind-north.jpg") << QSize(40, 61);
    QTest::newRow("41 wind-south.jpg") << 41 << QStringLiteral("wind-south.jpg") << QSize(41, 62);
    QTest::newRow("42 wind-west.jpg") << 42 << QStringLiteral("wind-west.jpg") << QSize(40, 61);
}

void TestTileImageList::everyPosition()
{
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(QSize, size);
    QCOMPARE(TileImageList::key(position), key);

    TileImageList list;
    const QPixmap single = list.picture(position, 1.0);
    QCOMPARE(single.size(), size);
    const QPixmap twice = list.picture(position, 2.0);
    QCOMPARE(twice.size(), size * 2); // drawn at twice the size...
    QCOMPARE(twice.deviceIndependentSize().toSize(), size); // ...for the same place on screen

    QFile file(QStringLiteral(":/tiles/1x/") + key);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const JpegFacts facts = jpegFacts(file.readAll());
    QVERIFY(facts.baseline);
    QVERIFY(!facts.progressive);
    QCOMPARE(facts.densityUnits, 1);
    QCOMPARE(facts.xDensity, 96);
    QCOMPARE(facts.yDensity, 96);
}

void TestTileImageList::positionsOutsideTheListAreNull_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("zero") << 0;
    QTest::newRow("forty-three") << 43;
    QTest::newRow("negative") << -1;
    QTest::newRow("far out") << 32767;
}

void TestTileImageList::positionsOutsideTheListAreNull()
{
    QFETCH(int, position);
    TileImageList list;
    QVERIFY(list.picture(position, 1.0).isNull());
    QVERIFY(list.picture(position, 2.0).isNull());
    QVERIFY(TileImageList::key(position).isEmpty());
}

QTEST_MAIN(TestTileImageList)
#include "tst_tileimagelist.moc"

#include "reading/TileCatalogue.h"
#include "ui/look/TileImageList.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

struct JpegFacts
{
    bool baseline = false; // a start-of-frame 0 marker, never a progressive one
    bool progressive = false;
    int densityUnits = -1; // JFIF: 1 means dots per inch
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
    void samplePositions_data();
    void samplePositions();
    void everyPositionHasItsPicture();
    void keysAreDistinctAndInOrder();
    void keysFollowTheCatalogueGroups();
    void positionsOutsideTheListAreNull_data();
    void positionsOutsideTheListAreNull();
};

// The ends of the list and its widest and tallest picture.
void TestTileImageList::samplePositions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QSize>("size");

    QTest::newRow("first") << 1 << QStringLiteral("bamboo-carp.jpg") << QSize(39, 61);
    QTest::newRow("largest") << 37 << QStringLiteral("season-summer.jpg") << QSize(45, 66);
    QTest::newRow("last") << 42 << QStringLiteral("wind-west.jpg") << QSize(40, 61);
}

void TestTileImageList::samplePositions()
{
    QFETCH(int, position);
    QFETCH(QSize, size);
    QTEST(TileImageList::key(position), "key");
    QCOMPARE(TileImageList().picture(position, 1.0).size(), size);
}

// Each picture is read from the file its key names, at both densities, and
// is a baseline JPEG at 96 dots per inch of a tile's size.
void TestTileImageList::everyPositionHasItsPicture()
{
    TileImageList list;
    for (int position = 1; position <= TileImageList::Count; ++position) {
        const QString key = TileImageList::key(position);
        const QByteArray what = QByteArray::number(position) + ' ' + key.toUtf8();
        const QPixmap single = list.picture(position, 1.0);
        QVERIFY2(!single.isNull(), what);
        // The tiles are 39 to 45 pixels wide and 59 to 66 high.
        QVERIFY2(single.width() >= 39 && single.width() <= 45, what);
        QVERIFY2(single.height() >= 59 && single.height() <= 66, what);
        QCOMPARE(QImage(QStringLiteral(":/tiles/1x/") + key).size(), single.size());

        const QPixmap twice = list.picture(position, 2.0);
        QCOMPARE(twice.size(), single.size() * 2);                       // drawn at twice the size...
        QCOMPARE(twice.deviceIndependentSize().toSize(), single.size()); // ...for the same place on screen
        QCOMPARE(QImage(QStringLiteral(":/tiles/2x/") + key).size(), twice.size());

        QFile file(QStringLiteral(":/tiles/1x/") + key);
        QVERIFY2(file.open(QIODevice::ReadOnly), what);
        const JpegFacts facts = jpegFacts(file.readAll());
        QVERIFY2(facts.baseline && !facts.progressive, what);
        QCOMPARE(facts.densityUnits, 1);
        QCOMPARE(facts.xDensity, 96);
        QCOMPARE(facts.yDensity, 96);
    }
}

// The list holds the pictures in the alphabetical order of their keys, which
// is the catalogue's order, so position n stays the tile of row n.
void TestTileImageList::keysAreDistinctAndInOrder()
{
    QStringList keys;
    for (int position = 1; position <= TileImageList::Count; ++position)
        keys << TileImageList::key(position);
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), TileImageList::Count);
    QStringList sorted = keys;
    sorted.sort();
    QCOMPARE(keys, sorted);
    for (const QString &key : keys)
        QVERIFY2(key.endsWith(u".jpg") && key.count(u'-') == 1, qPrintable(key));
}

// A picture shows the tile of the catalogue row with its number: the group
// in the key's prefix is the group in the row's name.
void TestTileImageList::keysFollowTheCatalogueGroups()
{
    const QHash<QString, QString> namePattern = {
        {QStringLiteral("bamboo"), QStringLiteral("^[1-9] Bamboo$")},
        {QStringLiteral("character"), QStringLiteral("^[1-9] Wan \\(Character\\)$")},
        {QStringLiteral("circle"), QStringLiteral("^[1-9] Circle ?$")},
        {QStringLiteral("dragon"), QStringLiteral("^(Green|Red|White) Dragon$")},
        {QStringLiteral("flower"), QStringLiteral("^Flowers ")},
        {QStringLiteral("season"), QStringLiteral("^Seasons ")},
        {QStringLiteral("wind"), QStringLiteral("^Wind ")}};
    for (int position = 1; position <= TileImageList::Count; ++position) {
        const QString key = TileImageList::key(position);
        const QString group = key.section(u'-', 0, 0);
        const QString name = TileCatalogue::row(position).TileName;
        QVERIFY2(namePattern.contains(group), qPrintable(key));
        QVERIFY2(QRegularExpression(namePattern.value(group)).match(name).hasMatch(),
                 qPrintable(key + u" for " + name));
    }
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

// The pictures the windows ask for by resource path, besides the tiles
// (tst_tileimagelist): compiled into the windows library and registered
// without any call from the program, each at the size it was drawn.
#include <QImage>
#include <QTest>

class TestArtwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPictureIsCompiledIn_data();
    void everyPictureIsCompiledIn();
};

void TestArtwork::everyPictureIsCompiledIn_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    QTest::newRow("tile button") << QStringLiteral(":/art/tile-button.jpg") << QSize(117, 121);
    QTest::newRow("tile button at 2x") << QStringLiteral(":/art/tile-button@2x.jpg") << QSize(234, 242);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/kelvaro-%1.png").arg(size);
        QTest::newRow(qPrintable(QStringLiteral("program icon %1").arg(size))) << path << QSize(size, size);
    }
}

void TestArtwork::everyPictureIsCompiledIn()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage picture(path);
    QVERIFY2(!picture.isNull(), qPrintable(path + QStringLiteral(" is missing or unreadable")));
    QCOMPARE(picture.size(), size);
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"

#include "ProgramIdentity.h"

#include <QImage>
#include <QImageReader>
#include <QTest>

#include <cmath>

// The program icon is one picture at every size. The about box and the exit
// screen show it at 32 pixels on a normal screen and take the 64-pixel one
// at twice the scale, and the desktop picks whichever size it needs, so the
// sizes must not change picture. Small sizes may draw edges and strokes a
// little differently; what must agree is the layout: the same outline, and
// the red mark in the same place.

namespace {

QString themeIcon(int size)
{
    return QStringLiteral(KELVARO_RESOURCES_DIR "/icons/hicolor/%1x%1/apps/" KELVARO_APP_ID ".png").arg(size);
}

// How much of each of 4 x 4 cells the icon covers, 0 to 1.
QList<double> outline(const QImage &icon)
{
    const QImage alpha =
        icon.convertToFormat(QImage::Format_ARGB32).scaled(4, 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QList<double> cells;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            cells << qAlpha(alpha.pixel(x, y)) / 255.0;
    return cells;
}

// The centre of the strongly red pixels, as a share of the width and height.
QPointF redCentre(const QImage &icon)
{
    const QImage image = icon.convertToFormat(QImage::Format_ARGB32);
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 200 && qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    return n ? QPointF(sx / n / image.width(), sy / n / image.height()) : QPointF(-1, -1);
}

} // namespace

class TestProgramIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneDesignAtEverySize_data();
    void oneDesignAtEverySize();
};

void TestProgramIcon::oneDesignAtEverySize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index"); // image in a multi-size file
    QTest::addColumn<int>("size");
    // The files the windows take their icon from and the desktop's icon theme.
    for (int size : {16, 32, 48, 64, 128})
        QTest::addRow("%d px", size) << themeIcon(size) << 0 << size;
    // The Windows icon file carries sizes of its own.
    const QString ico = QStringLiteral(KELVARO_RESOURCES_DIR "/icons/kelvaro.ico");
    QImageReader reader(ico);
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const int size = reader.read().width();
        QTest::addRow("Windows icon file %d px", size) << ico << i << size;
    }
}

void TestProgramIcon::oneDesignAtEverySize()
{
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(int, size);
    const QImage largest(themeIcon(256));
    QCOMPARE(largest.size(), QSize(256, 256));

    QImageReader reader(file);
    QVERIFY(reader.jumpToImage(index) || index == 0);
    const QImage icon = reader.read();
    QCOMPARE(icon.size(), QSize(size, size));

    const QList<double> expected = outline(largest);
    const QList<double> got = outline(icon);
    double worst = 0;
    for (int i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(expected[i] - got[i]));
    QVERIFY2(worst < 0.2, qPrintable(QStringLiteral("outline differs by up to %1 of a cell").arg(worst, 0, 'f', 2)));

    const QPointF mark = redCentre(icon);
    const QPointF expectedMark = redCentre(largest);
    QVERIFY2(QLineF(mark, expectedMark).length() < 0.06,
             qPrintable(QStringLiteral("red mark at %1, %2 instead of %3, %4")
                            .arg(mark.x(), 0, 'f', 2)
                            .arg(mark.y(), 0, 'f', 2)
                            .arg(expectedMark.x(), 0, 'f', 2)
                            .arg(expectedMark.y(), 0, 'f', 2)));
}

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"

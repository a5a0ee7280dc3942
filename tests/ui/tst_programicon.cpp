#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTest>

// The program icon is one picture at every size: each size, brought down to
// the smallest one, looks like the largest brought down the same way. The
// about box and the exit screen show it at 32 pixels on a normal screen and
// take the 64-pixel one at twice the scale, so the two must agree.

namespace {

constexpr int Common = 16;

QString themeIcon(int size)
{
    return QStringLiteral(KELVARO_RESOURCES_DIR "/icons/hicolor/%1x%1/apps/com.orrinsoftwares.ZelKelvaro.png").arg(size);
}

// The icon over a mid grey, at the common size, as straight RGB.
QImage flattened(const QImage &icon)
{
    QImage out(Common, Common, QImage::Format_RGB32);
    out.fill(QColor(128, 128, 128));
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, Common, Common), icon);
    return out;
}

// Mean difference per colour channel, 0 to 255.
double difference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < Common; ++y)
        for (int x = 0; x < Common; ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (Common * Common * 3);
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
    // The Windows icon file carries the same sizes (largest last).
    const QString ico = QStringLiteral(KELVARO_RESOURCES_DIR "/icons/kelvaro.ico");
    QImageReader reader(ico);
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const int size = reader.read().width();
        QTest::addRow("Windows icon file %d", size) << ico << i << size;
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
    const double d = difference(flattened(icon), flattened(largest));
    // Two drawings of one design differ by their edges only; another design
    // differs by whole shapes.
    QVERIFY2(d < 12.0, qPrintable(QStringLiteral("%1 px differs by %2 per channel").arg(size).arg(d, 0, 'f', 1)));
}

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"

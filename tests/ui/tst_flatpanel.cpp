#include "ui/controls/FlatPanel.h"

#include <QTest>

#include <cmath>

// A panel's one-pixel outline shows on all four sides at every scale, also
// where the panel starts between two of the screen's pixels: at 150 % a
// window whose menu bar is an odd number of pixels high puts everything
// below it half a screen pixel down, and a line drawn along the panel's
// very edge then fell into the row the panel's clip leaves out, so the top
// and left edges vanished. The same panel at whole-pixel places is drawn
// the same way, which is what the cases compare.
//
// Registered three times: at scale 1, 1.5 and 2 (QT_SCALE_FACTOR).

namespace {

const QColor outline(0xff, 0x80, 0x40);
const QSize panelSize(100, 50);

// The window painted at the screen's scale, in screen pixels.
QImage shown(QWidget &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// True when one whole line of pixels (a row when horizontal, else a
// column) between first and last (screen pixels) has the outline's colour
// along [from, to).
bool hasLine(const QImage &image, bool horizontal, int first, int last, int from, int to)
{
    for (int line = first; line <= last; ++line) {
        bool whole = true;
        for (int along = from; along < to && whole; ++along) {
            const QPoint p = horizontal ? QPoint(along, line) : QPoint(line, along);
            whole = image.rect().contains(p) && image.pixelColor(p) == outline;
        }
        if (whole)
            return true;
    }
    return false;
}

} // namespace

class TestFlatPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outlineShowsOnEverySide_data();
    void outlineShowsOnEverySide();
};

void TestFlatPanel::outlineShowsOnEverySide_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::newRow("whole pixels") << QPoint(10, 20);
    QTest::newRow("odd top") << QPoint(10, 19);
    QTest::newRow("odd left") << QPoint(9, 20);
    QTest::newRow("odd top and left") << QPoint(9, 19);
}

void TestFlatPanel::outlineShowsOnEverySide()
{
    QFETCH(QPoint, at);
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    window.setPalette(palette);
    window.resize(200, 120);
    new FlatPanel(QStringLiteral("panel"), QRect(at, panelSize), outline, &window);

    const QImage image = shown(window);
    QVERIFY(!image.isNull());
    const qreal scale = qreal(image.width()) / window.width();
    // The panel's place in screen pixels, and the band one of its pixels
    // covers along each edge.
    const auto px = [scale](qreal v) { return int(std::floor(v * scale)); };
    const int left = px(at.x()), top = px(at.y());
    const int right = px(at.x() + panelSize.width()) - 1, bottom = px(at.y() + panelSize.height()) - 1;
    const int band = int(std::ceil(scale));
    // Clear of the corners.
    const int inset = 2 * band + 1;

    struct Edge
    {
        const char *name;
        bool horizontal;
        int first, last;
    };
    const Edge edges[] = {
        {"top", true, top, top + band},
        {"bottom", true, bottom - band, bottom},
        {"left", false, left, left + band},
        {"right", false, right - band, right},
    };
    for (const Edge &e : edges) {
        const int from = (e.horizontal ? left : top) + inset;
        const int to = (e.horizontal ? right : bottom) - inset;
        QVERIFY2(hasLine(image, e.horizontal, e.first, e.last, from, to),
                 qPrintable(QStringLiteral("no %1 edge at scale %2 for a panel at (%3, %4)")
                                .arg(QLatin1String(e.name))
                                .arg(scale)
                                .arg(at.x())
                                .arg(at.y())));
    }
}

QTEST_MAIN(TestFlatPanel)
#include "tst_flatpanel.moc"

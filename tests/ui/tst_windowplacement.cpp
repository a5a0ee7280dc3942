#include "ui/desktop/WindowPlacement.h"

#include <QTest>

// Where a window opens for a table of screens: centred, and with its frame
// wholly on the screen's available area, or at least its top-left corner
// (title bar and menu bar) when it is larger.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clientTopLeft_data();
    void clientTopLeft();
};

void TestWindowPlacement::clientTopLeft_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("expected");

    const QSize main(438, 334);
    const QSize reading(680, 465);
    const QSize exitScreen(741, 315);
    const QMargins titleBar(0, 37, 0, 0);
    const QMargins border(4, 28, 4, 4);

    // The frame's margins unknown (a first window): the window alone centred.
    QTest::newRow("main, no frame known") << QRect(0, 0, 1280, 1024) << main << QMargins() << QPoint(421, 345);
    // A frame that fits does not move a centred window.
    QTest::newRow("main with a title bar") << QRect(0, 0, 1280, 1024) << main << titleBar << QPoint(421, 345);
    QTest::newRow("odd sizes round alike") << QRect(0, 0, 1366, 768) << exitScreen << border << QPoint(312, 226);
    // A panel takes the top of the screen: centred on what is left.
    QTest::newRow("panel at the top") << QRect(0, 32, 1280, 992) << main << titleBar << QPoint(421, 361);
    // Wider than the screen: the left edge stays on it, not the middle.
    QTest::newRow("640x480, reading window") << QRect(0, 0, 640, 480) << reading << titleBar << QPoint(0, 37);
    QTest::newRow("640x480, exit screen") << QRect(0, 0, 640, 480) << exitScreen << titleBar << QPoint(0, 82);
    QTest::newRow("640x480, framed all round") << QRect(0, 0, 640, 480) << reading << border << QPoint(4, 28);
    // Scale 2 on 1366x768 leaves 683x384: the title bar and Back's row stay
    // reachable from the top.
    QTest::newRow("1366x768 at scale 2") << QRect(0, 0, 683, 384) << reading << titleBar << QPoint(2, 37);
    QTest::newRow("1366x768 at scale 2, panel") << QRect(0, 27, 683, 357) << reading << titleBar << QPoint(2, 64);
    // Each of two monitors side by side, and one above the other.
    QTest::newRow("left monitor") << QRect(0, 0, 1280, 1024) << reading << titleBar << QPoint(300, 279);
    QTest::newRow("right monitor") << QRect(1280, 0, 1920, 1080) << reading << titleBar << QPoint(1900, 307);
    QTest::newRow("lower monitor") << QRect(0, 1024, 1280, 1024) << main << titleBar << QPoint(421, 1369);
    QTest::newRow("small right monitor") << QRect(1280, 0, 640, 480) << exitScreen << titleBar << QPoint(1280, 82);
    // A monitor left of the primary one has negative coordinates.
    QTest::newRow("monitor left of the primary") << QRect(-800, 0, 800, 600) << reading << titleBar << QPoint(-739, 67);
    QTest::newRow("small monitor left of the primary")
        << QRect(-640, 0, 640, 480) << reading << titleBar << QPoint(-640, 37);
}

void TestWindowPlacement::clientTopLeft()
{
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, expected);

    const QPoint at = WindowPlacement::clientTopLeft(available, size, frame);
    QCOMPARE(at, expected);

    // The frame inside the area wherever it fits; else its top-left corner.
    const QRect outer = QRect(at, size).marginsAdded(frame);
    if (outer.width() <= available.width())
        QVERIFY(outer.left() >= available.left() && outer.right() <= available.right());
    else
        QCOMPARE(outer.left(), available.left());
    if (outer.height() <= available.height())
        QVERIFY(outer.top() >= available.top() && outer.bottom() <= available.bottom());
    else
        QCOMPARE(outer.top(), available.top());
}

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"

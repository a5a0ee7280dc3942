/*
 * Checks PlatformChoice::preferred over a table of session variables, each a byte array: the
 * platform the user set, the Wayland display and the X display, with the plugin list expected
 * back.
 */
#include "program/PlatformChoice.h"

#include <QTest>

// The platform plugin the program asks Qt for, from the session's variables.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preferred_data();
    void preferred();
};

void TestPlatformChoice::preferred_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("x11");
    QTest::addColumn<QByteArray>("expected");

    // The one row expecting a list: no platform chosen and both displays present, so X's plugin is
    // named ahead of Wayland's, joined by a semicolon.
    QTest::newRow("Wayland with XWayland: X first")
        << QByteArray() << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("xcb;wayland");
    QTest::newRow("the user chose Wayland")
        << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray();
    QTest::newRow("the user chose offscreen")
        << QByteArray("offscreen") << QByteArray("wayland-0") << QByteArray(":1") << QByteArray();
    QTest::newRow("Wayland only") << QByteArray() << QByteArray("wayland-0") << QByteArray() << QByteArray();
    QTest::newRow("X only") << QByteArray() << QByteArray() << QByteArray(":0") << QByteArray();
    QTest::newRow("neither (Windows)") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
}

void TestPlatformChoice::preferred()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, x11);
    QFETCH(QByteArray, expected);
    QCOMPARE(PlatformChoice::preferred(platform, wayland, x11), expected);
}

// No application object is built, so preferred must work from the values passed to it alone.
QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"

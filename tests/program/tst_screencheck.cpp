/*
 * Checks ScreenCheck::problem over colour depths in bits per pixel: an empty text marks a usable
 * screen, and any other text is the refusal to show.
 */
#include "program/ScreenCheck.h"
#include "ProgramIdentity.h"

#include <QTest>

class TestScreenCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void problemOfADepth_data();
    void problemOfADepth();
};

void TestScreenCheck::problemOfADepth_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("usable");
    QTest::newRow("monochrome") << 1 << false;
    QTest::newRow("16 colours") << 4 << false;
    QTest::newRow("256 colours") << 8 << false;
    // 14 and 15 pin the boundary between refused and accepted depths.
    QTest::newRow("just short") << 14 << false;
    QTest::newRow("thousands (15)") << 15 << true;
    QTest::newRow("thousands (16)") << 16 << true;
    QTest::newRow("millions") << 24 << true;
    QTest::newRow("with alpha") << 32 << true;
}

void TestScreenCheck::problemOfADepth()
{
    QFETCH(int, depth);
    QFETCH(bool, usable);
    const QString problem = ScreenCheck::problem(depth);
    QCOMPARE(problem.isEmpty(), usable);
    if (!usable) {
        // It names the program, the screen's depth and what would do.
        QVERIFY(problem.startsWith(QStringLiteral(KELVARO_TITLE)));
        // The depth appears after a blank and before its unit, so for 8 the text must hold " 8
        // bits per pixel".
        QVERIFY(problem.contains(QStringLiteral(" %1 bits per pixel").arg(depth)));
        // Taken from ScreenCheck itself, so the check follows that constant if it changes.
        QVERIFY(problem.contains(QString::number(ScreenCheck::leastDepth)));
    }
}

QTEST_MAIN(TestScreenCheck)
#include "tst_screencheck.moc"

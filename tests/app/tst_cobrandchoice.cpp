/*
 * Checks CoBrandChoice with ScriptedRandom, which hands out queued values in order and counts
 * seedings. numberFor rounds r * 6 + 1 in single precision to the nearest whole number, ties to
 * even, giving 1 to 7 for 0 <= r < 1. frontFor maps 1, 3 and 5 to the co-brand front, 2, 4 and 6
 * to the full brand, and 7 to no change; CoBrand_Randomize draws once, keeps the number and
 * returns its front.
 */
#include "ScriptedRandom.h"

#include "app/CoBrandChoice.h"

#include <QTest>

#include <cmath>

using Front = CoBrandChoice::Front;
// Lets Front travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(CoBrandChoice::Front)

class TestCoBrandChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberFor_data();
    void numberFor();
    void frontFor_data();
    void frontFor();
    void randomizeKeepsNumberAndNamesFront_data();
    void randomizeKeepsNumberAndNamesFront();
    void numberIsZeroBeforeFirstDraw();
    void everyLaterDrawReplacesNumber();
};

void TestCoBrandChoice::numberFor_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("n");

    // In single precision r * 6 rounds to a float before the 1 is added, so
    // the ties at x.5 are hit by more than one r, some of them just below the
    // exact boundary. The hex values are the floats on either side.
    QTest::newRow("0") << 0.0f << 1;
    // This float times 6 rounds to just under 0.5, so the sum 1.4999999 rounds down; the next
    // float up already yields exactly 1.5.
    QTest::newRow("last r below 1/12 giving 1.4999999") << 0x1.55555p-4f << 1;
    QTest::newRow("first r giving exactly 1.5, a tie to 2") << 0x1.555552p-4f << 2;
    QTest::newRow("float nearest 1/12 gives 1.5, a tie to 2") << 1.0f / 12.0f << 2;
    QTest::newRow("just above 1/12") << 0x1.55555ap-4f << 2;
    QTest::newRow("just below 1/4 still gives the tie 2.5") << 0x1.fffffep-3f << 2;
    // 0.25 * 6 + 1 is exactly 2.5; the tie goes to the even 2, not 3.
    QTest::newRow("1/4 gives 2.5, a tie to 2") << 0.25f << 2;
    QTest::newRow("just above 1/4") << 0x1.000002p-2f << 3;
    QTest::newRow("5/12 gives 3.5, a tie to 4") << 0x1.aaaaaap-2f << 4;
    QTest::newRow("1/2") << 0.5f << 4;
    QTest::newRow("7/12 gives 4.5, a tie to 4") << 0x1.2aaaacp-1f << 4;
    QTest::newRow("just above 7/12") << 0x1.2aaaaep-1f << 5;
    QTest::newRow("just below 3/4") << 0x1.7ffffep-1f << 5;
    QTest::newRow("3/4 gives 5.5, a tie to 6") << 0.75f << 6;
    QTest::newRow("just below 11/12") << 0x1.d55552p-1f << 6;
    // Though a little above 11/12, this float times 6 still rounds to 5.5, giving the tie 6.5 and
    // so 6.
    QTest::newRow("last r giving exactly 6.5, a tie to 6") << 0x1.d55556p-1f << 6;
    QTest::newRow("just above 11/12") << 0x1.d55558p-1f << 7;
    // Here r * 6 + 1 lands just under 7 and rounds to 7, the top of the range.
    QTest::newRow("largest r below 1") << std::nextafter(1.0f, 0.0f) << 7;
}

void TestCoBrandChoice::numberFor()
{
    QFETCH(float, r);
    QFETCH(int, n);
    QCOMPARE(int(CoBrandChoice::numberFor(r)), n);
}

void TestCoBrandChoice::frontFor_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<Front>("front");

    QTest::newRow("1") << 1 << Front::CoBrand;
    QTest::newRow("2") << 2 << Front::FullBrand;
    QTest::newRow("3") << 3 << Front::CoBrand;
    QTest::newRow("4") << 4 << Front::FullBrand;
    QTest::newRow("5") << 5 << Front::CoBrand;
    QTest::newRow("6") << 6 << Front::FullBrand;
    QTest::newRow("7 leaves the designed order") << 7 << Front::Unchanged;
}

void TestCoBrandChoice::frontFor()
{
    QFETCH(int, n);
    QFETCH(Front, front);
    QCOMPARE(CoBrandChoice::frontFor(qint16(n)), front);
}

// Ties always round to an even number, and each even number names the full brand, so every tie row
// expects FullBrand whichever way it rounded.
void TestCoBrandChoice::randomizeKeepsNumberAndNamesFront_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("n");
    QTest::addColumn<Front>("front");

    QTest::newRow("below 1/12: co-brand") << 0.01f << 1 << Front::CoBrand;
    QTest::newRow("tie at 1.5: full brand") << 0x1.555552p-4f << 2 << Front::FullBrand;
    QTest::newRow("tie at 2.5: full brand") << 0.25f << 2 << Front::FullBrand;
    QTest::newRow("just above 1/4: co-brand") << 0x1.000002p-2f << 3 << Front::CoBrand;
    QTest::newRow("tie at 5.5: full brand") << 0.75f << 6 << Front::FullBrand;
    QTest::newRow("tie at 6.5: full brand") << 0x1.d55556p-1f << 6 << Front::FullBrand;
    QTest::newRow("above 11/12: unchanged") << 0.95f << 7 << Front::Unchanged;
}

void TestCoBrandChoice::randomizeKeepsNumberAndNamesFront()
{
    QFETCH(float, r);
    QFETCH(int, n);
    QFETCH(Front, front);

    ScriptedRandom random;
    random.values = {r};
    CoBrandChoice choice(random);
    QCOMPARE(choice.CoBrand_Randomize(), front);
    QCOMPARE(int(choice.intCoBrandRandomNumber()), n);
    // It takes the generator as seeded at start-up; seeding is not its job.
    QCOMPARE(random.seedings, 0);
}

void TestCoBrandChoice::numberIsZeroBeforeFirstDraw()
{
    ScriptedRandom random;
    CoBrandChoice choice(random);
    // With no draw made the stored number is 0, outside the 1 to 7 a draw yields.
    QCOMPARE(int(choice.intCoBrandRandomNumber()), 0);
}

void TestCoBrandChoice::everyLaterDrawReplacesNumber()
{
    ScriptedRandom random;
    // 0.5 gives 0.5 * 6 + 1 = 4; 0.99 gives 6.94, which rounds to 7 and overwrites the 4.
    random.values = {0.5f, 0.99f};
    CoBrandChoice choice(random);
    QCOMPARE(choice.CoBrand_Randomize(), Front::FullBrand);
    QCOMPARE(int(choice.intCoBrandRandomNumber()), 4);
    QCOMPARE(choice.CoBrand_Randomize(), Front::Unchanged);
    QCOMPARE(int(choice.intCoBrandRandomNumber()), 7);
}

QTEST_APPLESS_MAIN(TestCoBrandChoice)
#include "tst_cobrandchoice.moc"

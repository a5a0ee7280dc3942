#include "app/ImmediateProcessEnd.h"

#include <QProcess>
#include <QTest>

class TestImmediateProcessEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endsWithStatusAfterItsLastStep_data();
    void endsWithStatusAfterItsLastStep();
    void leakFailsSanitizerRun();
};

namespace {

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Run runLeakyEnd(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(LEAKYEND_PATH), args);
    Run run;
    // A leak check of a small process takes well under a minute even under
    // the sanitizers; the test fails rather than hangs if it does not end.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(-1);
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

void TestImmediateProcessEnd::endsWithStatusAfterItsLastStep_data()
{
    QTest::addColumn<int>("status");

    QTest::newRow("ordinary end") << 0;
    QTest::newRow("end with a failure status") << 3;
}

void TestImmediateProcessEnd::endsWithStatusAfterItsLastStep()
{
    QFETCH(int, status);
    const Run run = runLeakyEnd({QString::number(status)});
    QCOMPARE(run.status, status);
    // The last step ran, and what was written before the end was not lost.
    QCOMPARE(run.out, QByteArray("running\nbefore end\n"));
    QVERIFY2(!run.err.contains("LeakSanitizer"), run.err.constData());
}

void TestImmediateProcessEnd::leakFailsSanitizerRun()
{
    if (!ImmediateProcessEnd::checksLeaks())
        QSKIP("this build has no leak checker (the asan preset has)");
    const Run run = runLeakyEnd({QStringLiteral("0"), QStringLiteral("leak")});
    QVERIFY2(run.status != 0, run.err.constData());
    QVERIFY2(run.err.contains("ERROR: LeakSanitizer"), run.err.constData());
    QCOMPARE(run.out, QByteArray("running\nbefore end\n"));
}

QTEST_GUILESS_MAIN(TestImmediateProcessEnd)
#include "tst_immediateprocessend.moc"

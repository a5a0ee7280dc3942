#include "ScriptedMessageBoxes.h"

#include "app/InstanceGuard.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Another copy of the program, as far as the lock is concerned.
class Holder
{
public:
    explicit Holder(const QString &lockPath)
    {
        m_process.setProgram(QStringLiteral(LOCKHOLDER_PATH));
        m_process.setArguments({lockPath});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    ~Holder()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(-1);
        }
    }

    // What the copy said about the lock; empty if it died without a word.
    // Waits as long as it takes: the copy either answers or ends.
    QString answer()
    {
        if (!m_process.waitForStarted(-1))
            return {};
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(-1))
                return {};
        }
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }

    // SIGKILL on Unix: the copy gets no chance to tidy up.
    void killHard()
    {
        m_process.kill();
        m_process.waitForFinished(-1);
    }

    int endNormally()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(-1);
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool age(const QString &path, qint64 seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime);
}

} // namespace

class TestInstanceGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void onlyCopyGetsLock();
    void secondGuardInSameProcessIsRefused();
    void releaseRemovesLockFile();
    void copyHoldingLockRefusesNextStart();
    void refusedStartShowsMessage();
    void killedCopyDoesNotBlockNextStart();
    void copyThatEndedNormallyFreesLock();
    void liveCopyKeepsAnOldLock();
    void leftoverLockWithoutOwnerIsTaken_data();
    void leftoverLockWithoutOwnerIsTaken();
    void simultaneousStartsLeaveExactlyOneRunning();
    void unusableFolderDoesNotRefuseStart();
    void lockFilePathFor_data();
    void lockFilePathFor();
    void defaultLockIsInUsersRuntimeFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString lockPath() const { return m_dir->filePath(QStringLiteral("ZelFreeKelvaro.lock")); }
};

void TestInstanceGuard::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestInstanceGuard::onlyCopyGetsLock()
{
    InstanceGuard guard(lockPath());
    QVERIFY(!guard.isHeld());
    QVERIFY(guard.tryAcquire());
    QVERIFY(guard.isHeld());
    QVERIFY(QFile::exists(lockPath()));
    // Asking again is harmless and still true.
    QVERIFY(guard.tryAcquire());
}

void TestInstanceGuard::secondGuardInSameProcessIsRefused()
{
    InstanceGuard first(lockPath());
    InstanceGuard second(lockPath());
    QVERIFY(first.tryAcquire());
    QVERIFY(!second.tryAcquire());
    QVERIFY(!second.isHeld());

    first.release();
    QVERIFY(second.tryAcquire());
}

void TestInstanceGuard::releaseRemovesLockFile()
{
    {
        InstanceGuard guard(lockPath());
        QVERIFY(guard.tryAcquire());
        guard.release();
        QVERIFY(!guard.isHeld());
        QVERIFY(!QFile::exists(lockPath()));
        QVERIFY(guard.tryAcquire());
    }
    // Destruction lets go as well.
    QVERIFY(!QFile::exists(lockPath()));
}

void TestInstanceGuard::copyHoldingLockRefusesNextStart()
{
    Holder running(lockPath());
    QCOMPARE(running.answer(), QStringLiteral("held"));

    InstanceGuard guard(lockPath());
    QVERIFY(!guard.tryAcquire());

    Holder third(lockPath());
    QCOMPARE(third.answer(), QStringLiteral("refused"));
    // The running copy is not disturbed.
    QCOMPARE(running.process().state(), QProcess::Running);
}

void TestInstanceGuard::refusedStartShowsMessage()
{
    Holder running(lockPath());
    QCOMPARE(running.answer(), QStringLiteral("held"));

    ScriptedMessageBoxes messages;
    InstanceGuard guard(lockPath());
    QVERIFY(!guard.CheckPreviousInstance(messages));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().icon, MessageBoxes::Icon::Information);
    QCOMPARE(messages.shown.first().caption, QStringLiteral("Zel Kelvaro"));
    QCOMPARE(messages.shown.first().text, QStringLiteral("Application is already running"));
    QVERIFY(!messages.shown.first().question);

    // Alone, the check says nothing and takes the lock.
    running.killHard();
    ScriptedMessageBoxes quiet;
    QVERIFY(guard.CheckPreviousInstance(quiet));
    QVERIFY(quiet.shown.isEmpty());
    QVERIFY(guard.isHeld());
}

void TestInstanceGuard::killedCopyDoesNotBlockNextStart()
{
    Holder crashed(lockPath());
    QCOMPARE(crashed.answer(), QStringLiteral("held"));
    crashed.killHard();
    QCOMPARE(crashed.process().exitStatus(), QProcess::CrashExit);
    QVERIFY(QFile::exists(lockPath())); // left behind

    InstanceGuard guard(lockPath());
    QVERIFY(guard.tryAcquire());

    // And the lock now really belongs to this copy.
    Holder another(lockPath());
    QCOMPARE(another.answer(), QStringLiteral("refused"));
}

void TestInstanceGuard::copyThatEndedNormallyFreesLock()
{
    Holder running(lockPath());
    QCOMPARE(running.answer(), QStringLiteral("held"));
    QCOMPARE(running.endNormally(), 0);
    QVERIFY(!QFile::exists(lockPath()));

    InstanceGuard guard(lockPath());
    QVERIFY(guard.tryAcquire());
}

void TestInstanceGuard::liveCopyKeepsAnOldLock()
{
    // A copy left running for a day: its lock is far older than any stale
    // time, yet it is alive and must keep it.
    Holder running(lockPath());
    QCOMPARE(running.answer(), QStringLiteral("held"));
    QVERIFY(age(lockPath(), 24 * 3600));

    InstanceGuard guard(lockPath());
    QVERIFY(!guard.tryAcquire());
    QVERIFY(QFile::exists(lockPath()));
    QCOMPARE(running.process().state(), QProcess::Running);
}

void TestInstanceGuard::leftoverLockWithoutOwnerIsTaken_data()
{
    QTest::addColumn<QByteArray>("content");

    // What a power loss can leave: a file created but never filled, or
    // filled with bytes that are not a lock's owner record.
    QTest::newRow("empty file from before a power loss") << QByteArray();
    QTest::newRow("damaged file from before a power loss") << QByteArray("\x01\x02garbage\xff", 11);
}

void TestInstanceGuard::leftoverLockWithoutOwnerIsTaken()
{
    QFETCH(QByteArray, content);
    QVERIFY(writeFile(lockPath(), content));
    QVERIFY(age(lockPath(), 3600));

    InstanceGuard guard(lockPath());
    QVERIFY(guard.tryAcquire());
    QVERIFY(guard.isHeld());
}

void TestInstanceGuard::simultaneousStartsLeaveExactlyOneRunning()
{
    std::vector<std::unique_ptr<Holder>> copies;
    for (int i = 0; i < 8; ++i)
        copies.push_back(std::make_unique<Holder>(lockPath()));

    QStringList answers;
    for (auto &copy : copies)
        answers << copy->answer();
    QCOMPARE(answers.count(QStringLiteral("held")), 1);
    QCOMPARE(answers.count(QStringLiteral("refused")), 7);
}

void TestInstanceGuard::unusableFolderDoesNotRefuseStart()
{
    // The lock's folder cannot exist: a plain file has its name. That says
    // nothing about other copies, so the program starts.
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("runtime")), "a file"));
    InstanceGuard guard(m_dir->filePath(QStringLiteral("runtime/ZelFreeKelvaro.lock")));
    ScriptedMessageBoxes messages;
    QVERIFY(guard.CheckPreviousInstance(messages));
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(!guard.isHeld());
}

void TestInstanceGuard::lockFilePathFor_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("temp");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("expected");

    QTest::newRow("runtime folder is the user's own")
        << QStringLiteral("/run/user/1000") << QStringLiteral("/tmp") << QStringLiteral("alice")
        << QStringLiteral("/run/user/1000/ZelFreeKelvaro.lock");
    QTest::newRow("shared temporary folder carries the user's name")
        << QString() << QStringLiteral("/tmp") << QStringLiteral("alice")
        << QStringLiteral("/tmp/ZelFreeKelvaro-alice.lock");
    QTest::newRow("another user in the temporary folder gets another file")
        << QString() << QStringLiteral("/tmp") << QStringLiteral("bob")
        << QStringLiteral("/tmp/ZelFreeKelvaro-bob.lock");
}

void TestInstanceGuard::lockFilePathFor()
{
    QFETCH(QString, runtime);
    QFETCH(QString, temp);
    QFETCH(QString, user);
    QFETCH(QString, expected);
    QCOMPARE(InstanceGuard::lockFilePathFor(runtime, temp, user), expected);
}

void TestInstanceGuard::defaultLockIsInUsersRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        QSKIP("run through ctest, which gives the test its own XDG_RUNTIME_DIR");
    QCOMPARE(InstanceGuard::defaultLockFilePath(), runtime + QStringLiteral("/ZelFreeKelvaro.lock"));
    QCOMPARE(InstanceGuard().lockFilePath(), InstanceGuard::defaultLockFilePath());
}

QTEST_GUILESS_MAIN(TestInstanceGuard)
#include "tst_instanceguard.moc"

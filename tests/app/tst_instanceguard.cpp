#include "LockHolder.h"
#include "PlantedFiles.h"
#include "ScriptedMessageBoxes.h"

#include "app/InstanceGuard.h"
#include "ProgramIdentity.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QScopeGuard>

#include <memory>
#include <vector>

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
    void oddEntryAtLockNameIsNoCopy_data();
    void oddEntryAtLockNameIsNoCopy();
    void entryThatCannotGoMeansNoLock();
    void lockFilePathFor_data();
    void lockFilePathFor();
    void defaultLockIsInUsersRuntimeFolder();
    void runtimeFolderOthersMayWriteIsPassedOver_data();
    void runtimeFolderOthersMayWriteIsPassedOver();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString lockPath() const { return m_dir->filePath(QStringLiteral(KELVARO_EXECUTABLE ".lock")); }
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
    LockHolder running(lockPath());
    QCOMPARE(running.answer(), QStringLiteral("held"));

    InstanceGuard guard(lockPath());
    QVERIFY(!guard.tryAcquire());

    LockHolder third(lockPath());
    QCOMPARE(third.answer(), QStringLiteral("refused"));
    // The running copy is not disturbed.
    QCOMPARE(running.process().state(), QProcess::Running);
}

void TestInstanceGuard::refusedStartShowsMessage()
{
    LockHolder running(lockPath());
    QCOMPARE(running.answer(), QStringLiteral("held"));

    ScriptedMessageBoxes messages;
    InstanceGuard guard(lockPath());
    QVERIFY(!guard.CheckPreviousInstance(messages));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().icon, MessageBoxes::Icon::Information);
    QCOMPARE(messages.shown.first().caption, QStringLiteral(KELVARO_TITLE));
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
    LockHolder crashed(lockPath());
    QCOMPARE(crashed.answer(), QStringLiteral("held"));
    crashed.killHard();
    QCOMPARE(crashed.process().exitStatus(), QProcess::CrashExit);
    QVERIFY(QFile::exists(lockPath())); // left behind

    InstanceGuard guard(lockPath());
    QVERIFY(guard.tryAcquire());

    // And the lock now really belongs to this copy.
    LockHolder another(lockPath());
    QCOMPARE(another.answer(), QStringLiteral("refused"));
}

void TestInstanceGuard::copyThatEndedNormallyFreesLock()
{
    LockHolder running(lockPath());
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
#ifdef Q_OS_WIN
    QSKIP("a held lock file cannot be opened by another process on Windows (its holder shares it for reading "
          "only), so it can be neither aged nor removed while the copy lives");
#endif
    LockHolder running(lockPath());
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
    std::vector<std::unique_ptr<LockHolder>> copies;
    for (int i = 0; i < 8; ++i)
        copies.push_back(std::make_unique<LockHolder>(lockPath()));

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
    InstanceGuard guard(m_dir->filePath(QStringLiteral("runtime/" KELVARO_EXECUTABLE ".lock")));
    ScriptedMessageBoxes messages;
    QVERIFY(guard.CheckPreviousInstance(messages));
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(!guard.isHeld());
}

void TestInstanceGuard::oddEntryAtLockNameIsNoCopy_data()
{
    QTest::addColumn<QString>("kind");

#ifdef Q_OS_UNIX
    // Opening a FIFO waits for a writer: the copy must not even try.
    QTest::newRow("FIFO") << QStringLiteral("fifo");
#endif
    QTest::newRow("empty folder") << QStringLiteral("folder");
    QTest::newRow("link that leads nowhere") << QStringLiteral("dangling link");
    // Whatever the link leads to, it is not this folder's lock.
    QTest::newRow("link to a lock a live copy holds elsewhere") << QStringLiteral("link to held lock");
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        QTest::newRow("file of another user") << QStringLiteral("other user's file");
#endif
}

void TestInstanceGuard::oddEntryAtLockNameIsNoCopy()
{
    QFETCH(QString, kind);
    std::unique_ptr<LockHolder> elsewhere;
    const QString target = m_dir->filePath(QStringLiteral("elsewhere/" KELVARO_EXECUTABLE ".lock"));
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
#ifdef Q_OS_WIN
    if (kind.contains(u"link"))
        QSKIP("QFile::link makes a shortcut file (.lnk) on Windows, not a symbolic link");
#endif
    if (kind == QStringLiteral("fifo")) {
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(lockPath()).constData(), 0600), 0);
#endif
    } else if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir().mkdir(lockPath()));
    } else if (kind == QStringLiteral("dangling link")) {
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")), lockPath()));
    } else if (kind == QStringLiteral("link to held lock")) {
        elsewhere = std::make_unique<LockHolder>(target);
        QCOMPARE(elsewhere->answer(), QStringLiteral("held"));
        QVERIFY(QFile::link(target, lockPath()));
    } else {
#ifdef Q_OS_UNIX
        QVERIFY(writeFile(lockPath(), "12345\n" KELVARO_EXECUTABLE "\nhost\n"));
        QCOMPARE(::chown(QFile::encodeName(lockPath()).constData(), 65534, 65534), 0);
#endif
    }

    // In a separate process, so that a copy stuck in an open fails the test
    // instead of hanging it.
    LockHolder copy(lockPath());
    QCOMPARE(copy.answer(), QStringLiteral("held"));
    QVERIFY(QFileInfo(lockPath()).isFile() && !QFileInfo(lockPath()).isSymLink());
    // And it is a real lock: the next copy is refused.
    LockHolder next(lockPath());
    QCOMPARE(next.answer(), QStringLiteral("refused"));
    if (elsewhere) {
        QCOMPARE(elsewhere->process().state(), QProcess::Running);
        QVERIFY(QFileInfo::exists(target));
    }
}

void TestInstanceGuard::entryThatCannotGoMeansNoLock()
{
    // A folder with something in it stays; the program starts unguarded
    // rather than not at all.
    QVERIFY(QDir().mkpath(lockPath() + QStringLiteral("/inside")));
    LockHolder copy(lockPath());
    QCOMPARE(copy.answer(), QStringLiteral("free"));
    QVERIFY(QFileInfo(lockPath() + QStringLiteral("/inside")).isDir());
}

void TestInstanceGuard::lockFilePathFor_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("cache");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");

    QTest::newRow("runtime folder is the user's own")
        << QStringLiteral("/run/user/1000") << QStringLiteral("/home/alice/.cache") << QStringLiteral("pc1")
        << QStringLiteral("/run/user/1000/" KELVARO_EXECUTABLE ".lock");
    QTest::newRow("no private runtime folder: the program's folder in the user's cache")
        << QString() << QStringLiteral("/home/alice/.cache") << QStringLiteral("pc1")
        << QStringLiteral("/home/alice/.cache/" KELVARO_EXECUTABLE "/" KELVARO_EXECUTABLE "-pc1.lock");
    QTest::newRow("another machine sharing the home gets another file")
        << QString() << QStringLiteral("/home/alice/.cache") << QStringLiteral("pc2")
        << QStringLiteral("/home/alice/.cache/" KELVARO_EXECUTABLE "/" KELVARO_EXECUTABLE "-pc2.lock");
    QTest::newRow("neither: no lock") << QString() << QString() << QStringLiteral("pc1") << QString();
}

void TestInstanceGuard::lockFilePathFor()
{
    QFETCH(QString, runtime);
    QFETCH(QString, cache);
    QFETCH(QString, host);
    QFETCH(QString, expected);
    QCOMPARE(InstanceGuard::lockFilePathFor(runtime, cache, host), expected);
}

void TestInstanceGuard::defaultLockIsInUsersRuntimeFolder()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no runtime folder; the lock is in local application data: tst_windowsplaces checks it");
#endif
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        QSKIP("run through ctest, which gives the test its own XDG_RUNTIME_DIR");
    QCOMPARE(InstanceGuard::defaultLockFilePath(), runtime + QStringLiteral("/" KELVARO_EXECUTABLE ".lock"));
    QCOMPARE(InstanceGuard().lockFilePath(), InstanceGuard::defaultLockFilePath());
}

void TestInstanceGuard::runtimeFolderOthersMayWriteIsPassedOver_data()
{
    QTest::addColumn<bool>("sessionFolder"); // XDG_RUNTIME_DIR names the other user's folder
    QTest::addColumn<bool>("inCache");       // where the lock goes: the cache, or Qt's stand-in

#ifdef Q_OS_UNIX
    // Qt then makes its own stand-in in the temporary folder, private to the user.
    QTest::newRow("session's runtime folder belongs to another user") << true << false;
    // The stand-in's name is taken: the user's cache is left.
    QTest::newRow("no session's folder; another user made Qt's stand-in first") << false << true;
#endif
}

void TestInstanceGuard::runtimeFolderOthersMayWriteIsPassedOver()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, sessionFolder);
    QFETCH(bool, inCache);
    if (geteuid() != 0)
        QSKIP("needs root to make a folder of another user");
    // A temporary folder like /tmp, and in it a folder of the other user's,
    // owner-only like a runtime folder.
    const QString shared = m_dir->filePath(QStringLiteral("tmp"));
    const QString cache = m_dir->filePath(QStringLiteral("home/.cache"));
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(QFile::setPermissions(shared, QFileDevice::Permissions(0x7777)));
    const QString standIn = shared + u"/runtime-" + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    const QString foreign = sessionFolder ? shared + QStringLiteral("/session") : standIn;
    QVERIFY(QDir().mkdir(foreign));
    QCOMPARE(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    QVERIFY(QFile::setPermissions(foreign, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qputenv("TMPDIR", oldTemp);
        qputenv("XDG_CACHE_HOME", oldCache);
    });
    if (sessionFolder)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(foreign));
    else
        qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(shared));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));

    const QString folder = inCache ? cache + QStringLiteral("/" KELVARO_EXECUTABLE) : standIn;
    const QString expected = folder
        + (inCache ? u"/" KELVARO_EXECUTABLE "-" + QSysInfo::machineHostName() + u".lock"
                   : QStringLiteral("/" KELVARO_EXECUTABLE ".lock"));
    QCOMPARE(InstanceGuard::defaultLockFilePath(), expected);
    InstanceGuard guard;
    QVERIFY(guard.tryAcquire());
    QVERIFY(guard.isHeld());
    QVERIFY(QFile::exists(expected));
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, geteuid());
    QCOMPARE(st.st_mode & 07777, mode_t(0700));
    // The other user's folder is left as it was, and nothing of the user's
    // lies open in the shared folder.
    QCOMPARE(::lstat(QFile::encodeName(foreign).constData(), &st), 0);
    QCOMPARE(st.st_uid, uid_t(65534));
    for (const QFileInfo &entry :
         QDir(shared).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QVERIFY2(entry.isDir() && !entry.isSymLink(), qPrintable(entry.fileName()));
        QVERIFY2(entry.filePath() == foreign || entry.filePath() == folder, qPrintable(entry.fileName()));
    }
#endif
}

QTEST_GUILESS_MAIN(TestInstanceGuard)
#include "tst_instanceguard.moc"

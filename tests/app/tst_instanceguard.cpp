#include "LockHolder.h"
#include "PlantedFiles.h"
#include "ScriptedMessageBoxes.h"

#include "app/InstanceGuard.h"
#include "ProgramIdentity.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QStringList>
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
    void lockWithoutLiveCopyIsReplacedAtOnce_data();
    void lockWithoutLiveCopyIsReplacedAtOnce();
    void liveOrStartingCopyIsRespected_data();
    void liveOrStartingCopyIsRespected();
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
    void fixedFolderNotPrivatelyOursIsPassedOver_data();
    void fixedFolderNotPrivatelyOursIsPassedOver();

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

namespace {

// Unix rights as Qt's permission flags.
QFileDevice::Permissions permissionsOf(int mode)
{
    return QFileDevice::Permissions(((mode >> 6) & 7) << 12 | ((mode >> 3) & 7) << 4 | (mode & 7));
}

// A copy of the program bound by the file's rights as every user is: root
// reads and writes any file, so as root the holder runs without the powers
// that let it.
QStringList boundByRights()
{
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        return {QStringLiteral("setpriv"), QStringLiteral("--bounding-set=-dac_override,-dac_read_search,-fowner")};
#endif
    return {};
}

// What a copy writes into its lock, naming a process that has ended.
QByteArray deadCopysRecord()
{
    QProcess ended;
    ended.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-help")});
    ended.waitForStarted();
    const qint64 pid = ended.processId();
    ended.waitForFinished();
    return QByteArray::number(pid) + "\n" KELVARO_EXECUTABLE "\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

} // namespace

void TestInstanceGuard::lockWithoutLiveCopyIsReplacedAtOnce_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("ageSeconds");

    // No copy holds these: each one is taken over at once, whatever it says
    // and however new it is.
    const QByteArray dead = deadCopysRecord();
    QTest::newRow("read-only, from a copy that died an hour ago") << dead << 0444 << 3600;
    QTest::newRow("read-only, from a copy that died a moment ago") << dead << 0444 << 0;
    QTest::newRow("garbage written a moment ago") << QByteArray("\x01\x02garbage\xff", 11) << 0600 << 0;
#ifdef Q_OS_UNIX
    QTest::newRow("no rights at all, from a copy that died an hour ago") << dead << 0 << 3600;
    QTest::newRow("no rights at all and empty, made a moment ago") << QByteArray() << 0 << 0;
    // Made empty long enough ago that no starting copy is still at it.
    QTest::newRow("empty, made a minute ago") << QByteArray() << 0600 << 60;
#endif
}

void TestInstanceGuard::lockWithoutLiveCopyIsReplacedAtOnce()
{
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(int, ageSeconds);
    QVERIFY(writeFile(lockPath(), content));
    if (ageSeconds > 0)
        QVERIFY(age(lockPath(), ageSeconds));
    QVERIFY(QFile::setPermissions(lockPath(), permissionsOf(mode)));

    LockHolder copy(lockPath(), boundByRights());
    QCOMPARE(copy.answer(), QStringLiteral("held"));
    QVERIFY(QFileInfo(lockPath()).isReadable() && QFileInfo(lockPath()).isWritable());
    // It is the copy's own lock now: the next one is refused.
    LockHolder next(lockPath(), boundByRights());
    QCOMPARE(next.answer(), QStringLiteral("refused"));
}

void TestInstanceGuard::liveOrStartingCopyIsRespected_data()
{
    QTest::addColumn<QString>("what");

#ifdef Q_OS_UNIX
    // A running copy's lock whose rights or contents were changed under it:
    // the copy still holds it.
    QTest::newRow("running copy's lock made read-only") << QStringLiteral("read-only");
    QTest::newRow("running copy's lock made unreadable") << QStringLiteral("no rights");
    QTest::newRow("running copy's lock emptied an hour ago") << QStringLiteral("emptied");
    // A copy that has just made its lock and not yet locked it.
    QTest::newRow("new empty file nobody holds yet") << QStringLiteral("starting");
#else
    QSKIP("a running copy's lock cannot be changed by another process on Windows; one that is starting holds it "
          "from the moment it exists");
#endif
}

void TestInstanceGuard::liveOrStartingCopyIsRespected()
{
    QFETCH(QString, what);
    std::unique_ptr<LockHolder> running;
    if (what == QStringLiteral("starting")) {
        QVERIFY(writeFile(lockPath(), QByteArray()));
    } else {
        running = std::make_unique<LockHolder>(lockPath());
        QCOMPARE(running->answer(), QStringLiteral("held"));
        if (what == QStringLiteral("emptied")) {
            QVERIFY(writeFile(lockPath(), QByteArray()));
            QVERIFY(age(lockPath(), 3600));
        }
        QVERIFY(QFile::setPermissions(lockPath(),
                                      permissionsOf(what == QStringLiteral("read-only")       ? 0444
                                                        : what == QStringLiteral("no rights") ? 0
                                                                                              : 0600)));
    }

    LockHolder copy(lockPath(), boundByRights());
    QCOMPARE(copy.answer(), QStringLiteral("refused"));
    QVERIFY(QFileInfo::exists(lockPath()));
    if (running)
        QCOMPARE(running->process().state(), QProcess::Running);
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

void TestInstanceGuard::fixedFolderNotPrivatelyOursIsPassedOver_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("used"); // the fixed folder holds the lock

#ifdef Q_OS_UNIX
    QTest::newRow("nothing there yet") << QString() << true;
    QTest::newRow("the user's own, closed to others") << QStringLiteral("own 0700") << true;
    QTest::newRow("the user's own, open to others' reading") << QStringLiteral("own 0755") << false;
    QTest::newRow("the user's own link to a closed folder") << QStringLiteral("own link") << false;
    if (geteuid() == 0) {
        QTest::newRow("another user's folder") << QStringLiteral("other 0700") << false;
        QTest::newRow("another user's folder open to all") << QStringLiteral("other 0777") << false;
        QTest::newRow("another user's link to a folder of the user's") << QStringLiteral("other link") << false;
        QTest::newRow("another user's file") << QStringLiteral("other file") << false;
    }
#endif
}

void TestInstanceGuard::fixedFolderNotPrivatelyOursIsPassedOver()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, planted);
    QFETCH(bool, used);
    // Like /tmp: anyone may make names in it.
    const QString shared = m_dir->filePath(QStringLiteral("tmp"));
    const QString cache = m_dir->filePath(QStringLiteral("home/.cache"));
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(QFile::setPermissions(shared, QFileDevice::Permissions(0x7777)));
    const QString fixed = shared + QStringLiteral("/" KELVARO_EXECUTABLE "-%1").arg(geteuid());
    const QString mine = m_dir->filePath(QStringLiteral("mine"));
    QVERIFY(QDir().mkdir(mine));
    QVERIFY(QFile::setPermissions(mine, permissionsOf(0700)));
    const QByteArray name = QFile::encodeName(fixed);
    if (planted.endsWith(u"link"))
        QVERIFY(QFile::link(mine, fixed));
    else if (planted.endsWith(u"file"))
        QVERIFY(writeFile(fixed, "a file\n"));
    else if (!planted.isEmpty())
        QCOMPARE(::mkdir(name.constData(), 0700), 0);
    if (planted.endsWith(u"0755") || planted.endsWith(u"0777"))
        QCOMPARE(::chmod(name.constData(), planted.endsWith(u"0755") ? 0755 : 0777), 0);
    if (planted.startsWith(u"other"))
        QCOMPARE(::lchown(name.constData(), 65534, 65534), 0);
    struct stat before;
    const bool existed = ::lstat(name.constData(), &before) == 0;

    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qputenv("TMPDIR", oldTemp);
        qputenv("XDG_CACHE_HOME", oldCache);
    });
    // A runtime folder whose name Qt cannot decode sends the lock to the
    // fixed folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->path()) + "/run-\xff");
    qputenv("TMPDIR", QFile::encodeName(shared));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));

    const QString expected = used ? QString(fixed + QStringLiteral("/" KELVARO_EXECUTABLE ".lock"))
                                  : QString(cache + QStringLiteral("/" KELVARO_EXECUTABLE "/" KELVARO_EXECUTABLE "-")
                                            + QSysInfo::machineHostName() + QStringLiteral(".lock"));
    QCOMPARE(InstanceGuard::defaultLockFilePath(), expected);
    InstanceGuard guard;
    QVERIFY(guard.tryAcquire());
    QVERIFY(guard.isHeld());
    QVERIFY(QFile::exists(expected));
    // What was planted is left as it was, and nothing is put in the user's
    // folder a link leads to.
    struct stat after;
    if (existed && !used) {
        QCOMPARE(::lstat(name.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_mode, before.st_mode);
    }
    QVERIFY(QDir(mine).isEmpty());
#endif
}

QTEST_GUILESS_MAIN(TestInstanceGuard)
#include "tst_instanceguard.moc"

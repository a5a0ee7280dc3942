#include "CodeRange.h"
#include "LockHolder.h"
#include "PlantedFiles.h"

#include "app/QSettingsStore.h"
#include "ProgramIdentity.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

#ifdef Q_OS_UNIX
constexpr qint64 page = 4096;

// A small tmpfs of the test's own, mounted over an empty folder and taken
// away again when the test is over. Needs root.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString &folder, qint64 pages)
        : m_folder(folder)
    {
        m_mounted = QDir().mkpath(folder)
            && QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                  QStringLiteral("size=%1,mode=0755").arg(pages * page), QStringLiteral("kelvaro-test"),
                                  folder})
                == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    bool isMounted() const { return m_mounted; }

    bool remountReadOnly() const
    {
        return QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_folder})
            == 0;
    }

    qint64 freePages() const
    {
        struct statvfs st;
        return ::statvfs(QFile::encodeName(m_folder).constData(), &st) == 0 ? qint64(st.f_bavail) : -1;
    }

    // Fills the file system until only the given number of pages is free.
    bool fillLeaving(qint64 pages) const
    {
        const QByteArray filler = QFile::encodeName(m_folder + QStringLiteral("/filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(page, '\0');
        while (::write(fd, block.constData(), size_t(block.size())) == block.size()) {
        }
        const bool full = errno == ENOSPC;
        struct stat st;
        const bool cut = ::fstat(fd, &st) == 0 && ::ftruncate(fd, std::max<off_t>(0, st.st_size - pages * page)) == 0;
        ::close(fd);
        return full && cut && freePages() == pages;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};
#endif

} // namespace

class TestQSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void writtenValueReadsBack_data();
    void writtenValueReadsBack();
    void absentValueReadsEmpty();
    void laterWriteReplacesValue();
    void sectionsKeepValuesApart();
    void unwritableLocationFailsWrite_data();
    void unwritableLocationFailsWrite();
    void failedWriteDoesNotSpoilLaterCalls();
    void damagedFileFailsRead_data();
    void damagedFileFailsRead();
    void randomBytesNeverCrash();
    void wrongKindAtAPathFailsWithoutWaiting_data();
    void wrongKindAtAPathFailsWithoutWaiting();
    void lockNeverLetGoFailsWrite();
    void lockOfAWriterThatDiedIsTakenOver();
    void userStoreIsNamedAfterExecutable();
    void fileKeepsItsForm();
    void otherValuesSurviveAWrite();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void linkNotTheUsersAloneIsNeitherReadNorWritten_data();
    void linkNotTheUsersAloneIsNeitherReadNorWritten();
    void savedFileAndMadeFoldersAreTheUsersAlone();
    void leftoversOfACutShortSaveGo_data();
    void leftoversOfACutShortSaveGo();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestQSettingsStore::initTestCase()
{
    // Keeps the per-user store of the last test away from real settings,
    // on top of the private HOME the test runner gives us.
    QStandardPaths::setTestModeEnabled(true);
}

void TestQSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestQSettingsStore::writtenValueReadsBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain words") << QStringLiteral("Duration") << QStringLiteral("2026-12-12");
    // The scrambled key lies in 153..202 and scrambled dates in 130..142.
    QTest::newRow("key codes 153 to 202, value codes 128 to 170") << fromCodes(153, 202) << fromCodes(128, 170);
    QTest::newRow("value with a comma stays one text") << QStringLiteral("k") << QStringLiteral("a, b");
    QTest::newRow("value starting with @") << QStringLiteral("k") << QStringLiteral("@ByteArray(x)");
    QTest::newRow("value with line breaks") << QStringLiteral("k") << QStringLiteral("a\r\nb");
}

void TestQSettingsStore::writtenValueReadsBack()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    QVERIFY(QSettingsStore(path(QStringLiteral("s.ini"))).write(QStringLiteral("Settings"), key, value));
    // A second store object reads the file, not a copy held in memory.
    const auto read = QSettingsStore(path(QStringLiteral("s.ini"))).read(QStringLiteral("Settings"), key);
    QVERIFY(read.has_value());
    QCOMPARE(*read, value);
}

void TestQSettingsStore::absentValueReadsEmpty()
{
    QSettingsStore store(path(QStringLiteral("none.ini")));
    const auto read = store.read(QStringLiteral("Settings"), QStringLiteral("Duration"));
    QVERIFY(read.has_value());
    QCOMPARE(*read, QString());
    QVERIFY(!QFile::exists(path(QStringLiteral("none.ini"))));
}

void TestQSettingsStore::laterWriteReplacesValue()
{
    QSettingsStore store(path(QStringLiteral("s.ini")));
    QVERIFY(store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("first")));
    QVERIFY(store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("second")));
    QCOMPARE(store.read(QStringLiteral("Settings"), QStringLiteral("k")), QStringLiteral("second"));
}

void TestQSettingsStore::sectionsKeepValuesApart()
{
    QSettingsStore store(path(QStringLiteral("s.ini")));
    QVERIFY(store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("in settings")));
    QVERIFY(store.write(QStringLiteral("Other"), QStringLiteral("k"), QStringLiteral("in other")));
    QCOMPARE(store.read(QStringLiteral("Settings"), QStringLiteral("k")), QStringLiteral("in settings"));
    QCOMPARE(store.read(QStringLiteral("Other"), QStringLiteral("k")), QStringLiteral("in other"));
}

void TestQSettingsStore::unwritableLocationFailsWrite_data()
{
    // Both work even for root, unlike a folder without write permission.
    QTest::addColumn<QString>("blocker"); // made as a plain file, empty for none
    QTest::addColumn<QString>("folder");  // made as a folder, empty for none
    QTest::addColumn<QString>("settings");

    QTest::newRow("folder that cannot be made because a file has its name")
        << QStringLiteral("plain") << QString() << QStringLiteral("plain/sub/s.ini");
    QTest::newRow("settings path taken by a folder") << QString() << QStringLiteral("s.ini") << QStringLiteral("s.ini");
}

void TestQSettingsStore::unwritableLocationFailsWrite()
{
    QFETCH(QString, blocker);
    QFETCH(QString, folder);
    QFETCH(QString, settings);

    if (!blocker.isEmpty())
        QVERIFY(writeFile(path(blocker), "not a folder"));
    if (!folder.isEmpty())
        QVERIFY(QDir().mkpath(path(folder)));

    QSettingsStore store(path(settings));
    QVERIFY(!store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("v")));
}

void TestQSettingsStore::failedWriteDoesNotSpoilLaterCalls()
{
    const QString blocker = path(QStringLiteral("plain"));
    QVERIFY(writeFile(blocker, "not a folder"));
    QSettingsStore store(path(QStringLiteral("plain/s.ini")));
    QVERIFY(!store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("v")));

    QVERIFY(QFile::remove(blocker));
    QVERIFY(store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("v")));
    QCOMPARE(store.read(QStringLiteral("Settings"), QStringLiteral("k")), QStringLiteral("v"));
}

void TestQSettingsStore::damagedFileFailsRead_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("value that reads as a list") << QByteArray("[Settings]\nk=a, b\n");
    QTest::newRow("value that reads as bytes") << QByteArray("[Settings]\nk=@ByteArray(xyz)\n");
    QTest::newRow("unfinished section header") << QByteArray("[Settings]\nk=v\n[broken\n");
}

void TestQSettingsStore::damagedFileFailsRead()
{
    QFETCH(QByteArray, content);
    QVERIFY(writeFile(path(QStringLiteral("s.ini")), content));
    QCOMPARE(QSettingsStore(path(QStringLiteral("s.ini"))).read(QStringLiteral("Settings"), QStringLiteral("k")),
             std::nullopt);
}

void TestQSettingsStore::randomBytesNeverCrash()
{
    // QSettings reads most binary garbage without complaint (the update
    // reminder rejects what does not parse). Over a damaged file a read
    // changes nothing. A write either really replaces the value, or reports
    // failure: QSettings then often has rewritten the file with what it could
    // parse plus the new value, and still reports the format error it met.
    // Either way what reads back afterwards is the new value, the old one or
    // nothing of ours, never a third value. (Whether a damaged file reads as
    // a failure or as empty can change within one process: QSettings parses
    // a file once and keeps it, and only the first parse reports the error.)
    // Each round has a file of its own, as a start of the program would.
    const QString section = QStringLiteral("Settings");
    const QString key = QStringLiteral("k");
    QRandomGenerator random(20261212);
    for (int round = 0; round < 20; ++round) {
        QByteArray bytes(1 + random.bounded(4096), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        const QString file = path(QStringLiteral("s%1.ini").arg(round));
        QVERIFY(writeFile(file, bytes));
        QSettingsStore store(file);
        const std::optional<QString> before = store.read(section, key);
        QCOMPARE(readFile(file), bytes);
        const bool written = store.write(section, key, QStringLiteral("v"));
        const std::optional<QString> after = QSettingsStore(file).read(section, key);
        if (written)
            QCOMPARE(after, QStringLiteral("v"));
        else
            QVERIFY2(!after || after->isEmpty() || after == before || after == QStringLiteral("v"),
                     qPrintable(u"read back after a failed write: " + *after));
    }
}

void TestQSettingsStore::wrongKindAtAPathFailsWithoutWaiting_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("where"); // the file's name or its lock's
    QTest::addColumn<bool>("readable"); // whether the stored value still reads

    // Opening a FIFO waits for a writer that never comes.
#ifdef Q_OS_UNIX
    QTest::newRow("FIFO as the file") << QStringLiteral("fifo") << QStringLiteral("s.ini") << false;
    QTest::newRow("FIFO as the lock") << QStringLiteral("fifo") << QStringLiteral("s.ini.lock") << true;
#endif
    QTest::newRow("folder as the lock") << QStringLiteral("folder") << QStringLiteral("s.ini.lock") << true;
    QTest::newRow("link as the lock") << QStringLiteral("link") << QStringLiteral("s.ini.lock") << true;
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        QTest::newRow("old lock of another user") << QStringLiteral("foreign") << QStringLiteral("s.ini.lock") << true;
    else
        QTest::newRow("old lock the user may not read")
            << QStringLiteral("unreadable") << QStringLiteral("s.ini.lock") << true;
#endif
}

void TestQSettingsStore::wrongKindAtAPathFailsWithoutWaiting()
{
    QFETCH(QString, what);
    QFETCH(QString, where);
    QFETCH(bool, readable);

    const QString file = path(QStringLiteral("s.ini"));
    if (where != QStringLiteral("s.ini"))
        QVERIFY(QSettingsStore(file).write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("v")));
    const QString planted = path(where);
    if (what == QStringLiteral("fifo")) {
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(planted).constData(), 0600), 0);
#endif
    } else if (what == QStringLiteral("folder")) {
        QVERIFY(QDir().mkdir(planted));
    } else if (what == QStringLiteral("link")) {
        QVERIFY(QFile::link(path(QStringLiteral("nowhere")), planted));
    } else {
#ifdef Q_OS_UNIX
        QVERIFY(writeFile(planted, "1\n" KELVARO_EXECUTABLE "\nhost\n"));
        QVERIFY(age(planted, 3600));
        if (what == QStringLiteral("foreign"))
            QCOMPARE(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        else
            QVERIFY(QFile::setPermissions(planted, QFileDevice::Permissions()));
#endif
    }

    QSettingsStore store(file);
    const auto read = store.read(QStringLiteral("Settings"), QStringLiteral("k"));
    if (readable)
        QCOMPARE(read, QStringLiteral("v"));
    else
        QCOMPARE(read, std::nullopt);
    QVERIFY(!store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("w")));
    QVERIFY(QFileInfo::exists(planted) || QFileInfo(planted).isSymLink());
    if (readable)
        QCOMPARE(store.read(QStringLiteral("Settings"), QStringLiteral("k")), QStringLiteral("v"));
}

void TestQSettingsStore::lockNeverLetGoFailsWrite()
{
    const QString file = path(QStringLiteral("s.ini"));
    QVERIFY(QSettingsStore(file).write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("v")));
    // A live process keeps the lock and never lets go: the write gives up
    // after its bounded wait.
    LockHolder holder(file + QStringLiteral(".lock"));
    QCOMPARE(holder.answer(), QStringLiteral("held"));
    QSettingsStore store(file);
    QVERIFY(!store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("w")));
    QCOMPARE(store.read(QStringLiteral("Settings"), QStringLiteral("k")), QStringLiteral("v"));
}

void TestQSettingsStore::lockOfAWriterThatDiedIsTakenOver()
{
    const QString file = path(QStringLiteral("s.ini"));
    LockHolder died(file + QStringLiteral(".lock"));
    QCOMPARE(died.answer(), QStringLiteral("held"));
    died.killHard();
    QVERIFY(QFile::exists(file + QStringLiteral(".lock")));

    QSettingsStore store(file);
    QVERIFY(store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("v")));
    QCOMPARE(store.read(QStringLiteral("Settings"), QStringLiteral("k")), QStringLiteral("v"));
}

void TestQSettingsStore::userStoreIsNamedAfterExecutable()
{
#ifdef Q_OS_WIN
    QSKIP("the user's store is the registry on Windows, no file: tst_windowsplaces checks it there");
#endif
    QCOMPARE(QSettingsStore::applicationName(), QStringLiteral("tst_qsettingsstore"));

    QSettingsStore store;
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tst_qsettingsstore.conf");
    QCOMPARE(store.location(), expected);
    QVERIFY(store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("v")));
    QCOMPARE(store.read(QStringLiteral("Settings"), QStringLiteral("k")), QStringLiteral("v"));
    QVERIFY(QFile::exists(expected));
    QVERIFY(QFile::remove(expected));
}

void TestQSettingsStore::fileKeepsItsForm()
{
    // What every earlier version wrote and reads: the key percent-escaped,
    // the value as raw UTF-8.
    const QString file = path(QStringLiteral("s.ini"));
    QVERIFY(QSettingsStore(file).write(QStringLiteral("Settings"), QString::fromUtf16(u"\u0099\u00CA\u00C7"),
                                       QString::fromUtf16(u"\u0087\u0085-")));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Lines end as the platform's text files do.
    const QByteArray eol = QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows
        ? QByteArrayLiteral("\r\n")
        : QByteArrayLiteral("\n");
    QCOMPARE(written.readAll(), QByteArray("[Settings]" + eol + "%99%CA%C7=\xc2\x87\xc2\x85-" + eol));
}

void TestQSettingsStore::otherValuesSurviveAWrite()
{
    // Values the program never wrote, some of them lists, stay as they were.
    const QString file = path(QStringLiteral("s.ini"));
    QVERIFY(writeFile(file, "[General]\na=1\n\n[Other]\nlist=x, y\ntext=\"a, b\"\n\n[Settings]\nk=old\n"));
    QVERIFY(QSettingsStore(file).write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("new")));
    QSettings settings(file, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("a")), QVariant(QStringLiteral("1")));
    QCOMPARE(settings.value(QStringLiteral("Other/list")).toStringList(), QStringList({"x", "y"}));
    QCOMPARE(settings.value(QStringLiteral("Other/text")), QVariant(QStringLiteral("a, b")));
    QCOMPARE(settings.value(QStringLiteral("Settings/k")), QVariant(QStringLiteral("new")));
}

void TestQSettingsStore::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<int>("freePages"); // -1: plenty, but the file system turns read-only
    QTest::addColumn<int>("saves");     // 1 must save, 0 must not, -1 either way

    QTest::newRow("no page free") << 0 << 0;
    QTest::newRow("one page free") << 1 << 0;
    // Somewhere here the room becomes enough.
    for (int pages = 2; pages <= 6; ++pages)
        QTest::addRow("%d pages free", pages) << pages << -1;
    QTest::newRow("sixteen pages free") << 16 << 1;
    QTest::newRow("read-only") << -1 << 0;
}

void TestQSettingsStore::failedSaveKeepsTheOldFile()
{
    // On a file system that is full or read-only, a save either completes or
    // leaves the old file as it was, and says which; nothing of it is left
    // behind beside the file.
    QFETCH(int, freePages);
    QFETCH(int, saves);
#ifdef Q_OS_UNIX
    if (geteuid() != 0)
        QSKIP("mounting a small file system needs root");
    SmallFileSystem fs(path(QStringLiteral("fs")), 64);
    if (!fs.isMounted())
        QSKIP("no tmpfs can be mounted here");
    const QString file = path(QStringLiteral("fs/s.ini"));
    QVERIFY(QSettingsStore(file).write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("old")));
    QFile oldFile(file);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    const QByteArray old = oldFile.readAll();
    oldFile.close();
    if (freePages >= 0)
        QVERIFY(fs.fillLeaving(freePages));
    else
        QVERIFY(fs.remountReadOnly());

    QSettingsStore store(file);
    const bool saved = store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("new"));
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    const QByteArray now = oldFile.readAll();
    QCOMPARE(now, saved ? QByteArray("[Settings]\nk=new\n") : old);
    QCOMPARE(store.read(QStringLiteral("Settings"), QStringLiteral("k")),
             saved ? QStringLiteral("new") : QStringLiteral("old"));
    if (saves >= 0)
        QCOMPARE(saved, saves == 1);
    QStringList left =
        QDir(path(QStringLiteral("fs"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("filler"));
    QCOMPARE(left, QStringList{QStringLiteral("s.ini")});
#else
    Q_UNUSED(freePages);
    Q_UNUSED(saves);
    QSKIP("needs a file system the test can mount");
#endif
}

void TestQSettingsStore::linkNotTheUsersAloneIsNeitherReadNorWritten_data()
{
    QTest::addColumn<QString>("folder");  // where the link lies: "own" or "shared"
    QTest::addColumn<bool>("othersLink"); // another user owns the link
    QTest::addColumn<bool>("chain");      // the link leads to one in the shared folder
    QTest::addColumn<bool>("used");

#ifdef Q_OS_UNIX
    // Settings kept elsewhere through a link of the user's own.
    QTest::newRow("the user's link in the user's folder") << QStringLiteral("own") << false << false << true;
    // Anyone may swap a link in a shared folder for their own.
    QTest::newRow("the user's link in a shared folder") << QStringLiteral("shared") << false << false << false;
    QTest::newRow("the user's link to a link in a shared folder") << QStringLiteral("own") << false << true << false;
    if (geteuid() == 0) {
        QTest::newRow("another user's link in a shared folder") << QStringLiteral("shared") << true << false << false;
        QTest::newRow("another user's link in the user's folder") << QStringLiteral("own") << true << false << false;
    }
#else
    QSKIP("the settings live in the registry on Windows");
#endif
}

void TestQSettingsStore::linkNotTheUsersAloneIsNeitherReadNorWritten()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, folder);
    QFETCH(bool, othersLink);
    QFETCH(bool, chain);
    QFETCH(bool, used);
    const QString own = path(QStringLiteral("own"));
    const QString shared = path(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(own) && QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0700), 0);
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    // The file the link leads to: one of the user's own, which a write
    // through the link would replace.
    const QString target = own + QStringLiteral("/notes.txt");
    const QByteArray content = "[Settings]\nk=old\n";
    QVERIFY(writeFile(target, content));
    const QString link = (folder == QStringLiteral("own") ? own : shared) + QStringLiteral("/s.ini");
    if (chain) {
        QVERIFY(QFile::link(target, shared + QStringLiteral("/hop")));
        QVERIFY(QFile::link(shared + QStringLiteral("/hop"), link));
    } else {
        QVERIFY(QFile::link(target, link));
    }
    if (othersLink)
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);

    QSettingsStore store(link);
    const auto read = store.read(QStringLiteral("Settings"), QStringLiteral("k"));
    QCOMPARE(read.has_value(), used);
    QCOMPARE(store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("new")), used);
    if (used) {
        QCOMPARE(*read, QStringLiteral("old"));
        QCOMPARE(readFile(target), QByteArray("[Settings]\nk=new\n"));
    } else {
        QCOMPARE(readFile(target), content);
    }
    QVERIFY(QFileInfo(link).isSymLink());
#endif
}

void TestQSettingsStore::savedFileAndMadeFoldersAreTheUsersAlone()
{
#ifdef Q_OS_UNIX
    // The usual umask, which leaves new files and folders readable by all.
    const mode_t oldMask = ::umask(022);
    auto restore = qScopeGuard([oldMask] { ::umask(oldMask); });
    const QString home = path(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    QCOMPARE(::chmod(QFile::encodeName(home).constData(), 0755), 0);
    const QString file = home + QStringLiteral("/.config/new/s.ini");
    const auto modeOf = [](const QString &at) {
        struct stat st;
        return ::lstat(QFile::encodeName(at).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };

    QVERIFY(QSettingsStore(file).write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("v")));
    QCOMPARE(modeOf(file), 0600);
    QCOMPARE(modeOf(home + QStringLiteral("/.config")), 0700);
    QCOMPARE(modeOf(home + QStringLiteral("/.config/new")), 0700);
    // A folder that was there is left as it was.
    QCOMPARE(modeOf(home), 0755);
    // A file from before, readable by all, is the user's alone once saved.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    QVERIFY(QSettingsStore(file).write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("w")));
    QCOMPARE(modeOf(file), 0600);
#else
    QSKIP("the settings live in the registry on Windows");
#endif
}

void TestQSettingsStore::leftoversOfACutShortSaveGo_data()
{
    QTest::addColumn<QString>("leftover");
    QTest::addColumn<bool>("removed");

    QTest::newRow("scratch folder of a killed save") << QStringLiteral("s.ini-Ab3xYz") << true;
    QTest::newRow("scratch folder left closed") << QStringLiteral("s.ini-Ab3xYz closed") << true;
    // A save of another copy (on another machine sharing the home) is at it.
    QTest::newRow("scratch folder while a save runs") << QStringLiteral("s.ini-Ab3xYz saving") << false;
    QTest::newRow("folder of another name") << QStringLiteral("s.ini-old") << false;
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        QTest::newRow("another user's folder of a scratch name") << QStringLiteral("s.ini-Ab3xYz other") << false;
#endif
}

void TestQSettingsStore::leftoversOfACutShortSaveGo()
{
    QFETCH(QString, leftover);
    QFETCH(bool, removed);
    const QString file = path(QStringLiteral("s.ini"));
    QVERIFY(QSettingsStore(file).write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("v")));
    const QString scratch = path(leftover.section(u' ', 0, 0));
    QVERIFY(QDir().mkpath(scratch));
    // As big as the settings, as a save leaves it.
    QVERIFY(writeFile(scratch + QStringLiteral("/written.conf"), readFile(file)));
    std::unique_ptr<LockHolder> saving;
    if (leftover.endsWith(u"saving")) {
        saving = std::make_unique<LockHolder>(file + QStringLiteral(".lock"));
        QCOMPARE(saving->answer(), QStringLiteral("held"));
    }
#ifdef Q_OS_UNIX
    if (leftover.endsWith(u"closed"))
        QCOMPARE(::chmod(QFile::encodeName(scratch).constData(), 0), 0);
    if (leftover.endsWith(u"other"))
        QCOMPARE(::chown(QFile::encodeName(scratch).constData(), 65534, 65534), 0);
#endif

    const auto read = QSettingsStore(file).read(QStringLiteral("Settings"), QStringLiteral("k"));
    QCOMPARE(read, std::optional<QString>(QStringLiteral("v")));
    QCOMPARE(QFileInfo::exists(scratch), !removed);
    if (!removed)
        QVERIFY(QFileInfo::exists(scratch + QStringLiteral("/written.conf")));
}

QTEST_GUILESS_MAIN(TestQSettingsStore)
#include "tst_qsettingsstore.moc"

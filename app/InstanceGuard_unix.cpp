#include "app/InstanceGuard.h"

#include "app/PathChecks.h"
#include "app/UserFolders.h"
#include "ProgramIdentity.h"

#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString InstanceGuard::defaultLockFilePath()
{
    // Without a session's runtime folder, Qt offers one in the shared
    // temporary folder, and none when another user made that first. Qt's
    // own checks differ between versions, so the folder is checked here too.
    // A folder whose name Qt cannot decode stands for another, stray place,
    // where a second copy might not find the first one's lock: not used.
    const QString cache = UserFolders::reachable("XDG_CACHE_HOME", "/.cache")
        ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        : QString();
    if (!UserFolders::survivesDecoding(qgetenv("XDG_RUNTIME_DIR"))) {
        // The session names a runtime folder nobody can reach by its name:
        // one fixed folder of the user's own in the temporary folder takes
        // its place, the same for every copy. Any other user may take that
        // name first, so it is only used when it is the user's, closed to
        // everyone else, and no link; otherwise the cache folder serves.
        const QByteArray tmp = qgetenv("TMPDIR");
        const QString temporary = tmp.startsWith('/') && UserFolders::survivesDecoding(tmp) ? QFile::decodeName(tmp)
                                                                                            : QStringLiteral("/tmp");
        QString fixed = temporary + QStringLiteral("/%1-%2").arg(QStringLiteral(KELVARO_EXECUTABLE)).arg(::geteuid());
        if (!PathChecks::makePrivateFolder(fixed) || !PathChecks::isOwnerOnlyFolder(fixed))
            fixed.clear();
        return lockFilePathFor(fixed, cache, QSysInfo::machineHostName());
    }
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!PathChecks::isPrivateFolder(runtime))
        runtime.clear();
    return lockFilePathFor(runtime, cache, QSysInfo::machineHostName());
}

InstanceGuard::Leftover InstanceGuard::removeLeftover(const QString &path)
{
    // A running copy's lock is a file it made with O_EXCL, locked with
    // flock() at once and kept open and locked for its whole life; only then
    // does it write its process id into it. So the system lock alone tells
    // whether a copy stands behind the file: the id inside may name a
    // process that died or one that reused its number, and the file's age
    // says nothing either.
    const QByteArray name = QFile::encodeName(path);
    struct stat found;
    if (::lstat(name.constData(), &found) != 0 || !S_ISREG(found.st_mode) || found.st_uid != ::geteuid())
        return Leftover::None;
    // A copy makes its lock readable and writable for its owner; one the
    // owner may not read or write is a leftover (from an unusual umask, or
    // changed since). The owner may open it up again to look inside.
    const bool asCopiesMakeIt = (found.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR);
    if (!asCopiesMakeIt && ::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0)
        return Leftover::None;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Leftover::None;
    const auto closeIt = qScopeGuard([fd] { ::close(fd); });
    // Held: a copy runs (or is starting). Any other failure: a file system
    // without such locks, where QLockFile's own reading of the file decides.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return Leftover::None;
    struct stat held;
    if (::fstat(fd, &held) != 0 || held.st_ino != found.st_ino || held.st_dev != found.st_dev)
        return Leftover::None;
    // The one moment a starting copy's file is not yet locked: just made,
    // before its first byte.
    const qint64 age = qint64(std::time(nullptr)) - qint64(held.st_mtime);
    if (held.st_size == 0 && asCopiesMakeIt && age > -startingSeconds && age < startingSeconds)
        return Leftover::None;
    // Removed while locked, so that no other start takes it for free at the
    // same time.
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return Leftover::Removed;
    return Leftover::Stuck;
}

#include "app/InstanceGuard.h"

#include "app/PathChecks.h"
#include "app/UserFolders.h"
#include "ProgramIdentity.h"

#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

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
        // its place, the same for every copy (it is made private, or not
        // used, when the lock is taken).
        const QByteArray tmp = qgetenv("TMPDIR");
        const QString temporary = tmp.startsWith('/') && UserFolders::survivesDecoding(tmp) ? QFile::decodeName(tmp)
                                                                                            : QStringLiteral("/tmp");
        return lockFilePathFor(temporary
                                   + QStringLiteral("/%1-%2").arg(QStringLiteral(KELVARO_EXECUTABLE)).arg(::geteuid()),
                               cache, QSysInfo::machineHostName());
    }
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!PathChecks::isPrivateFolder(runtime))
        runtime.clear();
    return lockFilePathFor(runtime, cache, QSysInfo::machineHostName());
}

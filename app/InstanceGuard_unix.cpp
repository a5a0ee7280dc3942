#include "app/InstanceGuard.h"

#include "app/PathChecks.h"
#include "app/UserFolders.h"

#include <QStandardPaths>
#include <QSysInfo>

QString InstanceGuard::defaultLockFilePath()
{
    // Without a session's runtime folder, Qt offers one in the shared
    // temporary folder, and none when another user made that first. Qt's
    // own checks differ between versions, so the folder is checked here too.
    // A folder whose name Qt cannot decode stands for another, stray place,
    // where a second copy might not find the first one's lock: not used.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!PathChecks::isPrivateFolder(runtime) || !UserFolders::survivesDecoding(qgetenv("XDG_RUNTIME_DIR")))
        runtime.clear();
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!UserFolders::reachable("XDG_CACHE_HOME", "/.cache"))
        cache.clear();
    return lockFilePathFor(runtime, cache, QSysInfo::machineHostName());
}

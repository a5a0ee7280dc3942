#include "app/InstanceGuard.h"

#include "app/PathChecks.h"

#include <QStandardPaths>
#include <QSysInfo>

QString InstanceGuard::defaultLockFilePath()
{
    // Without a session's runtime folder, Qt offers one in the shared
    // temporary folder, and none when another user made that first. Qt's
    // own checks differ between versions, so the folder is checked here too.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!PathChecks::isPrivateFolder(runtime))
        runtime.clear();
    return lockFilePathFor(runtime, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
                           QSysInfo::machineHostName());
}

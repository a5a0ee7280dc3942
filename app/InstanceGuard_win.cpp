#include "app/InstanceGuard.h"

#include "ProgramIdentity.h"

#include <QStandardPaths>

QString InstanceGuard::defaultLockFilePath()
{
    // The user's local application data folder, in a folder of the maker's:
    // only the user may write there, and it does not travel with a roaming
    // profile to another machine, where a copy running here would wrongly
    // refuse a start. A killed copy blocks nothing: the system closes its
    // handle on the lock file, so the next start finds the lock stale and
    // takes it over at once.
    const QString localData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (localData.isEmpty())
        return {};
    return lockFilePathFor(localData + u'/' + QStringLiteral(KELVARO_MAKER), {}, {});
}

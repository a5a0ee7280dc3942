#include "app/InstanceGuard.h"

#include "ProgramIdentity.h"

#include <QFile>
#include <QFileInfo>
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

InstanceGuard::Leftover InstanceGuard::removeLeftover(const QString &path)
{
    // A running copy makes its lock with CreateFile and keeps it open from
    // that moment on, sharing it for reading only: while it lives, nobody
    // can delete the file. A file that can be deleted has no copy behind
    // it, whatever it says and however new it is. A read-only one (a copy
    // never makes it so) is made writable first, or it could not go.
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.isJunction())
        return Leftover::None;
    if (!info.isWritable())
        QFile::setPermissions(path, info.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QFile::remove(path) ? Leftover::Removed : Leftover::None;
}

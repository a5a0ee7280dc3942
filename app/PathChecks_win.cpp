#include "app/PathChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PathChecks {

// Windows has no FIFOs in the file system, and the user's local application
// data folder, where the program keeps its files, is the user's alone by its
// access rights; links (symbolic links and junctions) and kinds are what
// QFileInfo tells.

Kind ownEntryAt(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        return Kind::Other;
    if (!info.exists())
        return Kind::Nothing;
    return info.isFile() ? Kind::File : Kind::Other;
}

Kind targetAt(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Kind::Nothing;
    return info.isFile() ? Kind::File : Kind::Other;
}

bool isPrivateFolder(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && !info.isSymLink() && !info.isJunction();
}

bool isOwnerOnlyFolder(const QString &path)
{
    return isPrivateFolder(path);
}

bool makeFolders(const QString &path)
{
    // New folders inherit the access rights of the user's profile.
    return !path.isEmpty() && QDir().mkpath(path);
}

bool makePrivateFolder(const QString &path)
{
    return makeFolders(path) && isPrivateFolder(path);
}

bool linksAreTrusted(const QString &path)
{
    // The program keeps no settings file here (they are in the registry);
    // a file it is given is written where it leads.
    Q_UNUSED(path);
    return true;
}

bool restrictToOwner(const QString &path)
{
    // Owner-only rights come from the folder's access rights; what can be
    // set on the file is that it is not read-only.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool removeOwnFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink() || info.isJunction())
        return false;
    return QDir(path).removeRecursively();
}

bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink())
        return QDir().rmdir(path);
    return QFile::remove(path);
}

} // namespace PathChecks

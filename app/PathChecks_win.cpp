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

bool makePrivateFolder(const QString &path)
{
    return !path.isEmpty() && QDir().mkpath(path) && isPrivateFolder(path);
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

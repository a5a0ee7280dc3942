#include "app/PathChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace PathChecks {

namespace {

// What the link at path holds, as it stands (not resolved further).
QByteArray linkText(const QString &path)
{
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), buffer.data(), size_t(buffer.size()));
    if (length <= 0 || length >= buffer.size())
        return {};
    buffer.truncate(length);
    return buffer;
}

Kind kindOf(const struct stat &st, bool mustBeOwn)
{
    if (!S_ISREG(st.st_mode))
        return Kind::Other;
    if (mustBeOwn && st.st_uid != geteuid())
        return Kind::Other;
    return Kind::File;
}

} // namespace

Kind ownEntryAt(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Kind::Nothing : Kind::Other;
    return kindOf(st, true);
}

Kind targetAt(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Kind::Nothing : Kind::Other;
    return kindOf(st, false);
}

bool isPrivateFolder(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool isOwnerOnlyFolder(const QString &path)
{
    struct stat st;
    if (!isPrivateFolder(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return (st.st_mode & 07777) == 0700;
}

bool makeFolders(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // Every missing folder on the way is made here, from the top down, so
    // that none of them is left open to other users by the umask.
    qsizetype end = 0;
    while (end >= 0) {
        end = clean.indexOf(u'/', end + 1);
        const QByteArray folder = QFile::encodeName(end < 0 ? clean : clean.left(end));
        struct stat st;
        if (folder.isEmpty() || ::stat(folder.constData(), &st) == 0)
            continue;
        if (errno != ENOENT)
            return false;
        if (::mkdir(folder.constData(), 0700) == 0)
            ::chmod(folder.constData(), 0700); // a umask may have taken the owner's own rights
        else if (errno != EEXIST)
            return false;
    }
    struct stat st;
    return ::stat(QFile::encodeName(clean).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makePrivateFolder(const QString &path)
{
    return makeFolders(path) && isPrivateFolder(path);
}

bool linksAreTrusted(const QString &path)
{
    QString current = QDir::cleanPath(QDir(path).absolutePath());
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(QFile::encodeName(current).constData(), &st) != 0)
            return errno == ENOENT || errno == ENOTDIR;
        if (!S_ISLNK(st.st_mode))
            return true;
        const QString folder = QFileInfo(current).path();
        struct stat parent;
        if (st.st_uid != geteuid() || ::stat(QFile::encodeName(folder).constData(), &parent) != 0
            || (parent.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return false;
        const QString target = QFile::decodeName(linkText(current));
        if (target.isEmpty())
            return false;
        current = QDir::cleanPath(QDir(folder).absoluteFilePath(target));
    }
    return false;
}

bool restrictToOwner(const QString &path)
{
    return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}

bool removeOwnFolder(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    // A folder of the user's own that was left closed is opened for the
    // owner first, or nothing in it could go.
    ::chmod(QFile::encodeName(path).constData(), 0700);
    return QDir(path).removeRecursively();
}

bool removeEntry(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT;
    const int result = S_ISDIR(st.st_mode) ? ::rmdir(native.constData()) : ::unlink(native.constData());
    return result == 0 || errno == ENOENT;
}

} // namespace PathChecks

#include "app/IniFileUpdate.h"

#include "app/PathChecks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <optional>

namespace {

std::optional<QByteArray> readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Every byte reached the file, or false: a buffered write reports a full
// disk only when the buffer goes out, so the buffer is flushed and checked.
bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size() && file.flush();
}

// A list of texts reads back from the file as a list of variants holding
// texts; both are the same value.
QVariant comparable(const QVariant &value)
{
    if (value.typeId() != QMetaType::QStringList && value.typeId() != QMetaType::QVariantList)
        return value;
    QVariantList items;
    const QVariantList list = value.toList();
    for (const QVariant &item : list)
        items.append(comparable(item));
    return items;
}

QVariantMap valuesOf(const QSettings &settings)
{
    QVariantMap values;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        values.insert(key, comparable(settings.value(key)));
    return values;
}

// QSettings' serialisation of the old contents plus the new value, or
// nothing when it cannot be had complete. All files stay in scratch.
std::optional<QByteArray> serialised(const QTemporaryDir &scratch, const QByteArray &oldContents, const QString &key,
                                     const QString &value)
{
    const QString written = scratch.filePath(QStringLiteral("written.conf"));
    const QString reread = scratch.filePath(QStringLiteral("reread.conf"));
    QVariantMap expected;
    {
        QFile seed(written);
        if (!seed.open(QIODevice::WriteOnly) || !writeAll(seed, oldContents))
            return std::nullopt;
    }
    {
        QSettings settings(written, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError)
            return std::nullopt;
        settings.setValue(key, value);
        expected = valuesOf(settings);
        // A damaged file reports FormatError once every part of it has been
        // parsed, which sync does; whether what was written is whole is for
        // the check below to say.
        settings.sync();
        if (settings.status() == QSettings::AccessError)
            return std::nullopt;
    }
    // Under a new name QSettings reads the file afresh.
    if (!QFile::rename(written, reread))
        return std::nullopt;
    const std::optional<QByteArray> bytes = readAll(reread);
    if (!bytes)
        return std::nullopt;
    const QSettings check(reread, QSettings::IniFormat);
    if (valuesOf(check) != expected || check.status() != QSettings::NoError)
        return std::nullopt;
    return bytes;
}

// A QSettings reader of this process keeps what it read of the file and
// reads it again only when its size or its time (to the millisecond) has
// changed. A new file of the old size written within the same millisecond
// would go unseen; its time is moved on by a millisecond then.
void keepChangeVisible(const QString &file, const QFileInfo &before)
{
    const QFileInfo after(file);
    const QDateTime oldTime = before.lastModified();
    if (!before.exists() || after.size() != before.size() || after.lastModified() != oldTime)
        return;
    QFile touched(file);
    if (touched.open(QIODevice::Append))
        touched.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
}

// Each save serialises in a folder of its own beside the file: the file's
// name, a dash and six letters.
QString scratchTemplate(const QString &file)
{
    return file + QStringLiteral("-XXXXXX");
}

QString scratchPattern(const QString &fileName)
{
    return fileName + QStringLiteral("-??????");
}

} // namespace

bool IniFileUpdate::setValue(const QString &file, const QString &key, const QString &value, int lockWaitMs)
{
    const QFileInfo before(file);
    if (!PathChecks::makeFolders(before.absolutePath()))
        return false;
    QLockFile lock(file + u".lock");
    if (!lock.tryLock(lockWaitMs))
        return false;
    PathChecks::restrictToOwner(file + u".lock");

    QByteArray oldContents;
    if (before.exists()) {
        const std::optional<QByteArray> bytes = readAll(file);
        if (!bytes)
            return false;
        oldContents = *bytes;
    }
    const QTemporaryDir scratch(scratchTemplate(file));
    if (!scratch.isValid())
        return false;
    const std::optional<QByteArray> contents = serialised(scratch, oldContents, key, value);
    if (!contents)
        return false;

    // The new file takes the old one's rights, or the umask's when there was
    // none; it is made the user's alone before a byte of it is written.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !writeAll(out, *contents)) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    keepChangeVisible(file, before);
    return true;
}

void IniFileUpdate::removeLeftovers(const QString &file)
{
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    const QStringList found = folder.entryList({scratchPattern(info.fileName())},
                                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    if (found.isEmpty())
        return;
    QLockFile lock(file + u".lock");
    if (!lock.tryLock(0))
        return;
    for (const QString &name : found)
        PathChecks::removeOwnFolder(folder.filePath(name));
}

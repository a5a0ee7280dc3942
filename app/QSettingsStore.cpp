#include "app/QSettingsStore.h"

#include "app/PathChecks.h"
#include "ProgramIdentity.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QVariant>

namespace {

// QSettings waits for its lock file without any time limit, and some files
// at that name can never be taken: one it may not read, or one it may not
// remove once stale. Taking the lock once with a bounded wait finds those;
// after that only another writer's brief hold can keep QSettings waiting.
bool lockCanBeTaken(const QString &lockPath)
{
    switch (PathChecks::ownEntryAt(lockPath)) {
    case PathChecks::Kind::Nothing:
        return true; // nothing to wait for but a writer that comes just now
    case PathChecks::Kind::Other:
        return false;
    case PathChecks::Kind::File:
        break;
    }
    QLockFile lock(lockPath);
    if (!lock.tryLock(QSettingsStore::lockWaitMs))
        return false;
    lock.unlock();
    return true;
}

} // namespace

QSettingsStore::QSettingsStore() = default;

QSettingsStore::QSettingsStore(const QString &iniFilePath)
    : m_iniFilePath(iniFilePath)
{
}

QSettingsStore::~QSettingsStore() = default;

QString QSettingsStore::applicationName()
{
    if (QCoreApplication::instance()) {
        const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral(KELVARO_EXECUTABLE);
}

QString QSettingsStore::filePath() const
{
    if (!m_iniFilePath.isEmpty())
        return m_iniFilePath;
    return nativeFilePath();
}

std::unique_ptr<QSettings> QSettingsStore::open(Access access) const
{
    const QString file = filePath();
    if (file.isEmpty())
        return openNative();
    // A link to the file is fine (settings kept elsewhere); a FIFO would make
    // QSettings wait for a writer for ever.
    if (PathChecks::targetAt(file) == PathChecks::Kind::Other)
        return nullptr;
    // Only writing takes the lock.
    if (access == Access::Write && !lockCanBeTaken(file + u".lock"))
        return nullptr;
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

std::optional<QString> QSettingsStore::read(const QString &section, const QString &key)
{
    const auto settings = open(Access::Read);
    if (!settings || settings->status() != QSettings::NoError)
        return std::nullopt;
    settings->beginGroup(section);
    const QVariant value = settings->value(key);
    if (!value.isValid())
        return QString();
    // A damaged file can hold a list or a byte array under the key; that is
    // not a value this program wrote.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

bool QSettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    const auto settings = open(Access::Write);
    if (!settings || settings->status() != QSettings::NoError)
        return false;
    settings->beginGroup(section);
    settings->setValue(key, value);
    settings->endGroup();
    settings->sync();
    return settings->status() == QSettings::NoError;
}

QString QSettingsStore::location() const
{
    const QString file = filePath();
    if (!file.isEmpty())
        return file;
    return openNative()->fileName();
}

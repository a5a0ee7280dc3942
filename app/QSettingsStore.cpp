#include "app/QSettingsStore.h"

#include "app/IniFileUpdate.h"
#include "app/PathChecks.h"
#include "app/StandardError.h"
#include "ProgramIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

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

bool QSettingsStore::mayUse(const QString &file) const
{
    // A link of the user's own in the user's own folder is fine (settings
    // kept elsewhere); one that another user made or could swap would let
    // them choose which of the user's files gets overwritten, and what the
    // program reads.
    if (PathChecks::linksAreTrusted(file))
        return true;
    if (!m_toldUntrusted) {
        m_toldUntrusted = true;
        StandardError::say(QStringLiteral("the settings are neither read nor saved: %1 is a link that another user "
                                          "owns or could replace")
                               .arg(QDir::toNativeSeparators(file)));
    }
    return false;
}

std::unique_ptr<QSettings> QSettingsStore::open() const
{
    const QString file = filePath();
    if (file.isEmpty())
        return openNative();
    // A FIFO would make QSettings wait for a writer for ever.
    if (!mayUse(file) || PathChecks::targetAt(file) == PathChecks::Kind::Other)
        return nullptr;
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

void QSettingsStore::removeLeftovers()
{
    const QString file = filePath();
    if (m_tidied || file.isEmpty() || !mayUse(file)
        || PathChecks::ownEntryAt(file + u".lock") == PathChecks::Kind::Other)
        return;
    m_tidied = true;
    IniFileUpdate::removeLeftovers(file);
}

std::optional<QString> QSettingsStore::read(const QString &section, const QString &key)
{
    // The first use of the store in a run tidies up after a save that was
    // cut short in an earlier one.
    removeLeftovers();
    const auto settings = open();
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
    const QString file = filePath();
    if (!file.isEmpty()) {
        // QSettings' own sync can replace the file with an empty one on a
        // full disk and still report success; this update cannot. A lock
        // that is no plain file of the user's could never be taken.
        if (!mayUse(file) || PathChecks::targetAt(file) == PathChecks::Kind::Other
            || PathChecks::ownEntryAt(file + u".lock") == PathChecks::Kind::Other)
            return false;
        return IniFileUpdate::setValue(file, section + u'/' + key, value, lockWaitMs);
    }
    const auto settings = open();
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
    const auto native = openNative();
    return native ? native->fileName() : QString();
}

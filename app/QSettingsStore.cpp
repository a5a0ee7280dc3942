#include "app/QSettingsStore.h"

#include <QCoreApplication>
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
    return QStringLiteral("ZelFreeKelvaro");
}

std::unique_ptr<QSettings> QSettingsStore::open() const
{
    if (!m_iniFilePath.isEmpty())
        return std::make_unique<QSettings>(m_iniFilePath, QSettings::IniFormat);
    // The name goes into QSettings' organisation slot with no application
    // part: an empty organisation makes QSettings report AccessError from the
    // start (and file the values under "Unknown Organization"), while this
    // gives one file named after the program, ~/.config/ZelFreeKelvaro.conf.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       applicationName());
}

std::optional<QString> QSettingsStore::read(const QString &section, const QString &key)
{
    const auto settings = open();
    if (settings->status() != QSettings::NoError)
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
    const auto settings = open();
    if (settings->status() != QSettings::NoError)
        return false;
    settings->beginGroup(section);
    settings->setValue(key, value);
    settings->endGroup();
    settings->sync();
    return settings->status() == QSettings::NoError;
}

QString QSettingsStore::location() const
{
    return open()->fileName();
}

#include "app/QSettingsStore.h"

#include <QSettings>
#include <QStandardPaths>

QString QSettingsStore::nativeFilePath()
{
    // The native store here is this very INI file. Naming it ourselves lets
    // the checks see the path before QSettings opens it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + applicationName()
        + u".conf";
}

std::unique_ptr<QSettings> QSettingsStore::openNative()
{
    // Not reached: the store is the file above. Kept so every platform's
    // store opens the same way.
    return std::make_unique<QSettings>(nativeFilePath(), QSettings::IniFormat);
}

#include "app/QSettingsStore.h"

#include "ProgramIdentity.h"

#include <QSettings>

QString QSettingsStore::nativeFilePath()
{
    // The registry is no file: there is nothing at a path to check first.
    return {};
}

std::unique_ptr<QSettings> QSettingsStore::openNative()
{
    // HKEY_CURRENT_USER\Software\<maker>\<program>, where Windows programs
    // keep their values. Qt reports a key it may not write as AccessError,
    // so a value that cannot be saved counts as not saved.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral(KELVARO_MAKER),
                                       applicationName());
}

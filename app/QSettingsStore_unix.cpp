#include "app/QSettingsStore.h"

#include "app/UserFolders.h"

#include <QSettings>
#include <QStandardPaths>

QString QSettingsStore::nativeFilePath()
{
    // A config folder whose name Qt cannot decode leads to a stray tree:
    // no store at all then, and the program runs as with unwritable settings.
    if (!UserFolders::reachable("XDG_CONFIG_HOME", "/.config"))
        return {};
    // The native store here is this very INI file. Naming it ourselves lets
    // the checks see the path before QSettings opens it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + applicationName()
        + u".conf";
}

std::unique_ptr<QSettings> QSettingsStore::openNative()
{
    // Reached only where the file above has no usable name: there is no
    // store then.
    return nullptr;
}

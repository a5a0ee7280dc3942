#include "app/QtTranslations.h"

#include <QLibraryInfo>

QString QtTranslations::installedFolder()
{
    // Debian's Qt catalogues (qt6-translations-l10n) are installed here.
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

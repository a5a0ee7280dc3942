#include "app/QtTranslations.h"

#include <QCoreApplication>

QString QtTranslations::installedFolder()
{
    // The program is installed with Qt's catalogues in a folder of its own,
    // beside the executable, wherever the user installed it.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
}

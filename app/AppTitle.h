#pragma once

#include "ProgramIdentity.h"

#include <QString>

// Captions the program shows: message boxes use the short title, windows the
// title with the version.
namespace AppTitle {
inline QString title()
{
    return QStringLiteral(KELVARO_TITLE);
}
inline QString titleWithVersion()
{
    return QStringLiteral(KELVARO_TITLE " v" KELVARO_VERSION);
}
} // namespace AppTitle

#pragma once

#include <QString>

// Captions the program shows: message boxes use the short title, windows the
// title with the version.
namespace AppTitle {
inline QString title() { return QStringLiteral("Zel Kelvaro"); }
inline QString titleWithVersion() { return QStringLiteral("Zel Kelvaro v1.25"); }
} // namespace AppTitle

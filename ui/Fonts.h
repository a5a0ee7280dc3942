#pragma once

#include <QFont>
#include <QString>

// The program's fonts: Verdana where installed, else the closest free sans.
namespace Fonts {

// The preferred family when it is installed, else the closest free sans
// (DejaVu Sans); looked up once per family.
QString installedFamily(const QString &preferred);

// Verdana where installed, else the closest free sans.
QFont font(qreal points, bool bold = false, bool underline = false);
QFont fontFamily(const QString &family, qreal points, bool bold = false);

} // namespace Fonts

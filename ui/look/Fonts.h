#pragma once

#include <QFlags>
#include <QFont>
#include <QString>

// The program's fonts: Verdana where installed, else the closest free sans
// (DejaVu Sans).
namespace Fonts {

// The preferred family when it is installed, else the free sans; looked up
// once per family.
QString installedFamily(const QString &preferred);

enum Emphasis { Plain = 0x0, Bold = 0x1, Underline = 0x2 };
Q_DECLARE_FLAGS(Emphases, Emphasis)

// Sized in points as designed, set in pixels of the layout (see
// Twips::fontPixels).
QFont font(qreal points, Emphases emphasis = Plain);
QFont fontFamily(const QString &family, qreal points, Emphases emphasis = Plain);

} // namespace Fonts

Q_DECLARE_OPERATORS_FOR_FLAGS(Fonts::Emphases)

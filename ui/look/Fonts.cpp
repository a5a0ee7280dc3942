#include "ui/look/Fonts.h"

#include "ui/look/Twips.h"

#include <QFontDatabase>
#include <QHash>

namespace Fonts {

QString installedFamily(const QString &preferred)
{
    // Asked once per family: a font whose family is not installed sends the
    // font matcher on a fallback search every time such a font is made.
    static QHash<QString, QString> chosen;
    auto it = chosen.constFind(preferred);
    if (it == chosen.cend()) {
        const bool installed = QFontDatabase::families().contains(preferred, Qt::CaseInsensitive);
        it = chosen.insert(preferred, installed ? preferred : QStringLiteral("DejaVu Sans"));
    }
    return *it;
}

QFont fontFamily(const QString &family, qreal points, Emphases emphasis)
{
    QFont f(installedFamily(family));
    // Sized in pixels of the layout, which Qt scales with the windows. A
    // size in points follows the desktop's font setting instead, which can
    // differ from the layout's scale (Xft.dpi 120 with the scale rounded to
    // 1 draws every text a quarter larger than its place).
    f.setPixelSize(Twips::fontPixels(points));
    f.setBold(emphasis.testFlag(Bold));
    f.setUnderline(emphasis.testFlag(Underline));
    return f;
}

QFont font(qreal points, Emphases emphasis)
{
    return fontFamily(QStringLiteral("Verdana"), points, emphasis);
}

} // namespace Fonts

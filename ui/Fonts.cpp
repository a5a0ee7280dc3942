#include "ui/Fonts.h"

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

QFont fontFamily(const QString &family, qreal points, bool bold)
{
    QFont f(installedFamily(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont font(qreal points, bool bold, bool underline)
{
    QFont f = fontFamily(QStringLiteral("Verdana"), points, bold);
    f.setUnderline(underline);
    return f;
}

} // namespace Fonts

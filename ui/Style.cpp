#include "ui/Style.h"

#include "ui/PictureFile.h"
#include "ui/Twips.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include <cmath>

namespace Style {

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
    // Sized in pixels of the layout, which Qt scales with the windows. A
    // size in points follows the desktop's font setting instead, which can
    // differ from the layout's scale (Xft.dpi 120 with the scale rounded to
    // 1 draws every text a quarter larger than its place).
    f.setPixelSize(Twips::fontPixels(points));
    f.setBold(bold);
    return f;
}

QFont font(qreal points, bool bold, bool underline)
{
    QFont f = fontFamily(QStringLiteral("Verdana"), points, bold);
    f.setUnderline(underline);
    return f;
}

QColor contrasting(const QColor &background)
{
    // Relative luminance, as contrast ratios measure it; the two ratios are
    // equal at about 0.18.
    const auto channel = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const qreal l = 0.2126 * channel(background.redF()) + 0.7152 * channel(background.greenF())
                    + 0.0722 * channel(background.blueF());
    return l < 0.18 ? white : black;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    widget->setPalette(p);
}

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, color);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

QLabel *label(QWidget *parent, const QString &objectName, const QString &text, const QFont &font,
              const QColor &color)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setFont(font);
    l->setTextFormat(Qt::PlainText);
    setTextColor(l, color);
    l->setAccessibleName(text);
    return l;
}

void placeSizedToText(QLabel *label, QPoint topLeft)
{
    label->adjustSize();
    label->move(topLeft);
}

const QIcon &programIcon()
{
    static const QIcon icon = [] {
        // One size, decoded at start and handed to the window system with
        // every window: the 32-pixel drawing, which the about box and the
        // exit screen show as it is and window frames scale down. The
        // twice-size drawing is read only on screens that need it. The format
        // is named, so no image plugin is loaded to guess it.
        const auto load = [](int size) {
            return PictureFile::read(QStringLiteral(":/icons/kelvaro-%1.png").arg(size), "png");
        };
        QIcon i;
        i.addPixmap(load(32));
        if (qApp && qApp->devicePixelRatio() > 1.0)
            i.addPixmap(load(64));
        return i;
    }();
    return icon;
}

void makeFixedWindow(QWidget *window, const QString &title)
{
    window->setWindowTitle(title);
    window->setWindowIcon(programIcon());
    window->setWindowFlag(Qt::CustomizeWindowHint, true);
    window->setWindowFlag(Qt::WindowTitleHint, true);
    window->setWindowFlag(Qt::WindowCloseButtonHint, true);
    window->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace Style

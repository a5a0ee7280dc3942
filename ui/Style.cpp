#include "ui/Style.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>

#include <cmath>

namespace Style {

QFont fontFamily(const QString &family, qreal points, bool bold)
{
    QFont f;
    f.setFamilies({family, QStringLiteral("DejaVu Sans")});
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
        QIcon i;
        // Window icons only: each size is decoded at start and handed to the
        // window system for every window, so the large launcher sizes (which
        // the desktop takes from the installed icon theme) stay out.
        for (int size : {16, 32, 48, 64})
            i.addFile(QStringLiteral(":/icons/kelvaro-%1.png").arg(size), QSize(size, size));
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

/*
 * Picks black or white text for a background colour, and sets a widget's text or background colour
 * through its palette.
 */
#include "ui/look/Colours.h"

#include <QPalette>
#include <QWidget>

#include <cmath>

namespace Colours {

QColor contrasting(const QColor &background)
{
    // Relative luminance, as contrast ratios measure it; the two ratios are
    // equal at about 0.18.
    const auto channel = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // Example: darkBlue (0, 0, 128) gives blue 0.502, channel about 0.216, so l is about 0.0156:
    // white. Orange gives about 0.367: black.
    const qreal l = 0.2126 * channel(background.redF()) + 0.7152 * channel(background.greenF())
        + 0.0722 * channel(background.blueF());
    return l < 0.18 ? white : black;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    // Text and ButtonText are set too, so text boxes and buttons take the colour as well as
    // labels.
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    widget->setPalette(p);
}

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, color);
    widget->setPalette(p);
    // Without auto-fill the Window colour is not painted behind the widget.
    widget->setAutoFillBackground(true);
}

} // namespace Colours

/*
 * A proxy style that draws the tool bar extension icons in code, in the palette's button text
 * colour, and passes every other icon request to the base style. overflowArrow paints two chevrons
 * at three pixmap sizes and turns them downwards for the vertical case.
 */
#include "ui/ProgramStyle.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace {

// Two chevrons pointing right (or down), in the text colour.
QIcon overflowArrow(bool down, const QColor &color)
{
    QIcon icon;
    // Three sizes let the icon choose a near match for the button instead of scaling one picture
    // far.
    for (int size : {8, 16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        if (down) {
            // Moving right by the full size and then turning 90 degrees maps a point (x, y) to
            // (size - y, x), so right-pointing chevrons point down and stay inside the pixmap.
            p.translate(size, 0);
            p.rotate(90);
        }
        // The pen is an eighth of the size but never under one pixel: 1, 2 and 4 pixels for sizes
        // 8, 16 and 32.
        QPen pen(color, qMax(1.0, size / 8.0));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        const qreal s = size;
        // Each chevron is a quarter of the size wide, so the two together span 0.2 to 0.75 of the
        // width.
        for (qreal left : {s * 0.2, s * 0.5}) {
            QPainterPath chevron;
            chevron.moveTo(left, s * 0.25);
            chevron.lineTo(left + s * 0.25, s * 0.5);
            chevron.lineTo(left, s * 0.75);
            p.drawPath(chevron);
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

ProgramStyle::ProgramStyle() = default;

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton) {
        // Without a widget the style's standard palette supplies the colour.
        const QPalette palette = widget ? widget->palette() : standardPalette();
        return overflowArrow(which == SP_ToolBarVerticalExtensionButton, palette.color(QPalette::ButtonText));
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

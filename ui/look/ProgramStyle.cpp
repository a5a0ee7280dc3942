/*
 * A proxy style that draws its own toolbar overflow chevrons and, in windows given a colour by
 * markFocusClearly(), a one-pixel solid focus outline. drawPrimitive() reads that colour from the
 * widget's top-level window on every call, so one property set on a window applies to all its
 * controls. Widgets in windows without it are drawn by the base style unchanged.
 */
#include "ui/look/ProgramStyle.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

namespace {

// The window property that holds the colour of the clear focus mark.
constexpr char focusMarkProperty[] = "kelvaroFocusMark";

void drawMark(QPainter *painter, const QRect &rect, const QColor &mark)
{
    painter->save();
    // Antialiasing is off so the one-pixel line sits on whole pixels instead of blurring across
    // two.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(mark, 1));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel past the rectangle's width and height, so it is shrunk by
    // one: a 20 by 10 rect is outlined from x 0 to 19.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// Two chevrons pointing right (or down), in the text colour.
QIcon overflowArrow(bool down, const QColor &color)
{
    QIcon icon;
    // Three sizes, so the icon has a near size to offer whatever size the button asks for.
    for (int size : {8, 16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        if (down) {
            // Rotating by 90 then shifting right by size maps (x, y) to (size - y, x), turning the
            // right-pointing chevrons downward inside the same square.
            p.translate(size, 0);
            p.rotate(90);
        }
        // The line is an eighth of the size, at least one pixel: 1, 2 and 4 pixels.
        QPen pen(color, qMax(1.0, size / 8.0));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        const qreal s = size;
        // Each chevron is a quarter of the size wide; at size 16 they span x 3.2 to 7.2 and 8 to
        // 12.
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
        // Without a widget, the standard palette's button text colour is used.
        const QPalette palette = widget ? widget->palette() : standardPalette();
        return overflowArrow(which == SP_ToolBarVerticalExtensionButton, palette.color(QPalette::ButtonText));
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

void ProgramStyle::markFocusClearly(QWidget *window, const QColor &mark)
{
    // Set on a window, not a control: drawPrimitive() looks the property up on each widget's
    // window().
    window->setProperty(focusMarkProperty, mark);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    const QVariant mark = widget ? widget->window()->property(focusMarkProperty) : QVariant();
    if (!mark.isValid()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const bool focused = option->state & State_HasFocus;
    const bool byKeyboard = option->state & State_KeyboardFocusChange;
    switch (element) {
    // The style's own focus rectangle is replaced, not drawn under the mark.
    case PE_FrameFocusRect:
        // Only once the keyboard is in use, as the style itself does.
        if (byKeyboard)
            drawMark(painter, option->rect, mark.value<QColor>());
        return;
    // The base frame is drawn first so the mark lies on top of it.
    case PE_FrameLineEdit:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A text box shows where typing goes whatever moved the focus.
        if (focused)
            drawMark(painter, option->rect, mark.value<QColor>());
        return;
    case PE_PanelButtonCommand:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (focused && byKeyboard)
            drawMark(painter, option->rect, mark.value<QColor>());
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
}

/*
 * Draws a solid one-pixel line in one colour around focused controls, over or in place of the
 * proxied style's own focus drawing. drawPrimitive chooses per element whether to mark, and
 * drawMark does the drawing for every case.
 */
#include "ui/FocusMarkStyle.h"

#include <QPainter>
#include <QStyleOption>

FocusMarkStyle::FocusMarkStyle(const QColor &mark)
    : m_mark(mark)
{
}

void FocusMarkStyle::drawMark(QPainter *painter, const QRect &rect) const
{
    // Saving and restoring keeps the caller's pen, brush and antialiasing for the style's later
    // drawing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(m_mark, 1));
    painter->setBrush(Qt::NoBrush);
    // Shrunk by one pixel so the line stays inside the rectangle without being clipped.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void FocusMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    const bool focused = option->state & State_HasFocus;
    const bool byKeyboard = option->state & State_KeyboardFocusChange;
    switch (element) {
    case PE_FrameFocusRect:
        // Only once the keyboard is in use, as the style itself does.
        if (byKeyboard)
            drawMark(painter, option->rect);
        return;
    case PE_FrameLineEdit:
        // The base frame is drawn first so the mark lies on top of it.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A text box shows where typing goes whatever moved the focus.
        if (focused)
            drawMark(painter, option->rect);
        return;
    case PE_PanelButtonCommand:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A button is marked only while focused and only once focus has moved by keyboard, so
        // mouse clicks leave no mark.
        if (focused && byKeyboard)
            drawMark(painter, option->rect);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
}

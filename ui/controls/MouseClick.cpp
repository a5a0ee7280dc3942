/*
 * Remembers a left-button press, so that a release counts as a click only when it follows that
 * press and falls inside the widget.
 */
#include "ui/controls/MouseClick.h"

#include <QMouseEvent>
#include <QWidget>

void MouseClick::press(const QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

bool MouseClick::release(const QMouseEvent *event, const QWidget *widget)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && widget->rect().contains(event->position().toPoint());
    // The press is cleared on every release, so a later stray release is no click.
    m_pressed = false;
    return click;
}

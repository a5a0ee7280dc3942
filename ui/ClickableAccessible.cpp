/*
 * Gives self-drawn controls a press action; doAction calls the subclass's queueClick only when
 * clickable says a mouse click could land.
 */
#include "ui/ClickableAccessible.h"

#include <QApplication>
#include <QWidget>

ClickableAccessible::ClickableAccessible(QWidget *widget, QAccessible::Role role, bool pressable)
    : QAccessibleWidget(widget, role)
    , m_pressable(pressable)
{
}

bool ClickableAccessible::clickable(const QWidget *widget)
{
    if (!widget->isVisible() || !widget->isEnabled())
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    // With a modal window open, only controls inside that window count as reachable.
    return !modal || modal == widget->window();
}

QStringList ClickableAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (m_pressable && widget()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void ClickableAccessible::doAction(const QString &actionName)
{
    // Other actions, and a press on a non-pressable control, go to the base class.
    if (actionName != pressAction() || !m_pressable) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (clickable(widget()))
        queueClick();
}

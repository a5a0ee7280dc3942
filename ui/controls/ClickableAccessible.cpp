/*
 * Gives a control its role for Qt's accessibility and turns a screen reader's press into the
 * control's own click callback. The press is offered only while the control is enabled, and it
 * runs only when clickable says a mouse click could land.
 */
#include "ui/controls/ClickableAccessible.h"

#include <QApplication>
#include <QWidget>

ClickableAccessible::ClickableAccessible(QWidget *widget, QAccessible::Role role, std::function<void()> click)
    : QAccessibleWidget(widget, role)
    , m_click(std::move(click))
{
}

bool ClickableAccessible::clickable(const QWidget *widget)
{
    // A hidden or disabled control takes no mouse click, so it takes none from a screen reader
    // either.
    if (!widget->isVisible() || !widget->isEnabled())
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    // With a modal window open, only controls inside that same window are reachable; with none
    // open, any shown, enabled control is.
    return !modal || modal == widget->window();
}

QStringList ClickableAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // The press goes ahead of whatever actions the base class lists.
    if (m_click && widget()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void ClickableAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction() || !m_click) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // Queued with the control as context: a control gone before the event
    // loop comes round is not clicked.
    if (clickable(widget()))
        QMetaObject::invokeMethod(widget(), m_click, Qt::QueuedConnection);
}

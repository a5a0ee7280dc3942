#include "ui/controls/AccessibleRenewal.h"

#include <QAccessible>
#include <QList>
#include <QWidget>

namespace AccessibleRenewal {

void renewForShowing(QWidget *window)
{
    // Nobody has met anything while no client listens, and making and
    // dropping interfaces would then cost every showing for nothing.
    if (QAccessible::isActive())
        renewInside(window);
}

void renewInside(QWidget *window)
{
    QList<QWidget *> controls;
    const QList<QWidget *> inside = window->findChildren<QWidget *>();
    for (QWidget *widget : inside)
        if (widget->window() == window)
            controls << widget;
    // Gone leaves first, while each parent still has the identity the
    // client knows it by; then the new ones parents first, so each is added
    // to a parent the client already knows. (findChildren lists a parent
    // before its children.)
    for (auto it = controls.crbegin(); it != controls.crend(); ++it) {
        QAccessibleInterface *old = QAccessible::queryAccessibleInterface(*it);
        if (!old)
            continue;
        QAccessibleEvent gone(old, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
    }
    for (QWidget *widget : std::as_const(controls))
        if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(widget))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    for (QWidget *widget : std::as_const(controls)) {
        QAccessibleEvent added(widget, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&added);
    }
}

} // namespace AccessibleRenewal

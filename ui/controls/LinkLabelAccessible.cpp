/*
 * Gives a link label the link role and a press that calls its click. The label reports itself
 * invisible while a later, opaque sibling hides it completely.
 */
#include "ui/controls/LinkLabelAccessible.h"

#include "ui/controls/LinkLabel.h"

LinkLabelAccessible::LinkLabelAccessible(LinkLabel *label)
    : ClickableAccessible(label, QAccessible::Link, [label] { label->click(); })
{
}

bool LinkLabelAccessible::covered(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return false;
    // Children are stacked in their list's order: the later ones lie in front.
    const QObjectList &siblings = parent->children();
    // The search starts just past the widget's own place. A sibling counts only if it is a shown
    // child widget that fills its background and wholly contains this one.
    for (qsizetype i = siblings.indexOf(widget) + 1; i < siblings.size(); ++i) {
        const auto *front = qobject_cast<const QWidget *>(siblings.at(i));
        if (front && !front->isWindow() && front->isVisible() && front->autoFillBackground()
            && front->geometry().contains(widget->geometry()))
            return true;
    }
    return false;
}

QAccessible::State LinkLabelAccessible::state() const
{
    QAccessible::State s = ClickableAccessible::state();
    // Invisible is added on top of the base states, so a covered link drops out of the screen
    // reader's review.
    if (covered(widget()))
        s.invisible = true;
    return s;
}

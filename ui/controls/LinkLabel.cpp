#include "ui/controls/LinkLabel.h"

#include "ui/controls/LinkLabelAccessible.h"

#include <QAccessible>
#include <QMouseEvent>

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
}

void LinkLabel::click()
{
    Q_EMIT clicked();
}

bool LinkLabel::event(QEvent *event)
{
    const bool handled = QLabel::event(event);
    // Brought to the front (or sent back), a link may now cover a sibling
    // link or stop covering it: a screen reader learns which one shows.
    if (event->type() == QEvent::ZOrderChange && parentWidget() && QAccessible::isActive()) {
        const auto siblings = parentWidget()->findChildren<LinkLabel *>(QString(), Qt::FindDirectChildrenOnly);
        for (LinkLabel *link : siblings) {
            if (!link->isVisible())
                continue;
            QAccessibleEvent change(
                link, LinkLabelAccessible::covered(link) ? QAccessible::ObjectHide : QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&change);
        }
    }
    return handled;
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_click.release(event, this))
        click();
}

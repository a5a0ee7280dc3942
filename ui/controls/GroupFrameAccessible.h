#pragma once

#include <QAccessibleWidget>
#include <QPointer>

class QGroupBox;

// A frame with a caption to a screen reader: a grouping named by its caption
// whose first child is the caption itself, as a piece of text where it is
// drawn. A screen reader's review reads what the frame holds, never a
// grouping's own name (Orca's flat review passes over it), so the caption is
// read only as a text of its own.
class GroupFrameAccessible final : public QAccessibleWidget
{
public:
    explicit GroupFrameAccessible(QGroupBox *frame);
    ~GroupFrameAccessible() override;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QGroupBox *frame() const;
    QAccessibleInterface *caption() const;

    // The caption's interface belongs to Qt's registry of interfaces, which
    // deletes it when asked by its id: made on first use, dropped with this.
    mutable QAccessible::Id m_caption = 0;
};

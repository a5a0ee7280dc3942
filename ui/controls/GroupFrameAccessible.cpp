/*
 * Presents a captioned group box to assistive technology as a grouping whose child 0 is a separate
 * static-text interface for the caption, with the box's own children shifted up by one. The
 * caption interface is made on first request and lives in Qt's registry under an id that the
 * frame's interface keeps and deletes with itself. An empty title removes the extra child, and the
 * base numbering is then used unchanged.
 */
#include "ui/controls/GroupFrameAccessible.h"

#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

// The caption without its access key's mark.
QString plainCaption(const QGroupBox *frame)
{
    // Removing at i and then advancing skips the character that moved into i, so "&File" gives
    // "File".
    QString caption = frame->title();
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption.at(i) == u'&')
            caption.remove(i, 1); // "&&" leaves one "&"
    return caption;
}

// The caption of a frame: static text where the style draws it.
class CaptionAccessible final : public QAccessibleInterface
{
public:
    explicit CaptionAccessible(QGroupBox *frame)
        : m_frame(frame)
    {
    }

    bool isValid() const override { return !m_frame.isNull(); }
    // The caption has no QObject of its own; clients reach it only through the frame's interface.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_frame ? m_frame->window()->windowHandle() : nullptr; }

    // The parent is the frame's interface, which lists this caption as child 0.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_frame.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_frame ? plainCaption(m_frame) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return QAccessible::StaticText; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Only invisibility is reported, and a frame that is gone counts as invisible.
        state.invisible = !m_frame || !m_frame->isVisible();
        return state;
    }

    QRect rect() const override
    {
        if (!m_frame)
            return QRect();
        // The option is filled the way a group box fills its own, so the style returns the label
        // rectangle where it paints the title.
        QStyleOptionGroupBox option;
        option.initFrom(m_frame);
        option.text = m_frame->title();
        option.textAlignment = m_frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        if (m_frame->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        // A caption wider than its frame is cut at the frame's edge: only
        // what shows is where it is drawn.
        const QRect label = m_frame->style()
                                ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, m_frame)
                                .intersected(m_frame->rect());
        // The rectangle is mapped from frame coordinates to screen coordinates, because accessible
        // rectangles are global.
        return QRect(m_frame->mapToGlobal(label.topLeft()), label.size());
    }

private:
    QPointer<QGroupBox> m_frame;
};

} // namespace

GroupFrameAccessible::GroupFrameAccessible(QGroupBox *frame)
    : QAccessibleWidget(frame, QAccessible::Grouping)
{
}

GroupFrameAccessible::~GroupFrameAccessible()
{
    // The registry owns the caption interface, so it is deleted by its id.
    if (m_caption)
        QAccessible::deleteAccessibleInterface(m_caption);
}

QGroupBox *GroupFrameAccessible::frame() const
{
    return static_cast<QGroupBox *>(widget());
}

QAccessibleInterface *GroupFrameAccessible::caption() const
{
    // If the lookup by a stored id comes back null, the code falls through and registers a fresh
    // caption.
    if (QAccessibleInterface *made = m_caption ? QAccessible::accessibleInterface(m_caption) : nullptr)
        return made;
    m_caption = QAccessible::registerAccessibleInterface(new CaptionAccessible(frame()));
    return QAccessible::accessibleInterface(m_caption);
}

QString GroupFrameAccessible::text(QAccessible::Text t) const
{
    // A frame without a title keeps the name the base class gives it.
    if (t == QAccessible::Name && !frame()->title().isEmpty())
        return plainCaption(frame());
    return QAccessibleWidget::text(t);
}

int GroupFrameAccessible::childCount() const
{
    // The extra child exists only while the title is non-empty; child and indexOfChild use the
    // same test, so all three agree.
    return QAccessibleWidget::childCount() + (frame()->title().isEmpty() ? 0 : 1);
}

QAccessibleInterface *GroupFrameAccessible::child(int index) const
{
    if (frame()->title().isEmpty())
        return QAccessibleWidget::child(index);
    // Example: with a title and two widgets, index 0 is the caption, and index 2 is the second
    // widget, which the base knows as index 1.
    return index == 0 ? caption() : QAccessibleWidget::child(index - 1);
}

int GroupFrameAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (frame()->title().isEmpty())
        return QAccessibleWidget::indexOfChild(child);
    // The caption is matched by pointer, because it is never among the base class's children.
    if (m_caption && child == QAccessible::accessibleInterface(m_caption))
        return 0;
    const int index = QAccessibleWidget::indexOfChild(child);
    // A miss in the base (-1) stays -1; a hit moves one place past the caption.
    return index < 0 ? index : index + 1;
}

/*
 * Builds the windows' plain-text labels with a font, a text colour and an accessible name equal to
 * their text, and places a label at a fixed corner at the size of its text.
 */
#include "ui/look/TextLabels.h"

#include "ui/look/Colours.h"

#include <QLabel>

namespace TextLabels {

QLabel *label(QWidget *parent, const QString &objectName, const QString &text, const QFont &font, const QColor &color)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setFont(font);
    // Plain text, so characters that look like markup are shown as written.
    l->setTextFormat(Qt::PlainText);
    Colours::setTextColor(l, color);
    l->setAccessibleName(text);
    return l;
}

void placeSizedToText(QLabel *label, QPoint topLeft)
{
    // Sized first, so the label is as large as its text from the corner it is moved to.
    label->adjustSize();
    label->move(topLeft);
}

} // namespace TextLabels

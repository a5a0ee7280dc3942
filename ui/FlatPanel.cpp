/*
 * A widget filled with its background colour that draws a one-pixel outline around its edge unless
 * that outline is fully transparent.
 */
#include "ui/FlatPanel.h"

#include "ui/Colours.h"

#include <QPainter>

FlatPanel::FlatPanel(QWidget *parent, const QString &objectName, const QRect &geometry,
                     const QColor &outline, const QColor &background)
    : QWidget(parent)
    , m_outline(outline)
{
    setObjectName(objectName);
    setGeometry(geometry);
    Colours::setBackground(this, background);
}

void FlatPanel::paintEvent(QPaintEvent *)
{
    if (m_outline.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setPen(m_outline);
    // Shrunk by one pixel so the right and bottom lines fall inside the widget and are not
    // clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

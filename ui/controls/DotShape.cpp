/*
 * Paints a solid, anti-aliased circle that fills its geometry, while mouse events pass through it
 * to whatever lies beneath.
 */
#include "ui/controls/DotShape.h"

#include <QPainter>

DotShape::DotShape(const QString &objectName, const QRect &geometry, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    setObjectName(objectName);
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DotShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_color);
    painter.setBrush(m_color);
    // The half-pixel inset keeps the one-pixel pen, centred on the edge, inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

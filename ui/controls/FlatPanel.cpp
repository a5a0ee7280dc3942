#include "ui/controls/FlatPanel.h"

#include "ui/look/Colours.h"

#include <QPainter>

FlatPanel::FlatPanel(const QString &objectName, const QRect &geometry, QWidget *parent)
    : FlatPanel(objectName, geometry, Qt::transparent, parent)
{
}

FlatPanel::FlatPanel(const QString &objectName, const QRect &geometry, const QColor &outline, QWidget *parent)
    : QWidget(parent)
    , m_outline(outline)
{
    setObjectName(objectName);
    setGeometry(geometry);
    Colours::setBackground(this, Qt::black);
}

void FlatPanel::paintEvent(QPaintEvent *)
{
    if (m_outline.alpha() == 0)
        return;
    // Four one-pixel strips rather than a line along the edge: at 150 % a
    // panel may start between two screen pixels, and a line centred on its
    // very edge then falls into the row its clip leaves out.
    QPainter painter(this);
    const int w = width(), h = height();
    painter.fillRect(0, 0, w, 1, m_outline);
    painter.fillRect(0, h - 1, w, 1, m_outline);
    painter.fillRect(0, 0, 1, h, m_outline);
    painter.fillRect(w - 1, 0, 1, h, m_outline);
}

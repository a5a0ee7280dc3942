#include "ui/controls/PictureBox.h"

#include "ui/look/Colours.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : PictureBox(Border::Flat, parent)
{
}

PictureBox::PictureBox(Border border, QWidget *parent)
    : QWidget(parent)
    , m_border(border == Border::Flat ? 1 : 0)
{
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    // Logical size, so a twice-size picture on a 2x screen keeps the box size.
    resize(picture.deviceIndependentSize().toSize() + QSize(2 * m_border, 2 * m_border));
    update();
}

void PictureBox::click()
{
    Q_EMIT clicked();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_border) {
        painter.setPen(Colours::flatBorder);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.drawPixmap(QPoint(m_border, m_border), m_picture);

    // Shown once the keyboard is in use, as the style does for its controls.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        const QColor behind = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Colours::black;
        painter.setPen(QPen(Colours::contrasting(behind), 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, this))
        click();
}

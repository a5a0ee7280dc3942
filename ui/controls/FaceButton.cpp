/*
 * Paints a push button itself in a fixed grey palette. It adds a black outline when the button is
 * the default or has focus, and draws a bevel that sinks while pressed. The caption is centred
 * with its access key underlined, and a dotted rectangle marks focus.
 */
#include "ui/controls/FaceButton.h"

#include "ui/look/Colours.h"
#include "ui/look/Fonts.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

FaceButton::FaceButton(const QString &caption, const QString &objectName, const QRect &geometry, QWidget *parent)
    : QPushButton(caption, parent)
{
    setObjectName(objectName);
    setGeometry(geometry);
    setFont(Fonts::font(8.25, Fonts::Bold));
}

void FaceButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // This works on a copy of the palette with the bevel shades set, so the widget's own palette
    // stays unchanged.
    QPalette face = palette();
    face.setColor(QPalette::Button, Colours::buttonGrey);
    face.setColor(QPalette::Light, Colours::white);
    face.setColor(QPalette::Midlight, Colours::buttonGrey.lighter(110));
    face.setColor(QPalette::Dark, QColor(128, 128, 128));
    face.setColor(QPalette::Shadow, Colours::black);

    QRect r = rect();
    if (isDefault() || hasFocus()) {
        // The button that Enter presses wears a dark outline.
        qDrawPlainRect(&painter, r, Colours::black);
        // The bevel and everything inside it shrink by the outline's pixel.
        r.adjust(1, 1, -1, -1);
    }
    const QBrush fill(Colours::buttonGrey);
    qDrawWinButton(&painter, r, face, isDown(), &fill);

    QRect text = r.adjusted(2, 2, -2, -2);
    // While pressed, the caption moves one pixel down and right along with the sunken face.
    if (isDown())
        text.translate(1, 1);
    // Disabled text is drawn in mid grey; black is used otherwise.
    painter.setPen(isEnabled() ? Colours::black : QColor(128, 128, 128));
    style()->drawItemText(&painter, text, Qt::AlignCenter | Qt::TextShowMnemonic, face, isEnabled(), this->text());
    if (hasFocus()) {
        QPen dotted(Colours::black, 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

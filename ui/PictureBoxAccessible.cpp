/*
 * Presents a picture box as a button or as a graphic, according to isButton.
 */
#include "ui/PictureBoxAccessible.h"

#include "ui/PictureBox.h"

PictureBoxAccessible::PictureBoxAccessible(PictureBox *box)
    : ClickableAccessible(box, box->isButton() ? QAccessible::Button : QAccessible::Graphic, box->isButton())
{
}

void PictureBoxAccessible::queueClick()
{
    // Queued, so the click runs from the event loop after the accessibility call returns.
    QMetaObject::invokeMethod(static_cast<PictureBox *>(widget()), &PictureBox::click, Qt::QueuedConnection);
}

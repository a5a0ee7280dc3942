#pragma once

#include "ui/ClickableAccessible.h"

class PictureBox;

// A picture box to a screen reader: an image named by its accessible name,
// or, when it serves as a button, a push button pressed like a click.
class PictureBoxAccessible final : public ClickableAccessible
{
public:
    explicit PictureBoxAccessible(PictureBox *box);

private:
    void queueClick() override;
};

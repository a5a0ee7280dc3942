#pragma once

#include "app/MessageBoxes.h"

// The message boxes as real modal dialogs.
class DialogMessageBoxes final : public MessageBoxes
{
public:
    void show(Icon icon, const QString &caption, const QString &text) override;
    bool askYesNo(const QString &caption, const QString &text) override;
};

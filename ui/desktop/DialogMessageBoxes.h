#pragma once

#include "app/MessageBoxes.h"

#include <QMessageBox>

class QWidget;

// The message boxes as real modal dialogs. Each comes up above the window
// it belongs to and takes the keyboard: it is owned by that window, and kept
// on top with it when that window stays on top of the others. A box that
// belongs to no window (the update question, the second copy's refusal)
// stays on top itself, so no window, not even another copy's exit screen,
// can hide it.
class DialogMessageBoxes final : public MessageBoxes
{
public:
    void show(Icon icon, const QString &caption, const QString &text) override;
    bool askYesNo(const QString &caption, const QString &text) override;

    // The window a message shown now belongs to: the program's window the
    // user is working in, else the one kept on top (a screen reader may
    // press its buttons while it is not active); none when no window of
    // the program is shown.
    static QWidget *owner();

private:
    static int run(QMessageBox::Icon icon, const QString &caption, const QString &text,
                   QMessageBox::StandardButtons buttons);
};

/*
 * Shows the program's messages and yes-no questions as modal QMessageBox dialogs with the program
 * icon, blocking until closed.
 */
#include "ui/DialogMessageBoxes.h"

#include "ui/Style.h"

#include <QMessageBox>

void DialogMessageBoxes::show(Icon icon, const QString &caption, const QString &text)
{
    // Any icon other than Critical is shown as Information.
    QMessageBox box(icon == Icon::Critical ? QMessageBox::Critical : QMessageBox::Information, caption, text,
                    QMessageBox::Ok);
    box.setWindowIcon(Style::programIcon());
    box.exec();
}

bool DialogMessageBoxes::askYesNo(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Yes | QMessageBox::No);
    // Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    box.setWindowIcon(Style::programIcon());
    return box.exec() == QMessageBox::Yes;
}

/*
 * Shows message boxes as modal dialogs: run() picks an owner through owner(), builds one
 * QMessageBox with the program's icon and blocks in exec() until it is answered. show() and
 * askYesNo() differ only in the icon and buttons they pass.
 */
#include "ui/desktop/DialogMessageBoxes.h"

#include "ui/look/ProgramIcon.h"

#include <QApplication>

QWidget *DialogMessageBoxes::owner()
{
    // A modal dialog comes before the active window, so a box raised while a dialog is up is owned
    // by that dialog.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    // Only visible windows count; the first stays-on-top one in topLevelWidgets() order is taken.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return window;
    return nullptr;
}

int DialogMessageBoxes::run(QMessageBox::Icon icon, const QString &caption, const QString &text,
                            QMessageBox::StandardButtons buttons)
{
    QWidget *parent = owner();
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
    // With no owner, or an owner kept on top, the box gets the flag itself; otherwise it would
    // sink behind that window.
    if (!parent || parent->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint;
    QMessageBox box(icon, caption, text, buttons, parent, flags);
    box.setWindowIcon(ProgramIcon::icon());
    // Only askYesNo() passes Yes, so only the question gets a default button.
    if (buttons.testFlag(QMessageBox::Yes))
        box.setDefaultButton(QMessageBox::Yes);
    return box.exec();
}

void DialogMessageBoxes::show(Icon icon, const QString &caption, const QString &text)
{
    // Every icon other than Critical is shown as Information.
    run(icon == Icon::Critical ? QMessageBox::Critical : QMessageBox::Information, caption, text, QMessageBox::Ok);
}

bool DialogMessageBoxes::askYesNo(const QString &caption, const QString &text)
{
    return run(QMessageBox::Information, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

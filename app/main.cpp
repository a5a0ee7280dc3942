/*
 * Starts the program: builds the real random source, opener and message boxes, bundles them as
 * services, shows the main window and runs Qt's event loop.
 */
#include "app/ImmediateProcessEnd.h"
#include "app/Services.h"
#include "reading/ProgramRandom.h"
#include "ui/DialogMessageBoxes.h"
#include "ui/Forms.h"
#include "ui/MainWindow.h"
#include "ui/Style.h"
#include "web/DesktopUrlOpener.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program ends only through its exit screen, never by a last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(Style::programIcon());

    // Declared before services, which hold references to them, so they outlive it.
    ProgramRandom random;
    DesktopUrlOpener opener;
    DialogMessageBoxes messages;
    Services services(random, opener, messages);
    ImmediateProcessEnd processEnd;
    Forms forms(services, processEnd);

    forms.frmMain().show();
    return QApplication::exec();
}

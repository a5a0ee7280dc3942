/*
 * Prepares the application for the program's windows: style, icon, quit rule and accessibility
 * factory.
 */
#include "ui/ApplicationSetup.h"

#include "ui/AccessibleFactory.h"
#include "ui/ProgramIcon.h"
#include "ui/ProgramStyle.h"

#include <QApplication>
#include <QIcon>

void setUpApplication()
{
    // An existing ProgramStyle is kept, not replaced by a second one.
    if (!qobject_cast<ProgramStyle *>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(ProgramIcon::icon());
    installAccessibleFactory();
}

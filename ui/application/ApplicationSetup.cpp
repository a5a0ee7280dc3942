#include "ui/application/ApplicationSetup.h"

#include "ui/application/AccessibleFactory.h"
#include "ui/look/ProgramIcon.h"
#include "ui/look/ProgramStyle.h"

#include <QApplication>
#include <QIcon>

void setUpApplication()
{
    if (!qobject_cast<ProgramStyle *>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(ProgramIcon::icon());
    installAccessibleFactory();
    // The windows are designed left to right, and so they stay whatever the
    // language: Qt's own catalogue for Arabic or Hebrew would otherwise turn
    // the whole application right to left and mirror every window. Set
    // explicitly, the direction is kept when a catalogue is installed later.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

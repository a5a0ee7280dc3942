/*
 * Gives each top-level program window its title, the program's icon and a frame with only a close
 * box, with no minimise, maximise or resizing.
 */
#include "ui/windows/FixedWindow.h"

#include "ui/look/ProgramIcon.h"

#include <QIcon>
#include <QWidget>

namespace FixedWindow {

void setUp(QWidget *window, const QString &title)
{
    window->setWindowTitle(title);
    window->setWindowIcon(ProgramIcon::icon());
    // With CustomizeWindowHint set, Qt drops the default title-bar buttons and shows only the
    // hints turned on explicitly below.
    window->setWindowFlag(Qt::CustomizeWindowHint, true);
    window->setWindowFlag(Qt::WindowTitleHint, true);
    window->setWindowFlag(Qt::WindowCloseButtonHint, true);
    window->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
}

} // namespace FixedWindow

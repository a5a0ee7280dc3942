/*
 * Gives the program's top-level windows their fixed look and their first place on screen. setUp
 * sets the title and the program's icon and leaves only a close box on the title bar;
 * centreOnScreen centres the window's frame on the available area of its own screen, or of the
 * primary screen when it has none, and does nothing when there is no screen at all.
 */
#include "ui/FixedWindow.h"

#include "ui/ProgramIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>

namespace FixedWindow {

void setUp(QWidget *window, const QString &title)
{
    window->setWindowTitle(title);
    window->setWindowIcon(ProgramIcon::icon());
    // Without this hint the other title-bar hints are ignored and the platform's default buttons
    // stay.
    window->setWindowFlag(Qt::CustomizeWindowHint, true);
    window->setWindowFlag(Qt::WindowTitleHint, true);
    window->setWindowFlag(Qt::WindowCloseButtonHint, true);
    window->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame geometry includes the title bar, so the whole window is centred and not just its
    // client area.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace FixedWindow

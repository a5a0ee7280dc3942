#include "ui/windows/ProgramWindow.h"

#include "ui/controls/AccessibleRenewal.h"
#include "ui/desktop/WindowPlacement.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QWindow>

ProgramWindow::ProgramWindow(QWidget *parent)
    : QWidget(parent)
{
}

void ProgramWindow::closeEvent(QCloseEvent *event)
{
    // The window leaves the screen first, so the next window never maps
    // beside a window of the same title (which a desktop would then number,
    // as "Title <2>") and never flashes up over it.
    event->accept();
    leaveScreen();
    Form_Unload();
    Q_EMIT unloaded();
}

void ProgramWindow::leaveScreen()
{
    if (const QWindow *native = windowHandle())
        m_frameSeen = native->frameMargins();
    hide();
}

void ProgramWindow::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        const QWidget *reference = placementReference();
        const auto *before = qobject_cast<const ProgramWindow *>(reference);
        WindowPlacement::centre(this, reference, before ? before->m_frameSeen : QMargins());
    }
    // The program's windows are filled while hidden, so a screen reader may
    // have met their controls then; it meets them afresh as they appear.
    AccessibleRenewal::renewForShowing(this);
    QWidget::showEvent(event);
}

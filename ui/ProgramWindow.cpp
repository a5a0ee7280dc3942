#include "ui/ProgramWindow.h"

#include "ui/FixedWindow.h"

#include <QCloseEvent>
#include <QShowEvent>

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
    hide();
    Form_Unload();
    Q_EMIT unloaded();
}

void ProgramWindow::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        FixedWindow::centreOnScreen(this, placementReference());
    }
    QWidget::showEvent(event);
}

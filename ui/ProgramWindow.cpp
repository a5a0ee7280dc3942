/*
 * Top-level window base: closing is always accepted, runs Form_Unload and then emits unloaded.
 */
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
    event->accept();
    Form_Unload();
    Q_EMIT unloaded();
}

void ProgramWindow::showEvent(QShowEvent *event)
{
    // Only on the first showing is the window sized to its contents and centred.
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        FixedWindow::centreOnScreen(this);
    }
    QWidget::showEvent(event);
}

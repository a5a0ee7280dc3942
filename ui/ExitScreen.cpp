#include "ui/ExitScreen.h"

#include "app/AppTitle.h"
#include "ui/Forms.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QCloseEvent>

ExitScreen::ExitScreen(Forms &forms)
    : m_forms(forms)
{
    setObjectName(QStringLiteral("frmExitScreen"));
    Style::makeFixedWindow(this, AppTitle::titleWithVersion());
    setFixedSize(Twips::size(11115, 4725));
    Style::setBackground(this, Style::white);
}

void ExitScreen::Form_Load()
{
}

void ExitScreen::closeEvent(QCloseEvent *event)
{
    event->accept();
    Form_Unload();
    Q_EMIT unloaded();
}

void ExitScreen::Form_Unload()
{
    m_forms.EndProgram();
}

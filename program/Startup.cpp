#include "program/Startup.h"

#include "app/CoBrandChoice.h"
#include "app/InstanceGuard.h"
#include "app/Services.h"
#include "app/UpdateReminder.h"
#include "reading/RandomSource.h"
#include "ui/Forms.h"
#include "ui/LinkLabel.h"
#include "ui/MainWindow.h"

Startup::Startup(Forms &forms, InstanceGuard &guard, UpdateReminder &reminder, CoBrandChoice &coBrand)
    : m_forms(forms)
    , m_guard(guard)
    , m_reminder(reminder)
    , m_coBrand(coBrand)
{
}

bool Startup::CheckPreviousInstance()
{
    if (m_guard.CheckPreviousInstance(m_forms.services().messages))
        return true;
    m_forms.EndProgram();
    return false;
}

bool Startup::StartProgram()
{
    if (!CheckPreviousInstance())
        return false;
    m_forms.services().random.seedFromClock();
    m_reminder.CheckUpdateReminder();
    m_forms.frmMain().show();
    CoBrand_Randomize();
    return true;
}

void Startup::CoBrand_Randomize()
{
    MainWindow &main = m_forms.frmMain();
    switch (m_coBrand.CoBrand_Randomize()) {
    case CoBrandChoice::Front::CoBrand:
        main.lblCobrand()->raise();
        break;
    case CoBrandChoice::Front::FullBrand:
        main.lblFullBrand()->raise();
        break;
    case CoBrandChoice::Front::Unchanged:
        break;
    }
}

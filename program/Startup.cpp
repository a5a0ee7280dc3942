/*
 * Runs the start in a fixed order: the single-copy check, which ends the program when it refuses;
 * a new seed; the update reminder with its first-run save held back; the main window shown; then
 * the offer choice. A held-back save is handed to an AfterFirstFrame on the main window with a
 * one-second argument. finishDeferredWork runs that save at once, and main calls it before the
 * program ends.
 */
#include "program/Startup.h"

#include "app/CoBrandChoice.h"
#include "app/InstanceGuard.h"
#include "app/Services.h"
#include "app/UpdateReminder.h"
#include "reading/RandomSource.h"
#include "ui/controls/LinkLabel.h"
#include "ui/desktop/AfterFirstFrame.h"
#include "ui/windows/Forms.h"
#include "ui/windows/MainWindow.h"

Startup::Startup(Forms &forms, InstanceGuard &guard, UpdateReminder &reminder, CoBrandChoice &coBrand)
    : m_forms(forms)
    , m_guard(guard)
    , m_reminder(reminder)
    , m_coBrand(coBrand)
{
}

Startup::~Startup() = default;

bool Startup::CheckPreviousInstance()
{
    // Messages come from the shared services, so any text the guard shows goes through the same
    // message boxes as the rest of the program.
    if (m_guard.CheckPreviousInstance(m_forms.services().messages))
        return true;
    m_forms.EndProgram();
    return false;
}

bool Startup::StartProgram()
{
    // A refused copy has already been ended by EndProgram, so none of the later steps run for it.
    if (!CheckPreviousInstance())
        return false;
    m_forms.services().random.seedFromClock();
    // The update question (when due) still comes before the main window; only
    // a first run's quiet write of its day waits until that window is on screen.
    m_reminder.deferFirstRunSave();
    m_reminder.CheckUpdateReminder();
    m_forms.frmMain().show();
    CoBrand_Randomize();
    if (m_reminder.hasPendingSave())
        m_afterFirstFrame = std::make_unique<AfterFirstFrame>(
            &m_forms.frmMain(), [this] { m_reminder.savePending(); }, std::chrono::seconds(1));
    return true;
}

void Startup::finishDeferredWork()
{
    // Does nothing when no save was pending, because the AfterFirstFrame is only created in that
    // case.
    if (m_afterFirstFrame)
        m_afterFirstFrame->runNow();
}

void Startup::CoBrand_Randomize()
{
    MainWindow &main = m_forms.frmMain();
    // Unchanged leaves the labels stacked as they were; the other two results put one label above
    // its siblings.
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

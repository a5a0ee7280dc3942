#pragma once

class CoBrandChoice;
class Forms;
class InstanceGuard;
class UpdateReminder;

// The program's start: refuse a second copy, seed the generator, remind of
// updates, show the main window and choose which offer it shows.
class Startup
{
public:
    Startup(Forms &forms, InstanceGuard &guard, UpdateReminder &reminder, CoBrandChoice &coBrand);

    // False when this copy was refused and has been ended.
    bool StartProgram();

    void CoBrand_Randomize();

private:
    bool CheckPreviousInstance();

    Forms &m_forms;
    InstanceGuard &m_guard;
    UpdateReminder &m_reminder;
    CoBrandChoice &m_coBrand;
};

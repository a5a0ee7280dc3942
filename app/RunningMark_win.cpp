#include "app/RunningMark.h"

#include "ProgramIdentity.h"

#include <qt_windows.h>

RunningMark::RunningMark()
    : m_handle(CreateMutexW(nullptr, FALSE, name()))
{
    // A mutex that already exists (another copy holds it) is opened all the
    // same, and this copy holds it too until it ends; only a failure to make
    // it at all leaves no mark.
}

RunningMark::~RunningMark()
{
    if (m_handle)
        CloseHandle(m_handle);
}

const wchar_t *RunningMark::name()
{
    // "Global\": one namespace for every session, so a copy another user
    // runs on the same machine is seen as well.
    return L"Global\\" KELVARO_RUNNING_MARK;
}

bool RunningMark::isRunning()
{
    HANDLE handle = OpenMutexW(SYNCHRONIZE, FALSE, name());
    if (handle) {
        CloseHandle(handle);
        return true;
    }
    // A mark another user's copy holds may be closed to this one: it is
    // there all the same.
    return GetLastError() == ERROR_ACCESS_DENIED;
}

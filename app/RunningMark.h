#pragma once

// A sign, visible to other programs, that a copy of the program is running,
// held for the whole life of the process and gone with it however it ends.
// The Windows setup program and its uninstaller look for it so that they
// never replace or remove files a running copy has loaded; on Windows it is
// a named mutex in the machine-wide namespace (a copy of any user counts),
// elsewhere nothing needs it and it does nothing.
class RunningMark
{
public:
    RunningMark();
    ~RunningMark();

    RunningMark(const RunningMark &) = delete;
    RunningMark &operator=(const RunningMark &) = delete;

    // The name other programs open it by; empty where there is no mark.
    static const wchar_t *name();
    // True when some process holds a mark of that name; never waits.
    static bool isRunning();
    bool isHeld() const { return m_handle != nullptr; }

private:
    void *m_handle = nullptr;
};

#include "app/RunningMark.h"

// No installer replaces the program's files behind its back here: the
// package manager installs a new executable next to the running one.
RunningMark::RunningMark() = default;
RunningMark::~RunningMark() = default;

const wchar_t *RunningMark::name()
{
    return L"";
}

bool RunningMark::isRunning()
{
    return false;
}

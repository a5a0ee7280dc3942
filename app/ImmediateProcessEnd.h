#pragma once

#include "app/ProcessEnd.h"

#include <functional>

// Ends the process on the spot, so that nothing that was in progress (such as
// a reading waiting in its pause further down the stack) can go on. In
// sanitizer builds it first runs the leak check that a normal exit would
// have run, and a leak makes the status non-zero.
class ImmediateProcessEnd final : public ProcessEnd
{
public:
    // Runs just before the end: release what another copy would otherwise
    // have to clean up (the instance lock).
    std::function<void()> beforeEnd;

    [[noreturn]] void end(int exitCode) override;

    // Whether this build runs the leak check before the end (the sanitizer
    // builds do).
    static bool checksLeaks();
};

#include "app/ImmediateProcessEnd.h"

#include <cstdio>
#include <cstdlib>

// Builds with AddressSanitizer (GCC says so by a macro, Clang by a feature
// test) carry the leak checker too.
#if defined(__SANITIZE_ADDRESS__) && !defined(_MSC_VER)
#define KELVARO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define KELVARO_LEAK_CHECK 1
#endif
#endif

#ifdef KELVARO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>

namespace {
// The status the leak checker itself ends a leaking process with.
constexpr int leakExitCode = 23;
} // namespace
#endif

bool ImmediateProcessEnd::checksLeaks()
{
#ifdef KELVARO_LEAK_CHECK
    return true;
#else
    return false;
#endif
}

void ImmediateProcessEnd::end(int exitCode)
{
    if (beforeEnd)
        beforeEnd();
#ifdef KELVARO_LEAK_CHECK
    // std::_Exit skips the leak check that would run at a normal exit, so it
    // runs here, while every window is still alive and reachable; a leak
    // fails the run just as it would have there.
    if (__lsan_do_recoverable_leak_check() != 0 && exitCode == 0)
        exitCode = leakExitCode;
#endif
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

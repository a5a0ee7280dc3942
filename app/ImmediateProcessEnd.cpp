#include "app/ImmediateProcessEnd.h"

#include <cstdio>
#include <cstdlib>

void ImmediateProcessEnd::end(int exitCode)
{
    if (beforeEnd)
        beforeEnd();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

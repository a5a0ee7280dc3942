#include "ui/desktop/WindowDestroyWatch.h"

// On Windows only the thread that made a window can destroy it, so no other
// program can take one of this program's windows away.
bool WindowDestroyWatch::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    return false;
}

#pragma once

#include <QObject>
#include <QTest>
#include <QTimer>

// Waits until everything queued in the event loop when it is called has run:
// a zero-time timer set now fires after the posted events and the zero-time
// timers set before it. A test that something does NOT happen checks after
// this, rather than after a fixed time.
[[nodiscard]] inline bool waitForQueuedWork()
{
    QObject context; // the timer goes with it, should the wait give up
    bool reached = false;
    QTimer::singleShot(0, &context, [&reached] { reached = true; });
    return QTest::qWaitFor([&reached] { return reached; });
}

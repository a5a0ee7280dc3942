#include "reading/Pause.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

void Pause(int seconds)
{
    if (seconds <= 0)
        return;

    // Monotonic: the wall clock may jump or wrap at midnight.
    QElapsedTimer elapsed;
    elapsed.start();
    const qint64 wanted = qint64(seconds) * 1000;

    // A timer may wake a little early, so look at the clock after every wake-up
    // and wait again for what is left. Linux lets a long wait in poll() end up
    // to 0.1 % late (3 ms of 3 s), so the last stretch is a wait of its own,
    // whose slack is a few microseconds.
    constexpr qint64 lastStretch = 50;
    for (qint64 left = wanted; left > 0; left = wanted - elapsed.elapsed()) {
        const qint64 wait = left > 2 * lastStretch ? left - lastStretch : left;
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(wait), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

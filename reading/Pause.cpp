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
    // and wait again for what is left.
    for (qint64 left = wanted; left > 0; left = wanted - elapsed.elapsed()) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

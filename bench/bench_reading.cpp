// Readings in one process, driven through the windows' own handlers (as the
// window tests do). Prints key=value lines for bench/run.sh.
//
// First, with the three-second pause replaced by a stand-in that notes when it
// returns, a warm-up and then the measured readings:
//   *_show_ms     pause end to the reading window's Show event
//   *_exposed_ms  pause end to the window system reporting it visible
//   *_painted_ms  pause end to the end of the event-loop pass that painted it
// for the first reading (cold) and as the median / 95th percentile / maximum
// of the measured ones, and the resident set and heap in use before and after
// them, to show any growth per reading. The warm-up draws every tile, so the
// pictures the picture list keeps decoded are all there before the count
// starts; pictures_kb says how much they take.
//
// Then, with --paused-readings N, N more readings with the real pause:
//   pause_late_ms_*        how long after its three seconds the pause returned
//                          (negative would be early)
//   paused_painted_ms_*    pause end to the reading window painted, as above
//
//   bench_reading [--warmup N] [--readings N] [--paused-readings N]
//                 [--pixmap-cache-kb N]
//
// --pixmap-cache-kb sets the limit of Qt's shared pixmap cache (10240 KB by
// default), to tell growth that the cache would stop from growth it would not.
//
// Run it on a real display (Xvfb) so mapping and exposing the window is real
// work; QT_QPA_PLATFORM=offscreen works too.

#include "TestApp.h"
#include "reading/Pause.h"
#include "reading/TileCatalogue.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPixmapCache>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <vector>

namespace {

// Watches the reading window of one reading, from the pause's end on.
class ShowWatch : public QObject
{
public:
    QElapsedTimer clock;
    qint64 pauseEnd = -1, shown = -1, exposed = -1;
    QWindow *displayWindow = nullptr;

    void reset()
    {
        pauseEnd = shown = exposed = -1;
        displayWindow = nullptr;
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (pauseEnd < 0)
            return false;
        if (event->type() == QEvent::Show && shown < 0) {
            if (auto *display = qobject_cast<DisplayWindow *>(object)) {
                shown = clock.nsecsElapsed();
                displayWindow = display->windowHandle();
            }
        } else if (event->type() == QEvent::Expose && exposed < 0 && displayWindow && object == displayWindow) {
            exposed = clock.nsecsElapsed();
        }
        return false;
    }
};

struct Latency
{
    double show, exposed, painted;
};

long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

long heapInUseKb()
{
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
}

double ms(qint64 ns)
{
    return ns < 0 ? -1.0 : double(ns) / 1e6;
}

// Lets the window system catch up until `done` holds; false on timeout.
template<typename Done>
bool processUntil(Done done, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

int argValue(int argc, char **argv, const char *name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    const int warmup = argValue(argc, argv, "--warmup", 100);
    const int readings = argValue(argc, argv, "--readings", 1000);
    const int pausedReadings = argValue(argc, argv, "--paused-readings", 0);
    const int pixmapCacheKb = argValue(argc, argv, "--pixmap-cache-kb", -1);
    if (pixmapCacheKb >= 0)
        QPixmapCache::setCacheLimit(pixmapCacheKb);

    TestApp app;
    ShowWatch watch;
    watch.clock.start();
    qapp.installEventFilter(&watch);
    app.services.pause = [&watch](int) { watch.pauseEnd = watch.clock.nsecsElapsed(); };

    MainWindow &main = app.forms->frmMain();
    main.show();
    if (!processUntil([&] { return main.windowHandle() && main.windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "bench_reading: the main window never became visible\n");
        return 1;
    }

    int tile = 0;
    auto oneReading = [&]() -> Latency {
        tile = tile % TileCatalogue::Count + 1;
        app.random.values = {ScriptedRandom::valueFor(tile)};
        watch.reset();
        main.cmdFindMajong_Click();
        if (!processUntil([&] { return watch.exposed >= 0; })) {
            std::fprintf(stderr, "bench_reading: reading window for tile %d never exposed\n", tile);
            std::exit(1);
        }
        // The pass that delivered the expose also painted and flushed it.
        const qint64 painted = watch.clock.nsecsElapsed();
        const Latency l{ms(watch.shown - watch.pauseEnd), ms(watch.exposed - watch.pauseEnd),
                        ms(painted - watch.pauseEnd)};
        watch.reset();
        app.forms->frmDisplay().cmdOK_Click();
        TestApp::flushDeletes();
        QCoreApplication::processEvents();
        return l;
    };

    const Latency cold = oneReading();
    for (int i = 1; i < warmup; ++i)
        oneReading();

    std::vector<double> show, exposed, painted;
    std::vector<long> rssTrail, heapTrail;
    // Reserved up front so the benchmark's own records do not count as growth.
    for (auto *v : {&show, &exposed, &painted})
        v->reserve(size_t(readings));
    rssTrail.reserve(size_t(readings / 100 + 1));
    heapTrail.reserve(size_t(readings / 100 + 1));

    QCoreApplication::processEvents();
    const long rssBefore = statusKb("VmRSS");
    const long heapBefore = heapInUseKb();
    const int widgetsBefore = int(QApplication::allWidgets().size());
    for (int i = 0; i < readings; ++i) {
        const Latency l = oneReading();
        show.push_back(l.show);
        exposed.push_back(l.exposed);
        painted.push_back(l.painted);
        if ((i + 1) % 100 == 0) {
            rssTrail.push_back(statusKb("VmRSS"));
            heapTrail.push_back(heapInUseKb());
        }
    }
    QCoreApplication::processEvents();
    const long rssAfter = statusKb("VmRSS");
    const long heapAfter = heapInUseKb();

    std::printf("readings=%d warmup=%d platform=%s pixmap_cache_limit_kb=%d\n", readings, warmup,
                qPrintable(QGuiApplication::platformName()), QPixmapCache::cacheLimit());
    // Every reading window and its children gone again: the count stays put.
    std::printf("widgets_before=%d widgets_after=%d\n", widgetsBefore, int(QApplication::allWidgets().size()));
    std::printf("cold_show_ms=%.2f cold_exposed_ms=%.2f cold_painted_ms=%.2f\n", cold.show, cold.exposed, cold.painted);
    std::printf("show_ms_median=%.2f show_ms_p95=%.2f show_ms_max=%.2f\n", percentile(show, 0.5),
                percentile(show, 0.95), percentile(show, 1.0));
    std::printf("exposed_ms_median=%.2f exposed_ms_p95=%.2f exposed_ms_max=%.2f\n", percentile(exposed, 0.5),
                percentile(exposed, 0.95), percentile(exposed, 1.0));
    std::printf("painted_ms_median=%.2f painted_ms_p95=%.2f painted_ms_max=%.2f\n", percentile(painted, 0.5),
                percentile(painted, 0.95), percentile(painted, 1.0));
    std::printf("rss_before_kb=%ld rss_after_kb=%ld heap_before_kb=%ld heap_after_kb=%ld\n", rssBefore, rssAfter,
                heapBefore, heapAfter);
    auto trail = [](const char *name, const std::vector<long> &values) {
        std::printf("%s=", name);
        for (size_t i = 0; i < values.size(); ++i)
            std::printf("%s%ld", i ? "," : "", values[i]);
        std::printf("\n");
    };
    trail("rss_every_100_kb", rssTrail);
    trail("heap_every_100_kb", heapTrail);

    // What the picture list keeps: every tile was drawn in the warm-up.
    qint64 pictureBytes = 0;
    for (int position = 1; position <= TileImageList::Count; ++position) {
        const QPixmap p = main.IMGMajong().picture(position);
        pictureBytes += qint64(p.width()) * p.height() * p.depth() / 8;
    }
    std::printf("pictures_kb=%lld\n", pictureBytes / 1024);

    if (pausedReadings > 0) {
        std::vector<double> late, pausedPainted;
        app.services.pause = [&watch, &late](int seconds) {
            QElapsedTimer waited;
            waited.start();
            Pause(seconds);
            watch.pauseEnd = watch.clock.nsecsElapsed();
            late.push_back(double(waited.nsecsElapsed()) / 1e6 - seconds * 1000.0);
        };
        for (int i = 0; i < pausedReadings; ++i)
            pausedPainted.push_back(oneReading().painted);
        std::printf("paused_readings=%d\n", pausedReadings);
        std::printf("pause_late_ms_min=%.3f pause_late_ms_median=%.3f pause_late_ms_max=%.3f\n", percentile(late, 0.0),
                    percentile(late, 0.5), percentile(late, 1.0));
        std::printf("paused_painted_ms_median=%.2f paused_painted_ms_max=%.2f\n", percentile(pausedPainted, 0.5),
                    percentile(pausedPainted, 1.0));
    }
    return 0;
}

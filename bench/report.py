#!/usr/bin/env python3
"""Turns the raw figures that bench/run.sh collected into its Markdown table.

usage: report.py WORK_FOLDER RUNS

WORK_FOLDER holds ours.txt and reference.txt (one window_probe line per start,
line i of each from the same pair of starts), readings.txt and
readings-nocache.txt (bench_reading's key=value lines).

Ratios are taken pair by pair, program over reference, so a moment when the
machine was busy weighs on both sides of one ratio; the table gives their
median with a 95 % bootstrap interval (the median of the ratios, resampled).
"""

import os
import platform
import random
import statistics
import subprocess
import sys
import time


def lines(path):
    with open(path) as f:
        return [dict(kv.split("=", 1) for kv in line.split()) for line in f if "=" in line]


def values(rows, key):
    return [float(r[key]) for r in rows]


def fields(path):
    out = {}
    for row in lines(path):
        out.update(row)
    return out


def bootstrap(ratios, draws=10000, seed=11):
    rng = random.Random(seed)
    n = len(ratios)
    medians = sorted(statistics.median(rng.choices(ratios, k=n)) for _ in range(draws))
    return medians[int(0.025 * draws)], medians[int(0.975 * draws) - 1]


def verdict(ok):
    return "met" if ok else "**missed**"


def ratio_verdict(p, goal):
    """Met only when the whole interval is within the goal; a median within
    it and an interval beyond it is reported as such."""
    if p[4] <= goal:
        return "met"
    if p[2] <= goal:
        return "met by the median, not by the whole interval"
    return "**missed**"


def machine():
    model = "?"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    try:
        qt = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libqt6core6"],
                            capture_output=True, text=True).stdout or "?"
    except OSError:
        qt = "?"
    return "%d cores, %s; Qt %s; %s" % (os.cpu_count(), model, qt, platform.release())


def main():
    work, runs = sys.argv[1], int(sys.argv[2])
    ours = lines(os.path.join(work, "ours.txt"))
    ref = lines(os.path.join(work, "reference.txt"))
    pairs = min(len(ours), len(ref))
    ours, ref = ours[:pairs], ref[:pairs]
    r = fields(os.path.join(work, "readings.txt"))
    rn = fields(os.path.join(work, "readings-nocache.txt"))

    def paired(key):
        a, b = values(ours, key), values(ref, key)
        ratios = [x / y for x, y in zip(a, b)]
        lo, hi = bootstrap(ratios)
        return statistics.median(a), statistics.median(b), statistics.median(ratios), lo, hi

    paint = paired("paint_ms")
    paint_cpu = paired("paint_cpu_ms")
    mapped = paired("map_ms")
    hwm = paired("hwm_kb")
    cpu = values(ours, "cpu_ms")
    back = values(ours, "back_ms")
    same = sum(int(o["same_place"]) for o in ours)

    rss_growth = int(r["rss_after_kb"]) - int(r["rss_before_kb"])
    heap_growth = int(r["heap_after_kb"]) - int(r["heap_before_kb"])
    rss_growth_nc = int(rn["rss_after_kb"]) - int(rn["rss_before_kb"])
    heap_growth_nc = int(rn["heap_after_kb"]) - int(rn["heap_before_kb"])
    late_min = float(r["pause_late_ms_min"])
    late_med = float(r["pause_late_ms_median"])
    painted_med = float(r["paused_painted_ms_median"])
    # "No growth": the heap in use and the resident set may move by allocator
    # noise, not by a steady amount per reading.
    growth_ok = heap_growth <= 128 and rss_growth <= 256

    def ratio_cell(p):
        return "%.2f (%.2f–%.2f)" % (p[2], p[3], p[4])

    print()
    print("Zel Kelvaro benchmarks — %s, %s" % (time.strftime("%Y-%m-%d", time.gmtime()), machine()))
    print("Xvfb without a window manager; %d pairs of starts (program and reference in turn, "
          "each with a fresh HOME); ratios are medians of the per-pair ratios with a 95 %% "
          "bootstrap interval" % pairs)
    print()
    print("| Measure | Zel Kelvaro | Reference | Ratio | Goal | Result |")
    print("|---|---:|---:|---:|---|---|")
    print("| First paint: fork to the first frame with content | %.1f ms | %.1f ms | %s | ≤ 1.15 × reference | %s |"
          % (paint[0], paint[1], ratio_cell(paint), ratio_verdict(paint, 1.15)))
    print("| … CPU time the process had used by that frame (diagnostic: less moved by other work) | %.1f ms | %.1f ms | %s | | |"
          % (paint_cpu[0], paint_cpu[1], ratio_cell(paint_cpu)))
    print("| Time to map: fork to the window mapped | %.1f ms | %.1f ms | %s | (shown for comparison) | |"
          % (mapped[0], mapped[1], ratio_cell(mapped)))
    print("| Peak resident memory (highest VmHWM seen), program through one reading and Back | %.1f MB | %.1f MB | %s | ≤ 1.15 × reference | %s |"
          % (hwm[0] / 1024, hwm[1] / 1024, ratio_cell(hwm), ratio_verdict(hwm, 1.15)))
    print("| CPU (user + sys) of one reading and Back, the 3 s pause included | %.1f ms (max %.1f) | | | ≤ 20 ms | %s |"
          % (statistics.median(cpu), max(cpu), verdict(statistics.median(cpu) <= 20)))
    print("| Pause wake-up after its deadline, %s readings: median (earliest) | %.2f ms (%.2f) | | | ≤ 5 ms, never early | %s |"
          % (r["paused_readings"], late_med, late_min, verdict(late_med <= 5 and late_min >= 0)))
    print("| Pause end to reading window painted, median of the same readings | %.1f ms (max %.1f) | | | ≤ 10 ms | %s |"
          % (painted_med, float(r["paused_painted_ms_max"]), verdict(painted_med <= 10)))
    print("| Growth over %s readings (after %s), resident / heap in use | %+d KB / %+d KB | | | none beyond the kept pictures | %s |"
          % (r["readings"], r["warmup"], rss_growth, heap_growth, verdict(growth_ok)))
    print("| … the kept decoded tile pictures (all 42, decoded in the warm-up) | %s KB | | | | |" % r["pictures_kb"])
    print("| … the same with Qt's pixmap cache off (diagnostic) | %+d KB / %+d KB | | | | |"
          % (rss_growth_nc, heap_growth_nc))
    print()
    print("Back: the main window painted again %.0f ms (median) after the click on Back; "
          "back in the same place in %d of %d runs." % (statistics.median(back), same, pairs))
    print("Click to reading window painted: %.0f ms (the 3 s pause included)."
          % statistics.median(values(ours, "reading_ms")))
    print("Stand-in pause, %s readings: pause end to painted median %s ms, 95 %% %s ms, max %s ms; "
          "first reading of the process %s ms." % (r["readings"], r["painted_ms_median"], r["painted_ms_p95"],
                                                   r["painted_ms_max"], r["cold_painted_ms"]))
    print("Resident set every 100 readings (KB): %s" % r["rss_every_100_kb"])
    print("Heap in use every 100 readings (KB):  %s" % r["heap_every_100_kb"])
    print("Widgets alive before / after the readings: %s / %s" % (r["widgets_before"], r["widgets_after"]))
    if pairs < runs:
        print("\n(%d of %d pairs completed; see the run's log.)" % (pairs, runs))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Turns the raw figures that bench/run.sh collected into its Markdown tables.

usage: report.py WORK_FOLDER RUNS

WORK_FOLDER holds sessions/<session>/<build>.txt (one window_probe line per
start, line i of each file from the same round; "reference" is the reference
window), readings-<build>.txt and readings-nocache-<build>.txt
(bench_reading's key=value lines).

Ratios are taken round by round, build over reference, so a moment when the
machine was busy weighs on both sides of one ratio; the tables give their
median with a 95 % bootstrap interval (the median of the ratios, resampled).
"""

import glob
import os
import platform
import random
import statistics
import subprocess
import sys
import time

PAUSE_READING_GOAL = (10, 20)  # median, maximum, ms
BACK_GOAL = {"bare": 10, "openbox": 15, "mutter": 15}  # median, ms
RATIO_GOAL = 1.10
CPU_GOAL = 20


def lines(path):
    with open(path) as f:
        return [dict(kv.split("=", 1) for kv in line.split()) for line in f if "=" in line]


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


def ratio_verdict(med, hi, goal):
    """Met only when the whole interval is within the goal."""
    if hi <= goal:
        return "met"
    if med <= goal:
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


def session_table(work, session):
    folder = os.path.join(work, "sessions", session)
    ref = lines(os.path.join(folder, "reference.txt"))
    builds = sorted((os.path.basename(p)[:-4] for p in glob.glob(os.path.join(folder, "*.txt"))
                     if not p.endswith("reference.txt")), key=lambda n: (n != "ours", n))
    data = {b: lines(os.path.join(folder, b + ".txt")) for b in builds}
    rounds = min([len(ref)] + [len(v) for v in data.values()])
    if rounds == 0:
        print("\n%s: no complete round.\n" % session)
        return
    ref = ref[:rounds]
    data = {b: v[:rounds] for b, v in data.items()}
    load_before = open(os.path.join(folder, "load-before")).read().strip()
    load_after = open(os.path.join(folder, "load-after")).read().strip()
    loads = [float(r["load"]) for v in [ref] + list(data.values()) for r in v if "load" in r]

    def col(rows, key):
        return [float(r[key]) for r in rows if key in r]

    def has(b, key):
        return all(key in r for r in data[b])

    def ratio(b, key):
        rs = [x / y for x, y in zip(col(data[b], key), col(ref, key))]
        lo, hi = bootstrap(rs)
        return statistics.median(rs), lo, hi

    def med_max(b, key):
        v = col(data[b], key)
        return (statistics.median(v), max(v)) if v else (float("nan"), float("nan"))

    def mm(b, key):
        return "%.1f ms (max %.1f)" % med_max(b, key) if has(b, key) else "—"

    name = {"bare": "Xvfb, no window manager", "openbox": "openbox", "mutter": "mutter (X11, animations off)"}
    print()
    print("### %s — %d rounds; load average %s before, %s after (1-min load %.1f–%.1f during)"
          % (name.get(session, session), rounds, load_before, load_after, min(loads), max(loads)))
    print()
    print("| Measure | " + " | ".join(builds) + " | Reference | Goal | Result (%s) |" % builds[0])
    print("|---|" + "---:|" * (len(builds) + 1) + "---|---|")

    def row(label, cells, ref_cell, goal, result):
        print("| %s | %s | %s | %s | %s |" % (label, " | ".join(cells), ref_cell, goal, result))

    # First paint: the window on screen with its content, and the old test.
    for key, label in (("content_ms", "First paint: fork to the main window on screen with its content"),
                       ("paint_ms", "… fork to its first non-black frame (the old test)"),
                       ("paint_cpu_ms", "… CPU time used by that frame (less moved by other work)")):
        cells = []
        for b in builds:
            r = ratio(b, key)
            cells.append("%.1f ms, %.2f × (%.2f–%.2f)" % (statistics.median(col(data[b], key)), *r))
        first = ratio(builds[0], key)
        goal = "≤ %.2f × reference" % RATIO_GOAL if key == "content_ms" else ""
        result = ratio_verdict(first[0], first[2], RATIO_GOAL) if key == "content_ms" else ""
        row(label, cells, "%.1f ms" % statistics.median(col(ref, key)), goal, result)
    cells = []
    for b in builds:
        r = ratio(b, "hwm_kb")
        cells.append("%.1f MB, %.2f × (%.2f–%.2f)" % (statistics.median(col(data[b], "hwm_kb")) / 1024, *r))
    first = ratio(builds[0], "hwm_kb")
    row("Peak resident memory through one reading and Back", cells,
        "%.1f MB" % (statistics.median(col(ref, "hwm_kb")) / 1024), "≤ %.2f × reference" % RATIO_GOAL,
        ratio_verdict(first[0], first[2], RATIO_GOAL))

    def timing(label, key, goal_med, goal_max=None):
        cells = [mm(b, key) for b in builds]
        m, x = med_max(builds[0], key)
        goal = "median ≤ %g ms" % goal_med + (", max ≤ %g ms" % goal_max if goal_max else "")
        ok = m <= goal_med and (goal_max is None or x <= goal_max)
        row(label, cells, "", goal, verdict(ok))

    timing("Pause end (click + 3 s) → reading window on screen with its content", "pause_end_ms",
           *PAUSE_READING_GOAL)
    cells = [mm(b, "main_gone_ms") for b in builds]
    row("… click + 3 s → main window unmapped", cells, "", "", "")
    timing("Back click → main window on screen with its content", "back_ms", BACK_GOAL.get(session, 15))
    if ref and "remap_ms" in ref[0]:
        v = col(ref, "remap_ms")
        row("… the reference window, hidden and mapped again by the probe → on screen with its content "
            "(what this session takes to show any hidden window)", ["" for _ in builds],
            "%.1f ms (max %.1f)" % (statistics.median(v), max(v)), "", "")
    cells = [mm(b, "back_nonblack_ms") for b in builds]
    row("… Back click → main window's first non-black frame (the old test)", cells, "", "", "")
    cells = ["%d of %d" % (sum(1 for r in data[b] if int(r["back_others"]) > 0), rounds) if has(b, "back_others")
             else "—" for b in builds]
    row("Rounds in which another window of the program mapped during Back", cells, "", "", "")
    cells = ["%d of %d" % (sum(int(r["same_place"]) for r in data[b]), rounds) if has(b, "same_place")
             else "—" for b in builds]
    row("Main window back in the same place", cells, "", "", "")
    cells = [mm(b, "cpu_ms") for b in builds]
    m, _ = med_max(builds[0], "cpu_ms")
    row("CPU (user + sys) of one reading and Back, the 3 s pause included", cells, "", "≤ %d ms" % CPU_GOAL,
        verdict(m <= CPU_GOAL))


def readings_table(work):
    builds = sorted((os.path.basename(p)[len("readings-"):-4] for p in glob.glob(os.path.join(work, "readings-*.txt"))
                     if "nocache" not in p), key=lambda n: (n != "ours", n))
    if not builds:
        return
    rs = {b: fields(os.path.join(work, "readings-%s.txt" % b)) for b in builds}
    rn = {b: fields(os.path.join(work, "readings-nocache-%s.txt" % b)) for b in builds}
    print()
    print("### One process, many readings (bare Xvfb; in-process clocks) — load average at the start: %s"
          % ", ".join("%s %s" % (b, rs[b].get("load", "?")) for b in builds))
    print()
    print("| Measure | " + " | ".join(builds) + " | Goal | Result (%s) |" % builds[0])
    print("|---|" + "---:|" * len(builds) + "---|---|")

    def row(label, cells, goal="", result=""):
        print("| %s | %s | %s | %s |" % (label, " | ".join(cells), goal, result))

    def growth(r):
        return int(r["rss_after_kb"]) - int(r["rss_before_kb"]), int(r["heap_after_kb"]) - int(r["heap_before_kb"])

    first = rs[builds[0]]
    late_ok = float(first["pause_late_ms_median"]) <= 5 and float(first["pause_late_ms_min"]) >= 0
    row("Pause wake-up after its deadline, %s readings: median (earliest)" % first["paused_readings"],
        ["%.2f ms (%.2f)" % (float(rs[b]["pause_late_ms_median"]), float(rs[b]["pause_late_ms_min"])) for b in builds],
        "≤ 5 ms, never early", verdict(late_ok))
    row("Pause end → reading window painted, the same readings: median (max)",
        ["%.1f ms (%.1f)" % (float(rs[b]["paused_painted_ms_median"]), float(rs[b]["paused_painted_ms_max"]))
         for b in builds], "median ≤ 10 ms, max ≤ 20 ms",
        verdict(float(first["paused_painted_ms_median"]) <= 10 and float(first["paused_painted_ms_max"]) <= 20))
    row("Stand-in pause, %s readings: end → painted median / 95 %% / max" % first["readings"],
        ["%s / %s / %s ms" % (rs[b]["painted_ms_median"], rs[b]["painted_ms_p95"], rs[b]["painted_ms_max"])
         for b in builds])
    row("… the first reading of the process", ["%s ms" % rs[b]["cold_painted_ms"] for b in builds])
    g = growth(first)
    row("Growth over %s readings (after %s), resident / heap in use" % (first["readings"], first["warmup"]),
        ["%+d KB / %+d KB" % growth(rs[b]) for b in builds], "none beyond the kept pictures",
        verdict(g[1] <= 128 and g[0] <= 256))
    row("… the same with Qt's pixmap cache off", ["%+d KB / %+d KB" % growth(rn[b]) for b in builds])
    row("Kept decoded tile pictures", ["%s KB" % rs[b]["pictures_kb"] for b in builds])
    row("Widgets alive before / after the readings",
        ["%s / %s" % (rs[b]["widgets_before"], rs[b]["widgets_after"]) for b in builds])
    for b in builds:
        print()
        print("%s: resident set every 100 readings (KB): %s" % (b, rs[b]["rss_every_100_kb"]))
        print("%s: heap in use every 100 readings (KB):  %s" % (b, rs[b]["heap_every_100_kb"]))


def main():
    work = sys.argv[1]
    print()
    print("Zel Kelvaro benchmarks — %s UTC, %s" % (time.strftime("%Y-%m-%d %H:%M", time.gmtime()), machine()))
    print("Each round starts the reference and every build in turn (order rotating), each with a fresh HOME; "
          "clicks through XTest, times from the press; \"on screen with its content\" = the screen's pixels "
          "where the window is match the window's settled look (all but 0.2 %); ratios are medians of "
          "per-round ratios with a 95 % bootstrap interval.")
    for session in ("bare", "openbox", "mutter"):
        if os.path.isdir(os.path.join(work, "sessions", session)):
            session_table(work, session)
    readings_table(work)


if __name__ == "__main__":
    main()

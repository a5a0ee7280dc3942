#!/usr/bin/env bash
# Measures the program against the floor of any Qt Widgets program on this
# machine and prints a Markdown table. Takes a few minutes; not part of CTest.
#
#   bench/run.sh            build the release preset, then measure
#   RUNS=25 bench/run.sh    more starts per program (default 15)
#
# Everything runs on a private Xvfb display started here, each start of the
# program with a fresh HOME, config and runtime folder (no settings from an
# earlier start, no instance lock held by one), and the program is killed after
# every measurement. Figures are medians over RUNS starts.
set -euo pipefail

cd "$(dirname "$0")/.."
runs=${RUNS:-15}
jobs=${JOBS:-2}
build=build/release
ours=$build/program/ZelFreeKelvaro
bare=$build/bench/bare_window
probe=$build/bench/window_probe
reading=$build/bench/bench_reading

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing (tools/dev.sh installs it)" >&2; exit 1; }
done

echo "Building the release preset..." >&2
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" >/dev/null

work=$(mktemp -d /tmp/kelvaro-bench-run-XXXXXX)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the given descriptor.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "bench/run.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM

# key=value lines -> the value of one key
field() { tr ' ' '\n' | sed -n "s/^$1=//p"; }
median() { sort -n | awk '{v[NR]=$1} END{if (NR==0) print "nan"; else if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

# The tile button's centre, in the main window (whose X geometry includes the
# menu bar, as there is no window manager): client area x 161..279, y 104..227.
click=(--click 220 150)

probe_bare() { "$probe" --fresh-home --title "Bare Window" --settle 500 -- "$bare"; }
probe_ours() { "$probe" --fresh-home --title "Zel Kelvaro" --settle 500 --after 500 "${click[@]}" -- "$ours"; }

echo "Warming the file cache (one unmeasured start of each)..." >&2
probe_bare >/dev/null
probe_ours >/dev/null

echo "Measuring $runs starts of each, alternating..." >&2
: >"$work/bare.txt"; : >"$work/ours.txt"
for i in $(seq "$runs"); do
  probe_bare >>"$work/bare.txt"
  probe_ours >>"$work/ours.txt"
  printf '.' >&2
done
echo >&2

echo "Measuring 1,000 readings in one process..." >&2
readings_home=$work/readings-home
mkdir -p "$readings_home/config" "$readings_home/runtime"
chmod 700 "$readings_home/runtime"
in_private_home() {
  HOME=$readings_home XDG_CONFIG_HOME=$readings_home/config XDG_RUNTIME_DIR=$readings_home/runtime "$@"
}
in_private_home "$reading" --warmup 100 --readings 1000 >"$work/readings.txt" 2>"$work/readings.log"
# The first reading of a process pays for first uses (fonts, glyphs, the
# tile picture); one process per sample, as for the starts.
: >"$work/first.txt"
for i in $(seq "$runs"); do
  in_private_home "$reading" --warmup 1 --readings 0 >>"$work/first.txt" 2>>"$work/readings.log"
done
# The same with Qt's shared pixmap cache off: separates what that bounded cache
# keeps from growth it would not explain.
in_private_home "$reading" --warmup 100 --readings 1000 --pixmap-cache-kb 0 \
  >"$work/readings-nocache.txt" 2>"$work/readings-nocache.log"

b_map=$(field map_ms <"$work/bare.txt" | median)
o_map=$(field map_ms <"$work/ours.txt" | median)
b_rss=$(field maxrss_kb <"$work/bare.txt" | median)
o_rss=$(field maxrss_kb <"$work/ours.txt" | median)
o_cpu=$(field cpu_ms <"$work/ours.txt" | median)
o_cpu_max=$(field cpu_ms <"$work/ours.txt" | sort -n | tail -n1)
o_wait=$(field reading_ms <"$work/ours.txt" | median)
first_painted=$(field cold_painted_ms <"$work/first.txt" | median)
first_painted_max=$(field cold_painted_ms <"$work/first.txt" | sort -n | tail -n1)
r() { field "$1" <"$work/readings.txt"; }
rn() { field "$1" <"$work/readings-nocache.txt"; }
rss_growth=$(( $(r rss_after_kb) - $(r rss_before_kb) ))
heap_growth=$(( $(r heap_after_kb) - $(r heap_before_kb) ))
rss_growth_nc=$(( $(rn rss_after_kb) - $(rn rss_before_kb) ))
heap_growth_nc=$(( $(rn heap_after_kb) - $(rn heap_before_kb) ))

verdict() { awk -v ok="$1" 'BEGIN{print (ok ? "met" : "**missed**")}'; }
start_ratio=$(awk -v a="$o_map" -v b="$b_map" 'BEGIN{printf "%.2f", a/b}')
rss_ratio=$(awk -v a="$o_rss" -v b="$b_rss" 'BEGIN{printf "%.2f", a/b}')
# "No measurable growth": the heap in use and the resident set may move by
# allocator noise, not by a steady amount per reading.
growth_ok=$(( heap_growth <= 128 && rss_growth <= 256 ))

cat <<EOF

Zel Kelvaro benchmarks — $(date -u +%Y-%m-%d), $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)
Qt $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo '?'), Xvfb without a window manager, $(uname -r); medians of $runs starts each

| Measure | Zel Kelvaro | Bare Qt window | Ratio | Goal | Result |
|---|---:|---:|---:|---|---|
| Start-up: fork to main window mapped | $(printf '%.1f' "$o_map") ms | $(printf '%.1f' "$b_map") ms | $start_ratio | ≤ 1.3 × bare | $(verdict "$(awk -v r="$start_ratio" 'BEGIN{print (r <= 1.3)}')") |
| Peak resident memory, run with one reading | $(awk -v k="$o_rss" 'BEGIN{printf "%.1f", k/1024}') MB | $(awk -v k="$b_rss" 'BEGIN{printf "%.1f", k/1024}') MB | $rss_ratio | ≤ 1.3 × bare | $(verdict "$(awk -v r="$rss_ratio" 'BEGIN{print (r <= 1.3)}')") |
| CPU (user + sys) of one whole reading, 3 s pause included | $(printf '%.1f' "$o_cpu") ms (max $(printf '%.1f' "$o_cpu_max")) | | | < 50 ms | $(verdict "$(awk -v c="$o_cpu" 'BEGIN{print (c < 50)}')") |
| Growth over 1,000 readings (after 100), resident / heap in use | +$rss_growth KB / +$heap_growth KB | | | none measurable | $(verdict "$growth_ok") |
| … the same with Qt's pixmap cache off (diagnostic) | +$rss_growth_nc KB / +$heap_growth_nc KB | | | | |
| Pause end to reading window painted: first reading of a process / later readings (95 %) | $first_painted / $(r painted_ms_median) ($(r painted_ms_p95)) ms | | | < 50 ms | $(verdict "$(awk -v a="$(r painted_ms_median)" -v c="$first_painted" 'BEGIN{print (a < 50 && c < 50)}')") |

Click to reading window mapped: $(printf '%.0f' "$o_wait") ms (the 3 s pause included).
Pause end to the reading window painted: worst first reading $first_painted_max ms, worst of the 1,000 $(r painted_ms_max) ms.
Pause end to the reading window's Show event / exposed (1,000 readings): median $(r show_ms_median) / $(r exposed_ms_median) ms.
Resident set every 100 readings (KB): $(r rss_every_100_kb)
Heap in use every 100 readings (KB):  $(r heap_every_100_kb)
Widgets alive before / after the 1,000 readings: $(r widgets_before) / $(r widgets_after)
EOF

#!/usr/bin/env bash
# Measures the program against a reference Qt window that shows one line of
# text, and prints a Markdown table with the goal beside each figure. Takes a
# few minutes; not part of CTest.
#
#   bench/run.sh            build the release preset, then measure
#   RUNS=40 bench/run.sh    more pairs of starts (default 25)
#
# Everything runs on a private Xvfb display with a black root window (so a
# window that has not drawn yet reads as black), each start with a fresh HOME,
# config and runtime folder (no settings from an earlier start, no instance
# lock held by one); every process is ended after its measurement. The machine
# may be busy with other work: starts of the program and of the reference
# alternate, and report.py compares them pair by pair.
set -euo pipefail

cd "$(dirname "$0")/.."
runs=${RUNS:-25}
jobs=${JOBS:-2}
build=build/release
ours=$build/program/ZelFreeKelvaro
reference=$build/bench/reference_window
probe=$build/bench/window_probe
reading=$build/bench/bench_reading

for tool in Xvfb xdotool python3; do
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
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "bench/run.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM

# Places in the windows, counted from their bottom edge so that the height of
# the menu bar does not matter: the middle of the main window's tile button
# (client area y 104..227 of 316) and of the reading window's Back button
# (y 395..426 of 441).
tile_button=(--click 220 -151)
back_button=(--back 530 -31)

probe_reference() { "$probe" --fresh-home --title "Reference Window" --settle 300 -- "$reference"; }
probe_ours() {
  "$probe" --fresh-home --title "Zel Kelvaro" --settle 300 --after 300 "${tile_button[@]}" "${back_button[@]}" -- "$ours"
}

echo "Warming the file cache (one unmeasured start of each)..." >&2
probe_reference >/dev/null
probe_ours >/dev/null

echo "Measuring $runs pairs of starts (the program with one reading and Back)..." >&2
: >"$work/reference.txt"; : >"$work/ours.txt"
for i in $(seq "$runs"); do
  # Which of the two goes first changes from pair to pair.
  if (( i % 2 )); then
    r=$(probe_reference) && o=$(probe_ours) || { echo "bench/run.sh: pair $i failed" >&2; continue; }
  else
    o=$(probe_ours) && r=$(probe_reference) || { echo "bench/run.sh: pair $i failed" >&2; continue; }
  fi
  echo "$r" >>"$work/reference.txt"
  echo "$o" >>"$work/ours.txt"
  printf '.' >&2
done
echo >&2

echo "Measuring 1,000 readings in one process, then 20 with the real pause..." >&2
readings_home=$work/readings-home
mkdir -p "$readings_home/config" "$readings_home/runtime"
chmod 700 "$readings_home/runtime"
in_private_home() {
  HOME=$readings_home XDG_CONFIG_HOME=$readings_home/config XDG_RUNTIME_DIR=$readings_home/runtime "$@"
}
in_private_home "$reading" --warmup 100 --readings 1000 --paused-readings 20 \
  >"$work/readings.txt" 2>"$work/readings.log"
# The same with Qt's shared pixmap cache off: separates what that bounded cache
# keeps from growth it would not explain.
in_private_home "$reading" --warmup 100 --readings 1000 --pixmap-cache-kb 0 \
  >"$work/readings-nocache.txt" 2>"$work/readings-nocache.log"

python3 bench/report.py "$work" "$runs"

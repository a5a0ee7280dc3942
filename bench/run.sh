#!/usr/bin/env bash
# Measures the program against a reference Qt window that shows one line of
# text, with and without a window manager, and prints Markdown tables with the
# goal beside each figure. Takes several minutes; not part of CTest.
#
#   bench/run.sh                 build the release preset, then measure
#   RUNS=25 bench/run.sh         more rounds per session (default 15)
#   SESSIONS="bare" bench/run.sh only some sessions (default: bare, openbox,
#                                and mutter where it is installed)
#   BEFORE=DIR bench/run.sh      also measure an earlier build (DIR is its
#                                release build folder) in the same rounds,
#                                side by side
#   EXTRA="name=program ..."     more builds of the program whose start-up to
#                                measure in the same rounds (no reading); by
#                                default the one that makes its first run's
#                                settings write at once (write-at-once), to
#                                show what deferring that write buys
#
# Everything runs on a private Xvfb display with a black root window, each
# start with a fresh HOME, config and runtime folder (no settings from an
# earlier start, no instance lock held by one); every process is ended after
# its measurement. The machine may be busy with other work: within a round the
# reference and each build start in turn, in an order that changes from round
# to round, and report.py compares them round by round. The load average is
# noted before and after each session.
set -euo pipefail

cd "$(dirname "$0")/.."
runs=${RUNS:-15}
jobs=${JOBS:-2}
build=build/release
probe=$build/bench/window_probe
reference=$build/bench/reference_window

for tool in Xvfb xprop python3; do
  command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing (tools/dev.sh installs it)" >&2; exit 1; }
done
if [ -z "${SESSIONS:-}" ]; then
  SESSIONS="bare openbox"
  command -v mutter >/dev/null && command -v dbus-run-session >/dev/null && SESSIONS="$SESSIONS mutter"
fi

echo "Building the release preset..." >&2
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target ZelFreeKelvaro reference_window window_probe bench_reading \
  $(cmake --build --preset release --target help | awk '$1 == "kelvaro_write_at_once:" { print "kelvaro_write_at_once" }') \
  >/dev/null

# The builds measured: name=program, and where known the build's bench_reading.
programs=("ours=$build/program/ZelFreeKelvaro")
readers=("ours=$build/bench/bench_reading")
if [ -n "${BEFORE:-}" ]; then
  programs+=("before=$BEFORE/program/ZelFreeKelvaro")
  [ -x "$BEFORE/bench/bench_reading" ] && readers+=("before=$BEFORE/bench/bench_reading")
fi
at_once=$build/bench/kelvaro_write_at_once
if [ -z "${EXTRA+set}" ] && [ -x "$at_once" ]; then EXTRA="write-at-once=$at_once"; fi
starts_only=()
for extra in ${EXTRA:-}; do programs+=("$extra"); starts_only+=("${extra%%=*}"); done
for p in "${programs[@]}"; do
  [ -x "${p#*=}" ] || { echo "bench/run.sh: ${p#*=} is not a program" >&2; exit 1; }
done

work=$(mktemp -d /tmp/kelvaro-bench-run-XXXXXX)
xvfb_pid=
wm_pid=
stop_wm() {
  if [ -n "$wm_pid" ]; then
    # mutter runs under dbus-run-session, which does not end its child.
    for child in $(pgrep -P "$wm_pid" || true); do kill "$child" 2>/dev/null || true; done
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
  fi
}
cleanup() {
  stop_wm
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display number well above the ones other sessions on a shared machine
# take first (they count up from 0); Xvfb writes it to the given descriptor.
Xvfb :$((200 + RANDOM % 700)) -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp -noreset 3>"$work/display" \
  2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "bench/run.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM

# Starts the session's window manager and waits until it has taken the screen.
start_wm() {
  local session=$1
  case $session in
    bare) return 0 ;;
    openbox) openbox --sm-disable >"$work/$session.log" 2>&1 & wm_pid=$! ;;
    mutter)
      # Animations off: a window's fade-in is the desktop's choice, not the
      # program's time to show it.
      MUTTER_DEBUG_DISABLE_ANIMATIONS=1 dbus-run-session -- mutter --x11 --replace --sm-disable \
        >"$work/$session.log" 2>&1 &
      wm_pid=$!
      ;;
  esac
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { sleep 0.5; return 0; }
    sleep 0.1
  done
  cat "$work/$session.log" >&2
  echo "bench/run.sh: $session did not start" >&2
  return 1
}

# Places in the windows, counted from their bottom edge so that the height of
# the menu bar does not matter: the middle of the main window's tile button
# (client area y 104..227 of 316) and of the reading window's Back button
# (y 395..426 of 441).
tile_button=(--click 220 -151)
back_button=(--back 530 -31)

# The reference is also taken off the screen and mapped again by the probe: the
# window manager's own time to show a hidden window, under any program's Back.
probe_reference() { "$probe" --fresh-home --title "Reference Window" --settle 400 --remap -- "$reference"; }
probe_program() {
  local name=$1 program=$2
  if [[ " ${starts_only[*]} " == *" $name "* ]]; then
    "$probe" --fresh-home --title "Zel Kelvaro" --settle 400 -- "$program"
  else
    "$probe" --fresh-home --title "Zel Kelvaro" --settle 400 --after 300 "${tile_button[@]}" "${back_button[@]}" -- "$program"
  fi
}

load() { cut -d' ' -f1-3 /proc/loadavg; }

for session in $SESSIONS; do
  start_wm "$session" || continue
  dir=$work/sessions/$session
  mkdir -p "$dir"
  echo "$(load)" >"$dir/load-before"
  echo "Session $session: warming the file cache, then $runs rounds..." >&2
  probe_reference >/dev/null || true
  for p in "${programs[@]}"; do probe_program "${p%%=*}" "${p#*=}" >/dev/null || true; done

  names=(reference)
  for p in "${programs[@]}"; do names+=("${p%%=*}"); done
  for name in "${names[@]}"; do : >"$dir/$name.txt"; done
  for i in $(seq "$runs"); do
    # Each round starts with another of them, so none always goes first.
    n=${#names[@]}
    lines=()
    ok=1
    for k in $(seq 0 $((n - 1))); do
      name=${names[$(((i + k) % n))]}
      if [ "$name" = reference ]; then
        line=$(probe_reference) || { ok=0; break; }
      else
        for p in "${programs[@]}"; do [ "${p%%=*}" = "$name" ] && program=${p#*=}; done
        line=$(probe_program "$name" "$program") || { ok=0; break; }
      fi
      lines+=("$name	$line load=$(cut -d' ' -f1 /proc/loadavg)")
    done
    if (( ok )); then
      for l in "${lines[@]}"; do echo "${l#*	}" >>"$dir/${l%%	*}.txt"; done
      printf '.' >&2
    else
      echo "bench/run.sh: round $i of $session failed" >&2
    fi
  done
  echo >&2
  echo "$(load)" >"$dir/load-after"
  stop_wm
done

echo "Measuring 1,000 readings in one process, then 20 with the real pause, for each build..." >&2
for r in "${readers[@]}"; do
  name=${r%%=*}
  reading=${r#*=}
  readings_home=$work/readings-home-$name
  mkdir -p "$readings_home/config" "$readings_home/runtime"
  chmod 700 "$readings_home/runtime"
  in_private_home() {
    HOME=$readings_home XDG_CONFIG_HOME=$readings_home/config XDG_RUNTIME_DIR=$readings_home/runtime "$@"
  }
  echo "load=$(load | tr ' ' ',')" >"$work/readings-$name.txt"
  in_private_home "$reading" --warmup 100 --readings 1000 --paused-readings 20 \
    >>"$work/readings-$name.txt" 2>"$work/readings-$name.log"
  # The same with Qt's shared pixmap cache off: separates what that bounded
  # cache keeps from growth it would not explain.
  in_private_home "$reading" --warmup 100 --readings 1000 --pixmap-cache-kb 0 \
    >"$work/readings-nocache-$name.txt" 2>"$work/readings-nocache-$name.log"
done

python3 bench/report.py "$work" "$runs"
# The raw figures stay for a second look (build/ is not tracked).
rm -rf build/bench-last
cp -r "$work" build/bench-last

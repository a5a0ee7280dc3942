#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, in a Wine prefix of its own.
#
#   wine-run.sh --prefix DIR [--dll-dir DIR]... [--platform NAME] -- PROGRAM.exe [ARGS...]
#
# --dll-dir   a Linux folder holding DLLs the program loads (Qt, the MinGW
#             runtime); Wine's search path (WINEPATH) gets each of them
# --platform  Qt's platform plugin for every program of a new prefix
#             (offscreen for the unit and window tests; windows for the real
#             program)
#
# A new prefix is made on first use (under a lock, as CTest starts several
# tests at once). Wine hands no QT_* variable of the Linux environment to a
# Windows program, so the platform goes into the prefix's user environment in
# the registry. One wineserver stays up for 30 s after its last program ends,
# so a run of many short programs pays for its start once. The exit status
# is the program's.
set -euo pipefail

prefix=
platform=offscreen
dll_dirs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix=$2; shift 2 ;;
    --dll-dir) dll_dirs+=("$2"); shift 2 ;;
    --platform) platform=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ -z "$prefix" ] || [ $# -eq 0 ]; then
  echo "usage: $0 --prefix DIR [--dll-dir DIR]... [--platform NAME] -- PROGRAM [ARGS...]" >&2
  exit 2
fi

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono and no Gecko: Wine would otherwise offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine shows the Linux root as drive Z:.
winepath=
for d in "${dll_dirs[@]}"; do
  winepath+="${winepath:+;}Z:${d//\//\\}"
done
export WINEPATH=$winepath

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/.kelvaro-ready" ]; then
    wineboot --init </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d "$platform" /f </dev/null >/dev/null 2>&1
    # No crash dialog waiting for a click: a crashing test fails at once.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      </dev/null >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.kelvaro-ready"
  fi
) 9>"$prefix.lock"
# Its output goes nowhere: a server holding the caller's output open would
# keep CTest waiting for the end of that output.
wineserver -p30 </dev/null >/dev/null 2>&1 || true
exec wine "$@"

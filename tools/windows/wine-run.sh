#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, in a Wine prefix of its own.
#
#   wine-run.sh --prefix DIR [--arch win64|win32] [--dll-dir DIR]... [--platform NAME] [--bits 64|32] -- PROGRAM.exe [ARGS...]
#
# --arch      the kind of Windows a new prefix is: win64 (the default; it
#             runs 32-bit programs too, as 64-bit Windows does, when Wine's
#             32-bit half is installed) or win32, a 32-bit Windows
# --dll-dir   a Linux folder holding DLLs the program loads (Qt, the MinGW
#             runtime); Wine's search path (WINEPATH) gets each of them
# --platform  Qt's platform plugin for every program of a new prefix
#             (offscreen for the unit and window tests; windows for the real
#             program)
# --bits      the program's kind: 64 runs it with Wine's 64-bit loader directly,
#             32 with the 32-bit one (default: the prefix's kind)
#
# A new prefix is made on first use (under a lock, as CTest starts several
# tests at once). Wine hands no QT_* variable of the Linux environment to a
# Windows program, so the platform goes into the prefix's user environment in
# the registry (and so do the variables that keep Qt's output on stdout and
# stderr). One wineserver stays up for 30 s after its last program ends,
# so a run of many short programs pays for its start once. The exit status
# is the program's.
set -euo pipefail

prefix=
arch=win64
platform=offscreen
bits=
dll_dirs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix=$2; shift 2 ;;
    --arch) arch=$2; shift 2 ;;
    --dll-dir) dll_dirs+=("$2"); shift 2 ;;
    --platform) platform=$2; shift 2 ;;
    --bits) bits=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ -z "$prefix" ] || [ $# -eq 0 ] || { [ "$arch" != win64 ] && [ "$arch" != win32 ]; }; then
  echo "usage: $0 --prefix DIR [--arch win64|win32] [--dll-dir DIR]... [--platform NAME] [--bits 64|32] -- PROGRAM [ARGS...]" >&2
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
# Only the program gets the search path: Wine's own programs that make and
# set up the prefix would load a DLL of the same name from it in place of
# their own (the 32-bit MinGW folder holds a zlib1.dll, which the 64-bit
# user32 then fails to load, and the prefix is never made).
unset WINEPATH

# The loader of a kind. Where Wine's 32-bit half is installed, "wine" is
# the 32-bit loader, which hands a 64-bit program to a new process through
# start.exe: the process id the caller holds would not be the program's, and
# the program's output would not reach it. The prefix is made and set up by
# the loader of its own kind, the program run by the loader of the program's.
loader_of() {
  if [ "$1" = 64 ] && [ -x /usr/lib/wine/wine64 ]; then
    echo /usr/lib/wine/wine64
  else
    echo wine
  fi
}
if [ "$arch" = win32 ]; then prefix_loader=wine; else prefix_loader=$(loader_of 64); fi
loader=$prefix_loader
[ -n "$bits" ] && loader=$(loader_of "$bits")

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/.kelvaro-ready-2" ]; then
    WINEARCH=$arch "$prefix_loader" wineboot --init </dev/null >/dev/null 2>&1 9>&-
    "$prefix_loader" reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d "$platform" /f </dev/null >/dev/null 2>&1 9>&-
    # Qt sends its messages and QtTest's results to the debugger's channel
    # when no console is attached, as under Wine with output to a pipe; this
    # keeps them on stderr and stdout, where CTest and the logs see them.
    "$prefix_loader" reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1 /f </dev/null >/dev/null 2>&1 9>&-
    # No crash dialog waiting for a click: a crashing test fails at once.
    "$prefix_loader" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      </dev/null >/dev/null 2>&1 9>&-
    wineserver -w 9>&-
    touch "$prefix/.kelvaro-ready-2"
  fi
  # A new server, and Wine's own background processes (services, device
  # manager, ...) started at once by a program that does nothing: they live
  # as long as the server, and had a test started them they would hold that
  # test's output open, and CTest would wait for them. Nothing of theirs
  # goes to the caller's output, and none of them holds this lock.
  if wineserver -p30 </dev/null >/dev/null 2>&1 9>&-; then
    "$prefix_loader" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$prefix.lock"
WINEPATH=$winepath exec "$loader" "$@"

#!/usr/bin/env bash
# One-stop set-up for a fresh Debian 12 machine.
#   tools/dev.sh run    install what building and running need, build the
#                       program, start it
#   tools/dev.sh test   install what the tests need too, build everything,
#                       run every test
#   tools/dev.sh windows  install the cross compiler, Wine and NSIS, build the
#                       Qt for Windows once (a cache outside the tree), build
#                       the Windows program and its tests, run them under
#                       Wine, and leave the installer in build/windows
# KELVARO_PRESET picks the configure, build and test preset (default: default).
set -euo pipefail

cd "$(dirname "$0")/.."
mode=${1:-run}
preset=${KELVARO_PRESET:-default}

# What building and running the program need.
run_packages=(
  build-essential cmake ninja-build qt6-base-dev fonts-dejavu-core
  # the X11 event layout, for noticing a window another program destroyed
  # (qt6-base-dev brings it along; named because the program uses it itself)
  libxcb1-dev
  # the program opens the maker's pages through the desktop opener
  xdg-utils
  # Qt's own catalogues: message boxes' standard buttons in the user's
  # language (the Windows build bundles the same files)
  qt6-translations-l10n
)
# What the tests need besides: Qt Test comes with qt6-base-dev.
test_packages=(
  # the end-to-end and fault tests drive the real program on a private X
  # display from python3
  xvfb xauth xdotool x11-utils imagemagick python3
  # xmodmap: the harness maps the letters it types onto spare keys
  x11-xserver-utils
  # pasting long entries into the real program's boxes (fault tests)
  xclip
  # a desktop session for the end-to-end tests: a session bus, a window
  # manager, the accessibility bus with Debian's AT-SPI client for python3,
  # and a headless Wayland compositor with Qt's Wayland plugin
  dbus-daemon dbus-bin openbox at-spi2-core python3-pyatspi weston qt6-wayland
  # the desktops people run: GNOME's and KDE's window managers on X and their
  # Wayland compositors (with XWayland), and KDE's window frames
  mutter kwin-x11 kwin-wayland kwin-style-breeze xwayland
  # the screen-reader test: Orca and its speech server, whose generic output
  # module writes what Orca says to a file (no sound device needed);
  # unshare (util-linux) gives the test's Orca a process namespace of its own
  orca speech-dispatcher util-linux
  # the locale sources the language test compiles its locales from
  locales
  # packaging checks, sanitizers and fuzzing
  desktop-file-utils appstream dpkg-dev file lintian clang libclang-rt-14-dev
  # benchmarks (bench/run.sh): the window probe talks to the X server itself,
  # watches what windows draw, reads their pixels through shared memory and
  # clicks with the X server's own test input (XTest)
  libx11-dev libxdamage-dev libxext-dev libxtst-dev
)

# What the Windows build needs besides the Linux test packages: the MinGW-w64
# cross compiler with posix threads (Qt needs them), the Windows Qt's build
# (tools/windows/build-qt.sh: Debian's qt6-base source, built with the host
# Qt's tools), Wine to run the tests and the program, NSIS for the installer.
windows_packages=(
  g++-mingw-w64-x86-64-posix dpkg-dev debian-archive-keyring patch wine wine64 nsis
  # lconvert, which cuts Qt's catalogues down to what the program shows
  qt6-l10n-tools
)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The run build leaves the tests out, so it needs neither Qt Test nor Python;
# the test build turns them back on in the same build folder.
build() {
  cmake --preset "$preset" -DBUILD_TESTING="$1"
  cmake --build --preset "$preset" -j "$(nproc)"
}

case "$mode" in
  run)
    install_missing "${run_packages[@]}"
    build OFF
    exec "build/$preset/program/ZelFreeKelvaro"
    ;;
  test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    build ON
    ctest --preset "$preset" -j "$(nproc)"
    ;;
  windows)
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}"
    # The Qt for Windows: built on the first run (about half an hour on two
    # cores), then taken from the cache; the prefix is the script's last line.
    KELVARO_WINDOWS_QT=$(bash tools/windows/build-qt.sh | tail -n 1)
    KELVARO_HOST_QT_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
    export KELVARO_WINDOWS_QT KELVARO_HOST_QT_CMAKE_DIR
    cmake --workflow --preset windows
    ls -l build/windows/*-setup-*.exe
    ;;
  *)
    echo "usage: $0 run|test|windows" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# One-stop set-up for a fresh Debian 12 machine.
#   tools/dev.sh run    install what building and running need, build the
#                       program, start it
#   tools/dev.sh test   install what the tests need too, build everything,
#                       run every test
#   tools/dev.sh windows [x86_64|x86]
#                       install the cross compilers, Wine (with its 32-bit
#                       half) and NSIS, build each Qt for Windows once (a
#                       cache outside the tree), build the 64-bit and the
#                       32-bit Windows program and their tests, run them
#                       under Wine, and leave the installers in
#                       build/windows and build/windows-x86 (one of them
#                       when named)
#   tools/dev.sh packages  install what all of the above need, build nothing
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
  # the format test (tools/check-format.sh) checks the C++ layout with
  # clang-format 14, which the clang package does not bring along
  clang-format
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
  # Authenticode signatures for the program, the uninstaller and the setup
  # program (packaging/windows/sign.sh); the signing test's throwaway
  # certificates and timestamp authority; the winget manifest check's YAML
  osslsigncode openssl python3-yaml
  # lconvert, which cuts Qt's catalogues down to what the program shows
  qt6-l10n-tools
)
# The 32-bit build: its cross compiler, and Wine's 32-bit half, which runs
# 32-bit programs in a 32-bit prefix and in a 64-bit one (as 64-bit Windows
# does); it is an i386 package, so dpkg learns that architecture first.
windows_x86_packages=(g++-mingw-w64-i686-posix wine32:i386)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
  fi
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
  packages)
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" "${windows_x86_packages[@]}"
    ;;
  windows)
    case "${2:-all}" in
      all) targets=(x86_64 x86) ;;
      x86_64|x86) targets=("$2") ;;
      *) echo "usage: $0 windows [x86_64|x86]" >&2; exit 2 ;;
    esac
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" "${windows_x86_packages[@]}"
    KELVARO_HOST_QT_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
    export KELVARO_HOST_QT_CMAKE_DIR
    # Each Qt for Windows is built on the first run (about half an hour for
    # the 64-bit one on two cores, a quarter of an hour for the 32-bit one),
    # then taken from its cache; the prefix is the script's last line.
    for target in "${targets[@]}"; do
      case "$target" in
        x86_64)
          KELVARO_WINDOWS_QT=$(bash tools/windows/build-qt.sh x86_64 | tail -n 1)
          export KELVARO_WINDOWS_QT
          cmake --workflow --preset windows
          ls -l build/windows/*-setup-*.exe
          ;;
        x86)
          KELVARO_WINDOWS_QT_X86=$(bash tools/windows/build-qt.sh i686 | tail -n 1)
          export KELVARO_WINDOWS_QT_X86
          cmake --workflow --preset windows-x86
          ls -l build/windows-x86/*-setup-*.exe
          ;;
      esac
    done
    ;;
  *)
    echo "usage: $0 run|test|windows [x86_64|x86]|packages" >&2
    exit 2
    ;;
esac

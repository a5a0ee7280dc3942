#!/usr/bin/env bash
# One-stop set-up for a fresh Debian 12 machine.
#   tools/dev.sh run    install what is missing, build, start the program
#   tools/dev.sh test   install what is missing, build, run every test
set -euo pipefail

cd "$(dirname "$0")/.."
mode=${1:-run}
preset=${KELVARO_PRESET:-default}

packages=(
  build-essential cmake ninja-build qt6-base-dev fonts-dejavu-core
  # running and testing on a real X display, links through the desktop opener;
  # python3 runs the end-to-end and fault tests that drive the program
  xvfb xauth xdotool xdg-utils x11-utils imagemagick python3
  # pasting long entries into the real program's boxes (fault tests)
  xclip
  # packaging checks, sanitizers and fuzzing
  desktop-file-utils appstream dpkg-dev file clang libclang-rt-14-dev
  # benchmarks (bench/run.sh): the window probe talks to the X server itself
  libx11-dev
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$(nproc)"
}

install_missing
build
case "$mode" in
  run)
    exec "build/$preset/program/ZelFreeKelvaro"
    ;;
  test)
    ctest --preset "$preset" -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

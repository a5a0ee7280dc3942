#!/bin/sh
# Redraws every committed picture in resources/ (tiles, tile button, icons,
# contact sheet) and the list the build compiles in (artwork.cmake) with the
# artwork generator.
#
#   tools/regenerate-art.sh          # from anywhere inside the repository
#
# Needs Qt 6 (qt6-base-dev) and the Chinese font fonts-wqy-microhei, which it
# installs when missing (as root via apt-get). Builds in build-art/ only.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build-art"

if ! fc-list | grep -q "WenQuanYi Micro Hei"; then
  echo "Installing the Chinese font fonts-wqy-microhei..."
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y fonts-wqy-microhei
  else
    sudo apt-get install -y fonts-wqy-microhei
  fi
fi

mkdir -p "$build"
generator=
if cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARO_BUILD_TOOLS=ON \
    >"$build/configure.log" 2>&1; then
  cmake --build "$build" --target kelvaro-tilegen -j2
  generator="$build/tools/kelvaro-tilegen"
else
  # The rest of the tree may be mid-change; the generator needs none of it.
  echo "Configuring the whole project failed (see $build/configure.log); building the generator alone."
  cmake -S "$repo/tools" -B "$build/tools-only" -G Ninja -DCMAKE_BUILD_TYPE=Release
  cmake --build "$build/tools-only" --target kelvaro-tilegen -j2
  generator="$build/tools-only/kelvaro-tilegen"
fi

QT_QPA_PLATFORM=offscreen "$generator" "$repo/resources"

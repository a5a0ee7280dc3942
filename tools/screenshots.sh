#!/usr/bin/env bash
# Grabs every window at 1x and 2x into a folder (default build/screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
preset=${KELVARO_PRESET:-default}
cmake --build --preset "$preset" --target kelvaro-screenshots
tool="build/$preset/tools/screenshots/kelvaro-screenshots"
QT_QPA_PLATFORM=offscreen "$tool" "$out"
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 "$tool" "$out"

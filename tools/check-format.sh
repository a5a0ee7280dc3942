#!/usr/bin/env bash
# Check that every C++ file of the tree is laid out as .clang-format says.
# Fails listing the files clang-format would change, with what it would
# change; `clang-format -i <file>...` fixes them.
#
# usage: tools/check-format.sh [source root]
#
# The files are found by folder, not by a list, so a new or moved file is
# checked from the start. The layout is clang-format 14's (Debian 12's
# clang-format package, which tools/dev.sh test installs): another version may
# lay out a few lines differently, so clang-format-14 is taken when there.
# CLANG_FORMAT names another binary.
set -euo pipefail

root=${1:-$(dirname "$0")/..}
cd "$root"

# Every folder that holds C++ of ours: the program's layers, the tools, the
# benchmarks and the tests. build*/ folders in the tree are never looked at.
folders=(reading web app ui program tools bench tests)

if [ -n "${CLANG_FORMAT:-}" ]; then
  clang_format=$CLANG_FORMAT
elif command -v clang-format-14 >/dev/null; then
  clang_format=clang-format-14
elif command -v clang-format >/dev/null; then
  clang_format=clang-format
else
  echo "check-format: clang-format is not installed (Debian: apt-get install clang-format; tools/dev.sh test installs it)" >&2
  exit 1
fi
if [ ! -f .clang-format ]; then
  echo "check-format: no .clang-format in $(pwd)" >&2
  exit 1
fi
version=$("$clang_format" --version)
case "$version" in
  *" version 14."*) ;;
  *) echo "check-format: $version; the layout is clang-format 14's, so another version may differ" >&2 ;;
esac

files=()
existing=()
for folder in "${folders[@]}"; do
  [ -d "$folder" ] && existing+=("$folder")
done
if [ ${#existing[@]} -gt 0 ]; then
  mapfile -t files < <(find "${existing[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ files under ${folders[*]}" >&2
  exit 1
fi

# One run over every file: each line clang-format would change is reported
# as "<file>:<line>:<column>: error: ...".
status=0
report=$("$clang_format" --style=file --dry-run --Werror "${files[@]}" 2>&1) || status=$?
mapfile -t unformatted < <(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*-Wclang-format-violations.*$/\1/p' | uniq)
if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
  # Not a layout finding: a broken .clang-format or an unreadable file.
  printf '%s\n' "$report" >&2
  exit 1
fi

echo "check-format: ${#files[@]} files checked with $version"
if [ ${#unformatted[@]} -eq 0 ]; then
  exit 0
fi
echo "check-format: ${#unformatted[@]} files are not laid out as .clang-format says:"
printf '  %s\n' "${unformatted[@]}"
echo "What clang-format would change:"
for file in "${unformatted[@]}"; do
  "$clang_format" --style=file "$file" | diff -u --label "$file" --label "$file (clang-format)" "$file" - || true
done | head -n 400 || true  # the first 400 lines are enough to see what is wrong
echo "Fix: $clang_format -i ${unformatted[*]}"
exit 1

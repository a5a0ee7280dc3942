#!/usr/bin/env bash
# The Windows build made again from the same commit gives the same setup
# program, and the same program and DLLs in it:
#
#   reproducible.sh <source> <build> <setup name> <cpack system> <arch> <work> <winget id>
#
# tools/release.sh builds this build's part again (a build folder of another
# name and depth, no tests, minutes after this one), then its setup program
# and the files CPack staged for it are compared byte for byte with this
# build's (tools/compare-release.py names each differing file and offset).
# Both are unsigned: sign.sh must say so for the program, the uninstaller and
# the setup program.
set -uo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
[ $# -eq 7 ] || fail "usage: $0 <source> <build> <setup name> <cpack system> <arch> <work> <winget id>"
source=$1 build=$2 setup=$3 system=$4 arch=$5 work=$6 winget_id=$7
winget_arch=x64
[ "$arch" = x86 ] && winget_arch=x86

first=$build/$setup.exe
[ -f "$first" ] || { echo "no setup program at $first: make it first (the windows workflow's package step): skipped"; exit 77; }
staged=$build/_CPack_Packages/$system/NSIS/$setup
[ -d "$staged" ] || fail "CPack's staged files are not in $staged"

rm -rf "$work"
mkdir -p "$work"
env -u KELVARO_SIGN_KEY -u KELVARO_SIGN_CERT -u KELVARO_SIGNATURES \
  KELVARO_RELEASE_PARTS=windows-$arch KELVARO_RELEASE_WORK="$work/again" \
  bash "$source/tools/release.sh" "$work/release" >"$work/release.log" 2>&1 ||
  { tail -n 40 "$work/release.log" >&2; fail "tools/release.sh failed (log: $work/release.log)"; }
cat "$work/release.log"

for role in program uninstaller setup; do
  grep -q "^sign.sh: UNSIGNED $setup.$role: " "$work/again/windows-$arch.sign.log" || fail "the build did not say the $role is unsigned"
done

# Both comparisons, so that a setup program that differs is explained by the
# files in it that differ.
echo "-- the setup programs"
/usr/bin/python3 "$source/tools/compare-release.py" "$first" "$work/release/$setup.exe"
setup_same=$?
echo "-- the files in them"
/usr/bin/python3 "$source/tools/compare-release.py" "$staged" "$work/again/windows-$arch/package/_CPack_Packages/$system/NSIS/$setup" ||
  fail "the program or a DLL built again differs"
[ $setup_same -eq 0 ] || fail "the setup program built again differs from $first"
echo "-- the release's winget manifest"
/usr/bin/python3 "$source/tests/packaging/winget_check.py" "$work/release" "$winget_id" "$winget_arch" ||
  fail "the release's winget manifest breaks winget's rules"
echo "the $arch setup program, the program and every DLL are the same in both builds"

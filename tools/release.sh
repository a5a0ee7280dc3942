#!/usr/bin/env bash
# Builds everything a release ships into one folder:
#
#   tools/release.sh [folder]        (default: build/release)
#
#   zel-kelvaro_<version>_amd64.deb            the Debian package
#   ZelKelvaro-<version>-setup-x86_64.exe      the 64-bit Windows setup program
#   ZelKelvaro-<version>-setup-x86.exe         the 32-bit one
#   <winget id>.yaml, .installer.yaml, .locale.en-US.yaml
#                                              one winget manifest listing both
#   <app id>.metainfo.xml                      the AppStream metadata
#   signatures/*.p7s                           when signed: the detached signatures
#   SHA256SUMS                                 of every other file
#
# Each part is built afresh in a build folder of its own below
# KELVARO_RELEASE_WORK (default: <folder>.work), from this checkout, with the
# commit's time as SOURCE_DATE_EPOCH: two runs on one commit give the same
# bytes, whatever the folders and the time (compare two release folders with
# tools/compare-release.py). KELVARO_RELEASE_PARTS picks parts
# ("deb windows-x86_64 windows-x86", the default: all three).
#
# Signing (README, "Making a release"): KELVARO_SIGN_KEY and KELVARO_SIGN_CERT
# name the key and the certificate, KELVARO_SIGN_TIMESTAMP a timestamp
# server; without them the Windows files are unsigned, and this says so.
# KELVARO_SIGNATURES names the folder of detached signatures (default:
# <folder>/signatures when signing).
set -euo pipefail

cd "$(dirname "$0")/.."
source=$PWD
out=${1:-build/release}
# The folder is emptied first: only an earlier release folder is, never a
# folder of something else given by mistake.
if [ -d "$out" ] && [ -n "$(ls -A "$out")" ] && [ ! -f "$out/SHA256SUMS" ]; then
  echo "release.sh: $out holds files and is no release folder (no SHA256SUMS): name an empty or new folder" >&2
  exit 2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=${KELVARO_RELEASE_WORK:-$out.work}
mkdir -p "$work"
work=$(cd "$work" && pwd)
parts=${KELVARO_RELEASE_PARTS:-deb windows-x86_64 windows-x86}

# The one time every shipped file carries: the commit's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH
# What is built is this commit: a change not committed would ship under its
# name and could not be built again by anyone else.
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release.sh: warning: the checkout has changes not committed; this is not the commit's release" >&2
fi
# A release is compiled, never taken from a compiler cache.
export CCACHE_DISABLE=1

signed=no
if [ -n "${KELVARO_SIGN_KEY:-}${KELVARO_SIGN_CERT:-}" ]; then
  signed=yes
  export KELVARO_SIGNATURES=${KELVARO_SIGNATURES:-$out/signatures}
  rm -rf "$KELVARO_SIGNATURES"
fi

step() { echo "== $*"; }

# Everything the folder held before goes, so SHA256SUMS lists this run's files.
find "$out" -mindepth 1 -maxdepth 1 ! -name signatures -exec rm -rf {} +
: >"$out/SHA256SUMS"

for part in $parts; do
  case "$part" in
    deb)
      step "Debian package"
      rm -rf "$work/deb"
      cmake -S "$source" --preset package -B "$work/deb/build" >"$work/deb.log"
      nice -n 5 cmake --build "$work/deb/build" -j "$(nproc)" >>"$work/deb.log"
      cpack --config "$work/deb/build/CPackConfig.cmake" -G DEB -B "$work/deb/package" >>"$work/deb.log"
      cp "$work"/deb/package/*.deb "$out/"
      cp "$work"/deb/build/packaging/*.metainfo.xml "$out/"
      ;;
    windows-x86_64|windows-x86)
      arch=${part#windows-}
      step "Windows $arch setup program"
      host_qt=${KELVARO_HOST_QT_CMAKE_DIR:-/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake}
      if [ "$arch" = x86_64 ]; then
        preset=windows
        qt=${KELVARO_WINDOWS_QT:-$(bash tools/windows/build-qt.sh x86_64 | tail -n 1)}
        export KELVARO_WINDOWS_QT=$qt
      else
        preset=windows-x86
        qt=${KELVARO_WINDOWS_QT_X86:-$(bash tools/windows/build-qt.sh i686 | tail -n 1)}
        export KELVARO_WINDOWS_QT_X86=$qt
      fi
      rm -rf "$work/$part"
      export KELVARO_SIGN_LOG=$work/$part.sign.log
      rm -f "$KELVARO_SIGN_LOG"
      # Only what ships: the program and its setup program, no tests.
      KELVARO_HOST_QT_CMAKE_DIR=$host_qt \
        cmake -S "$source" --preset "$preset" -B "$work/$part/build" -DBUILD_TESTING=OFF >"$work/$part.log"
      nice -n 5 cmake --build "$work/$part/build" -j "$(nproc)" >>"$work/$part.log"
      cpack --config "$work/$part/build/CPackConfig.cmake" -G NSIS -B "$work/$part/package" >>"$work/$part.log"
      cat "$KELVARO_SIGN_LOG"
      cp "$work/$part"/package/*-setup-*.exe "$out/"
      ;;
    *) echo "release.sh: unknown part '$part' (deb, windows-x86_64, windows-x86)" >&2; exit 2 ;;
  esac
done

# One winget manifest for both setup programs, written by the same script as
# each build's own (the 64-bit build's, or whichever was built).
installers=()
manifest_script=
for part in windows-x86 windows-x86_64; do
  [ -d "$work/$part/package" ] || continue
  case " $parts " in *" $part "*) ;; *) continue ;; esac
  setup=$(ls "$out"/*-setup-"${part#windows-}".exe)
  arch=x64
  [ "$part" = windows-x86 ] && arch=x86
  installers=("$arch=$setup" "${installers[@]}")
  manifest_script=$work/$part/build/packaging/windows/WingetManifest.cmake
done
if [ ${#installers[@]} -gt 0 ]; then
  step "winget manifest"
  list=$(IFS=';'; echo "${installers[*]}")
  cmake -D "installers=$list" -D "folder=$out" -P "$manifest_script"
fi

step "SHA256SUMS"
(cd "$out" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort | xargs -d '\n' sha256sum >SHA256SUMS)
cat "$out/SHA256SUMS"
if [ "$signed" = yes ]; then
  echo "Signed with $(openssl x509 -in "$KELVARO_SIGN_CERT" -noout -subject 2>/dev/null || echo "$KELVARO_SIGN_CERT")${KELVARO_SIGN_TIMESTAMP:+, timestamped by $KELVARO_SIGN_TIMESTAMP}"
elif [ -n "${KELVARO_SIGNATURES:-}" ]; then
  echo "Not signed here: the signatures in $KELVARO_SIGNATURES were attached"
else
  echo "UNSIGNED: no KELVARO_SIGN_KEY and KELVARO_SIGN_CERT given; the Windows files carry no signature"
fi
echo "Release in $out"

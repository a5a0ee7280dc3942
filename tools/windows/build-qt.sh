#!/usr/bin/env bash
# Builds the Qt the Windows build needs (Core, Gui, Widgets, Test, the windows
# and offscreen platform plugins, the windows style, the JPEG plugin) from
# Debian's own qt6-base source with Debian's MinGW-w64 cross compiler, and
# installs it into a cache outside the work tree. The cache folder's name
# holds Qt's version and a hash of the build's options, the patches and the
# toolchain file, so a change to any of them builds a new Qt and an
# unchanged one is reused.
#
#   tools/windows/build-qt.sh [ARCH]   prints the Qt prefix on its last line
#
# ARCH is the Windows processor: x86_64 (the default) or i686 (32-bit), each
# with its own toolchain file cmake/mingw-w64-ARCH.cmake and so its own cache.
#
# KELVARO_WINDOWS_CACHE overrides the cache folder (default
# ~/.cache/zel-kelvaro). Needs root (or sudo) the first time: it adds a
# deb-src entry for Debian's own suite and installs the build's packages.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${KELVARO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zel-kelvaro}
arch=${1:-x86_64}
case "$arch" in
  x86_64|i686) ;;
  *) echo "usage: $0 [x86_64|i686]" >&2; exit 2 ;;
esac
toolchain=$root/cmake/mingw-w64-$arch.cmake
qt_version=6.4.2

# The smallest Qt the program and its tests need. Debian's source drops the
# third-party wintab header, hence no tablet events; the DirectWrite font
# database is compiled only with direct2d, but Direct2D 1.1 is not needed.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_direct2d1_1=OFF
  # Widgets, dialogs and formats the program never shows: fewer files to
  # compile, among them some of Qt's largest. (FreeType stays: the
  # offscreen platform the tests run on draws text with it.)
  -DFEATURE_graphicsview=OFF -DFEATURE_pdf=OFF -DFEATURE_filedialog=OFF -DFEATURE_colordialog=OFF
  -DFEATURE_fontdialog=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_mdiarea=OFF
  -DFEATURE_dockwidget=OFF -DFEATURE_wizard=OFF -DFEATURE_undocommand=OFF -DFEATURE_columnview=OFF
  -DFEATURE_fontcombobox=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_splashscreen=OFF
  -DFEATURE_keysequenceedit=OFF -DFEATURE_listwidget=OFF -DFEATURE_treewidget=OFF -DFEATURE_tablewidget=OFF
  -DFEATURE_movie=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF -DFEATURE_gif=OFF
)

key=$( { printf '%s\n' "${qt_options[@]}"; cat "$toolchain" "$root"/tools/windows/qt-patches/*.patch; } \
       | sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-$arch-w64-$key

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
# A run that finds the same Qt being built waits for that build, and then
# finds it complete (.ci/run builds in the background what a later stage
# asks for again).
mkdir -p "$cache"
exec 8>"$prefix.lock"
flock 8
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# Debian's source of the host Qt's exact version needs a deb-src entry.
sources=/etc/apt/sources.list.d/zel-kelvaro-src.sources
if ! apt-get source --print-uris -q qt6-base >/dev/null 2>&1; then
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' \
    | "${sudo[@]}" tee "$sources" >/dev/null
  "${sudo[@]}" apt-get update -q
fi

src=$cache/src
mkdir -p "$src"
# The source is unpacked under an exclusive lock and read under a shared
# one, so a build for the other processor never finds it half unpacked.
exec 7>"$src.lock"
flock 7
tree=$src/qt6-base-$qt_version+dfsg
# The patched source serves every architecture: it is marked with the
# patches' own hash, so a build for the other one does not unpack it again.
patched=$(cat "$root"/tools/windows/qt-patches/*.patch | sha256sum | cut -c1-12)
if [ ! -f "$tree/.kelvaro-patched-$patched" ]; then
  rm -rf "$tree"
  (cd "$src" && apt-get source -q qt6-base)
  for p in "$root"/tools/windows/qt-patches/*.patch; do
    patch -d "$tree" -p1 < "$p"
  done
  touch "$tree/.kelvaro-patched-$patched"
fi
flock -s 7

build=$cache/build-qt-$arch-$key
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
cmake -S "$tree" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  "${qt_options[@]}"
cmake --build "$build" -j "$(nproc)"
cmake --install "$build"
# A feature turned off can take a plugin with it without a word from the
# build: the program, its installer and its tests need these.
for plugin in platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll \
              imageformats/qjpeg.dll imageformats/qico.dll; do
  if [ ! -f "$prefix/plugins/$plugin" ]; then
    echo "$0: the Qt built in $prefix has no plugins/$plugin" >&2
    exit 1
  fi
done
touch "$prefix/.complete"
rm -rf "$build"
echo "$prefix"

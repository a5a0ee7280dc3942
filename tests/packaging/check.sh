#!/usr/bin/env bash
# Checks what `cmake --install` and `cpack -G DEB` deliver, with the same
# validators a distribution runs. Every check ends the script with a non-zero
# status and a reason on stderr, so CTest sees the failure.
#
#   check.sh install <build-dir> <app-id> <executable> <version> <icon sizes...>
#   check.sh deb <build-dir> <app-id> <executable> <version>
#   check.sh desktop <file>             valid launcher entry
#   check.sh metainfo <file>            valid AppStream metadata
#   check.sh desktop-rejects <file>     the launcher check refuses a broken entry
#   check.sh metainfo-rejects <file>    the metadata check refuses broken metadata
set -uo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=
trap '[ -n "$scratch" ] && rm -rf "$scratch"' EXIT

# desktop-file-validate exits 1 on errors but only prints warnings; a warning
# is a defect in our own entry too, so both count.
validate_desktop() {
  local out rc
  out=$(desktop-file-validate "$1" 2>&1); rc=$?
  [ -n "$out" ] && echo "$out"
  [ "$rc" -eq 0 ] || return 1
  ! grep -qE '(error|warning):' <<<"$out"
}

# appstreamcli exits non-zero on errors and warnings; --no-net keeps the
# homepage from being fetched; --pedantic lists the hints as well.
validate_metainfo() {
  appstreamcli validate --no-net --pedantic --no-color "$1"
}

# Value of a key in the [Desktop Entry] group.
desktop_key() {
  awk -F= -v key="$2" '/^\[/{group=$0} group=="[Desktop Entry]" && $1==key {sub(/^[^=]*=/, ""); print; exit}' "$1"
}

check_install() {
  local build=$1 id=$2 exe=$3 version=$4; shift 4
  local sizes=("$@")
  scratch=$(mktemp -d) || fail "no temporary folder"
  local root=$scratch
  DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install failed"
  local usr=$root/usr

  [ -f "$usr/bin/$exe" ] && [ -x "$usr/bin/$exe" ] || fail "no executable usr/bin/$exe"
  # A run path into the build tree would load the build's libraries, or none.
  if readelf -d "$usr/bin/$exe" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "installed executable keeps a run path into the build folder"
  fi

  local desktop=$usr/share/applications/$id.desktop
  [ -f "$desktop" ] || fail "no usr/share/applications/$id.desktop"
  validate_desktop "$desktop" || fail "desktop-file-validate rejects $desktop"
  [ "$(desktop_key "$desktop" Exec)" = "$exe" ] || fail "Exec is not $exe"
  [ "$(desktop_key "$desktop" Icon)" = "$id" ] || fail "Icon is not $id"
  [ "$(desktop_key "$desktop" Name)" = "Zel Kelvaro" ] || fail "Name is not Zel Kelvaro"
  [ "$(desktop_key "$desktop" Terminal)" = "false" ] || fail "Terminal is not false"
  [[ "$(desktop_key "$desktop" Categories)" == Game\;* ]] || fail "Categories does not start with Game"

  local size icon
  for size in "${sizes[@]}"; do
    icon=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$icon" ] || fail "no icon usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    # The theme lookup trusts the folder name, so the picture has to match it.
    file -b "$icon" | grep -q "^PNG image data, $size x $size," ||
      fail "icon ${size}x${size} is not a $size x $size PNG: $(file -b "$icon")"
  done

  local metainfo=$usr/share/metainfo/$id.metainfo.xml
  [ -f "$metainfo" ] || fail "no usr/share/metainfo/$id.metainfo.xml"
  validate_metainfo "$metainfo" || fail "appstreamcli rejects $metainfo"
  grep -qF "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
  grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $id.desktop"
  grep -qF "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
  grep -qF "<developer_name>Orrin Softwares</developer_name>" "$metainfo" ||
    fail "metainfo does not name the developer"
  echo "installed tree is complete and valid"
}

check_deb() {
  local build=$1 id=$2 exe=$3 version=$4
  scratch=$(mktemp -d) || fail "no temporary folder"
  local out=$scratch
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack -G DEB failed"; }
  local debs=("$out"/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
  local deb=${debs[0]}
  dpkg-deb --info "$deb"

  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
  [ "$(dpkg-deb -f "$deb" Section)" = "games" ] || fail "Section is not games"
  [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description"
  # What dpkg-shlibdeps found in the executable, plus the window-system plugin.
  local depends; depends=$(dpkg-deb -f "$deb" Depends)
  local names; names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
  local lib
  for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
  done

  local files; files=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
  local path
  for path in ./usr/bin/$exe ./usr/share/applications/$id.desktop \
              ./usr/share/metainfo/$id.metainfo.xml \
              ./usr/share/icons/hicolor/48x48/apps/$id.png; do
    grep -qxF "$path" <<<"$files" || fail "package lacks $path"
  done
  # Everything goes under /usr; /usr/local belongs to the machine's admin.
  if grep -v '^\./$' <<<"$files" | grep -qvE '^\./usr(/|$)'; then
    fail "package installs outside /usr: $(grep -vE '^\./(usr(/|$))?$' <<<"$files" | head -3)"
  fi
  echo "package $(basename "$deb") is complete"
}

mode=${1:-}
[ $# -ge 1 ] && shift
case "$mode" in
  install) [ $# -ge 5 ] || fail "usage: install <build> <id> <exe> <version> <sizes...>"; check_install "$@" ;;
  deb) [ $# -eq 4 ] || fail "usage: deb <build> <id> <exe> <version>"; check_deb "$@" ;;
  desktop) validate_desktop "$1" || fail "desktop-file-validate rejects $1" ;;
  metainfo) validate_metainfo "$1" || fail "appstreamcli rejects $1" ;;
  desktop-rejects) validate_desktop "$1" && fail "a broken entry passed: $1"; echo "rejected, as it should be" ;;
  metainfo-rejects) validate_metainfo "$1" && fail "broken metadata passed: $1"; echo "rejected, as it should be" ;;
  *) fail "unknown mode '$mode'" ;;
esac

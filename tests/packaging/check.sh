#!/usr/bin/env bash
# Checks what `cmake --install` and the Debian package deliver, with the same
# validators a distribution runs. Every check ends the script with a non-zero
# status and a reason on stderr, so CTest sees the failure.
#
#   check.sh install <build-dir> <app-id> <executable> <version> <package> <icon sizes...>
#   check.sh deb-build <source-dir> <work-dir>   the package preset's build and
#                                                package, into <work-dir>/build and <work-dir>/deb
#   check.sh deb-again <source-dir> <deb-dir> <work-dir>
#                                       the package built again in another
#                                       folder is the same, byte for byte
#   check.sh deb <deb-dir> <app-id> <executable> <version> <package> <release date>
#   check.sh lintian <deb-dir>          Debian's checker finds no error and no warning
#   check.sh hardening <deb-dir> <package-build-dir>
#                                       the packaged program is built and linked hardened
#   check.sh desktop <file>             valid launcher entry
#   check.sh metainfo <file> <maker>    valid AppStream metadata that meets the
#                                       software stores' rules too
#   check.sh desktop-rejects <file>     the launcher check refuses a broken entry
#   check.sh metainfo-rejects <file>    the metadata check refuses broken metadata
#   check.sh store-rules-reject <file> <maker>
#                                       the stores' rules refuse each way of
#                                       breaking them in the good metadata given,
#                                       though appstreamcli still accepts it
#   check.sh lintian-rejects            the lintian check refuses a package made carelessly
#   check.sh hardening-rejects          the hardening check refuses a program built without flags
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

# The rules software stores hold metadata to beyond appstreamcli's verdict:
# a summary of at most 35 characters, the developer as <developer id="...">
# with its <name> (not the deprecated <developer_name>), and a light and a
# dark primary brand colour. Debian 12's appstreamcli (0.16) predates
# <developer> and notes it as an unknown tag, an information that does not
# fail validation; any other unknown tag is a mistake and fails here.
store_rules() {
  local file=$1 maker=$2 out
  out=$(appstreamcli validate --no-net --pedantic --no-color "$file" 2>&1)
  local unknown; unknown=$(grep -oE 'unknown-tag [^ ]+' <<<"$out" | grep -vxF 'unknown-tag developer')
  [ -z "$unknown" ] || { echo "appstreamcli: $unknown" >&2; return 1; }
  python3 - "$file" "$maker" <<'PY'
import re
import sys
import xml.etree.ElementTree as ET

path, maker = sys.argv[1:]
component = ET.parse(path).getroot()
problems = []
summaries = [s for s in component.findall("summary") if not s.attrib]
if len(summaries) != 1:
    problems.append("%d untranslated summaries, not one" % len(summaries))
for s in summaries:
    text = (s.text or "").strip()
    if len(text) > 35:
        problems.append("the summary %r has %d characters, more than 35" % (text, len(text)))
    if text.endswith("."):
        problems.append("the summary %r ends with a full stop" % text)
if component.find("developer_name") is not None:
    problems.append("the deprecated <developer_name> is there")
developers = component.findall("developer")
if len(developers) != 1:
    problems.append("%d <developer> elements, not one" % len(developers))
for d in developers:
    # A reverse domain name: two or more dot-separated lower-case parts.
    if not re.fullmatch(r"[a-z0-9-]+(\.[a-z0-9-]+)+", d.get("id", "")):
        problems.append("the developer's id %r is not a reverse domain name" % d.get("id"))
    names = [n for n in d.findall("name") if not n.attrib]
    if [(n.text or "").strip() for n in names] != [maker]:
        problems.append("the developer's name is %r, not %r" % ([n.text for n in names], maker))
colours = {}
for c in component.findall("branding/color"):
    if c.get("type") == "primary":
        colours.setdefault(c.get("scheme_preference"), []).append((c.text or "").strip())
for scheme in ("light", "dark"):
    found = colours.get(scheme, [])
    if len(found) != 1 or not re.fullmatch(r"#[0-9a-fA-F]{6}", found[0]):
        problems.append("no single %s primary brand colour as #rrggbb: %r" % (scheme, found))
if colours.get("light") and colours.get("light") == colours.get("dark"):
    problems.append("the light and the dark brand colours are the same")
for p in problems:
    print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
}

# Value of a key in the [Desktop Entry] group.
desktop_key() {
  awk -F= -v key="$2" '/^\[/{group=$0} group=="[Desktop Entry]" && $1==key {sub(/^[^=]*=/, ""); print; exit}' "$1"
}

check_install() {
  local build=$1 id=$2 exe=$3 version=$4 package=$5; shift 5
  local sizes=("$@")
  scratch=$(mktemp -d) || fail "no temporary folder"
  local root=$scratch
  DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install failed"
  local usr=$root/usr

  # Debian's games section: programs in games/, manual pages in section 6.
  [ -f "$usr/games/$exe" ] && [ -x "$usr/games/$exe" ] || fail "no executable usr/games/$exe"
  [ ! -e "$usr/bin/$exe" ] || fail "the program is in usr/bin as well as usr/games"
  # The program links the system's Qt and nothing of its own: a run path
  # would only make the loader look in folders nothing is installed in.
  local runpath; runpath=$(readelf -d "$usr/games/$exe" | grep -E '\((RUNPATH|RPATH)\)')
  [ -z "$runpath" ] || fail "installed executable has a run path: $runpath"
  check_docs "$usr" "$exe" "$package"

  local desktop=$usr/share/applications/$id.desktop
  [ -f "$desktop" ] || fail "no usr/share/applications/$id.desktop"
  validate_desktop "$desktop" || fail "desktop-file-validate rejects $desktop"
  [ "$(desktop_key "$desktop" Exec)" = "$exe" ] || fail "Exec is not $exe"
  [ "$(desktop_key "$desktop" Icon)" = "$id" ] || fail "Icon is not $id"
  local title=${KELVARO_TITLE:?the title, from CMake}
  [ "$(desktop_key "$desktop" Name)" = "$title" ] || fail "Name is not $title"
  [ "$(desktop_key "$desktop" Terminal)" = "false" ] || fail "Terminal is not false"
  [[ "$(desktop_key "$desktop" Categories)" == Game\;* ]] || fail "Categories does not start with Game"
  # Launchers show the program as starting until its first window maps.
  [ "$(desktop_key "$desktop" StartupNotify)" = "true" ] || fail "StartupNotify is not true"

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
  store_rules "$metainfo" "${KELVARO_MAKER:?the maker, from CMake}" || fail "$metainfo breaks the software stores' rules"
  # The launcher says what the metadata says.
  [ "$(desktop_key "$desktop" Comment)" = "$(python3 -c 'import sys, xml.etree.ElementTree as ET
print(ET.parse(sys.argv[1]).getroot().findtext("summary").strip())' "$metainfo")" ] ||
    fail "the launcher's comment is not the metadata's summary"
  echo "installed tree is complete and valid"
}

# The manual page, the copyright file and the changelog below <root>/usr.
check_docs() {
  local usr=$1 exe=$2 package=$3
  local man=$usr/share/man/man6/$exe.6.gz
  [ -f "$man" ] || fail "no manual page usr/share/man/man6/$exe.6.gz"
  gzip -t "$man" || fail "the manual page is not a sound gzip file"
  local page; page=$(zcat "$man")
  grep -q '^\.TH [^ ]* 6 ' <<<"$page" || fail "the manual page is not in section 6"
  # What it must tell: that there are no options, and where settings and lock live.
  local section
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES; do
    grep -q "^\.SH $section" <<<"$page" || fail "the manual page has no $section section"
  done
  grep -qF "$exe.conf" <<<"$page" || fail "the manual page does not name the settings file $exe.conf"
  grep -qF "$exe.lock" <<<"$page" || fail "the manual page does not name the lock $exe.lock"
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about the manual page: $warnings"

  local doc=$usr/share/doc/$package
  [ -f "$doc/copyright" ] || fail "no usr/share/doc/$package/copyright"
  head -n1 "$doc/copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable format"
  # Every Files paragraph says who holds the copyright and on what terms.
  awk -v maker="${KELVARO_MAKER:?the maker, from CMake}" 'BEGIN{RS=""} /^Files:/ {
      held = 0; n = split($0, line, "\n")
      for (i = 2; i <= n; i++) if (line[i] ~ /^Copyright: / && index(line[i], maker)) held = 1
      if (!held || $0 !~ /\nLicense: [^ \n]/) { print; bad=1 } } END{exit bad}' \
    "$doc/copyright" >&2 || fail "a Files paragraph of the copyright file lacks its holder or its licence"

  [ -f "$doc/changelog.gz" ] || fail "no usr/share/doc/$package/changelog.gz"
  gzip -t "$doc/changelog.gz" || fail "the changelog is not a sound gzip file"
}

# The changelog's newest entry: its package, version and date (RFC 2822).
changelog_field() {
  zcat "$1" | dpkg-parsechangelog -l- -S "$2"
}

check_deb_build() {
  local source=$1 work=$2
  rm -rf "$work/deb"
  mkdir -p "$work/deb" || fail "cannot make $work/deb"
  # The package preset, in a build folder of the tests' own. The flags enter
  # the cache only when it is made, so it is made afresh each time; the
  # objects stay, and are rebuilt only if their commands changed.
  rm -f "$work/build/CMakeCache.txt"
  cmake -S "$source" --preset package -B "$work/build" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; fail "configuring with the package preset failed"; }
  grep -q '^BUILD_TESTING:BOOL=OFF$' "$work/build/CMakeCache.txt" || fail "the package build compiles the tests"
  cmake --build "$work/build" >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log" >&2; fail "building the package build failed"; }
  cpack --config "$work/build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
  rm -rf "$work/deb/_CPack_Packages"
  echo "package built: $(ls "$work/deb")"
}

# A second build of the same commit, in another folder and later, gives the
# same package; where it does not, compare-release.py names the file inside
# the package and the offset.
check_deb_again() {
  local source=$1 first=$2 work=$3
  check_deb_build "$source" "$work"
  /usr/bin/python3 "$source/tools/compare-release.py" "$(the_deb "$first")" "$(the_deb "$work/deb")" ||
    fail "the package built again in $work differs from the one in $first"
}

# The one .deb in a folder.
the_deb() {
  local debs=("$1"/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb in $1: ${debs[*]}"
  echo "${debs[0]}"
}

check_deb() {
  local dir=$1 id=$2 exe=$3 version=$4 package=$5 released=$6
  local deb; deb=$(the_deb "$dir") || exit 1
  dpkg-deb --info "$deb"

  [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "package name is not $package"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
  [ "$(dpkg-deb -f "$deb" Section)" = "games" ] || fail "Section is not games"
  [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description"
  # What dpkg-shlibdeps found in the executable, plus the window-system plugin
  # and the font the windows fall back to (their texts are measured for it).
  local depends; depends=$(dpkg-deb -f "$deb" Depends)
  local names; names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
  local lib
  for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-dejavu-core; do
    grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
  done
  # Qt's own catalogues, for the standard buttons in the user's language.
  local recommends; recommends=$(dpkg-deb -f "$deb" Recommends)
  tr ',' '\n' <<<"$depends, $recommends" | awk '{print $1}' | grep -qxF qt6-translations-l10n ||
    fail "the package neither depends on nor recommends qt6-translations-l10n: $recommends"

  local files; files=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
  local path
  for path in ./usr/games/$exe ./usr/share/applications/$id.desktop \
              ./usr/share/metainfo/$id.metainfo.xml \
              ./usr/share/icons/hicolor/48x48/apps/$id.png \
              ./usr/share/man/man6/$exe.6.gz \
              ./usr/share/doc/$package/copyright ./usr/share/doc/$package/changelog.gz; do
    grep -qxF "$path" <<<"$files" || fail "package lacks $path"
  done
  # Everything goes under /usr; /usr/local belongs to the machine's admin.
  local outside; outside=$(grep -vE '^\./(usr(/.*)?)?$' <<<"$files")
  [ -z "$outside" ] || fail "package installs outside /usr: $(head -n3 <<<"$outside")"

  scratch=$(mktemp -d) || fail "no temporary folder"
  dpkg-deb -x "$deb" "$scratch" || fail "cannot unpack $deb"
  check_docs "$scratch/usr" "$exe" "$package"
  # The changelog's newest entry is this release, on the release date, and
  # its day of the week is that date's.
  local changelog=$scratch/usr/share/doc/$package/changelog.gz
  [ "$(changelog_field "$changelog" Source)" = "$package" ] || fail "the changelog is not $package's"
  [ "$(changelog_field "$changelog" Version)" = "$version" ] || fail "the changelog's newest entry is not $version"
  local date; date=$(changelog_field "$changelog" Date)
  [ "$(date -u -d "$date" +%F)" = "$released" ] || fail "the changelog's date $date is not the release date $released"
  [ "$(LC_ALL=C date -u -R -d "$date")" = "$date" ] || fail "the changelog's date $date names the wrong day"
  grep -qF "<release version=\"$version\" date=\"$released\"" "$scratch/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo's release $version is not dated $released"
  echo "package $(basename "$deb") is complete"
}

check_lintian() {
  local deb; deb=$(the_deb "$1") || exit 1
  # Errors and warnings fail; informational notes are shown too.
  lintian --fail-on error,warning --display-info "$deb" || fail "lintian finds errors or warnings in $(basename "$deb")"
  echo "lintian: no error, no warning"
}

# Hardening of one ELF program as Debian asks it: position-independent, full
# RELRO (read-only relocations, every symbol bound at start), stack
# protector, no run path.
check_hardened() {
  local elf=$1 header segments dynamic symbols
  # Read whole, so that grep -q cannot cut readelf short under pipefail.
  header=$(readelf -hW "$elf") && segments=$(readelf -lW "$elf") && dynamic=$(readelf -dW "$elf") &&
    symbols=$(readelf --dyn-syms -W "$elf") || fail "readelf cannot read $elf"
  grep -qE 'Type:[[:space:]]+DYN' <<<"$header" || fail "$elf is not position-independent"
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$elf has no RELRO segment"
  grep -qE '\((FLAGS|FLAGS_1)\).*\b(BIND_NOW|NOW)\b' <<<"$dynamic" || fail "$elf is not bound now (BIND_NOW)"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$elf has no stack protector"
  if grep -qE '\((RUNPATH|RPATH)\)' <<<"$dynamic"; then
    fail "$elf has a run path"
  fi
}

check_hardening() {
  local dir=$1 build=$2
  local deb; deb=$(the_deb "$dir") || exit 1
  scratch=$(mktemp -d) || fail "no temporary folder"
  dpkg-deb -x "$deb" "$scratch" || fail "cannot unpack $deb"
  local elf
  for elf in "$scratch"/usr/games/*; do
    check_hardened "$elf"
    echo "$(basename "$elf"): PIE, full RELRO, BIND_NOW, stack protector, no run path"
  done
  # _FORTIFY_SOURCE leaves no trace in a program that calls none of the
  # checked C functions, so the compile commands are read instead.
  local commands=$build/compile_commands.json
  [ -f "$commands" ] || fail "no $commands"
  local flag
  for flag in -O2 -fstack-protector-strong -D_FORTIFY_SOURCE=2 -Werror=format-security; do
    local without
    without=$(grep '"command"' "$commands" | grep -vcF -- " $flag ")
    [ "$without" -eq 0 ] || fail "$without compile commands lack $flag"
  done
  # An -O level after the dpkg-buildflags one would override it.
  local overridden; overridden=$(grep '"command"' "$commands" | grep -cE -- ' -O2 .* -O[013s] ')
  [ "$overridden" -eq 0 ] || fail "$overridden compile commands override -O2 with a later -O"
  echo "every compile command has -O2, -fstack-protector-strong, -D_FORTIFY_SOURCE=2"
}

check_lintian_rejects() {
  scratch=$(mktemp -d) || fail "no temporary folder"
  # A package without copyright, changelog or manual page.
  mkdir -p "$scratch/root/DEBIAN" "$scratch/root/usr/bin"
  printf '#!/bin/sh\nexit 0\n' >"$scratch/root/usr/bin/careless"
  chmod 755 "$scratch/root/usr/bin/careless"
  printf 'Package: careless\nVersion: 1.0\nArchitecture: all\nMaintainer: Nobody <nobody@example.org>\nDescription: made carelessly\n for the checker to refuse\n' \
    >"$scratch/root/DEBIAN/control"
  mkdir "$scratch/deb"
  dpkg-deb --root-owner-group --build "$scratch/root" "$scratch/deb/careless_1.0_all.deb" >/dev/null ||
    fail "cannot build the careless package"
  (check_lintian "$scratch/deb") && fail "a careless package passed lintian"
  echo "rejected, as it should be"
}

# Each way of breaking a store rule, made from the good metadata: each must
# still pass appstreamcli (so it is the rules that refuse it) and be refused.
check_store_rules_reject() {
  local good=$1 maker=$2
  store_rules "$good" "$maker" || fail "the good metadata $good is refused already"
  scratch=$(mktemp -d) || fail "no temporary folder"
  local case
  for case in long-summary summary-full-stop developer-name no-developer developer-id other-maker \
              no-dark-colour same-colours unknown-tag; do
    python3 - "$good" "$scratch/$case.metainfo.xml" "$case" <<'PY' || fail "cannot make the $case case"
import re
import sys

good, out, case = sys.argv[1:]
text = open(good, encoding="utf-8").read()
summary = re.search(r"<summary>(.*?)</summary>", text).group(1)
developer = re.search(r"\s*<developer id=.*?</developer>", text, re.S).group(0)
light = re.search(r'<color type="primary" scheme_preference="light">(.*?)</color>', text).group(1)
dark_line = re.search(r'\s*<color type="primary" scheme_preference="dark">.*?</color>', text).group(0)
changed = {
    # One character over the limit.
    "long-summary": lambda t: t.replace(summary, summary.ljust(36, "s")),
    "summary-full-stop": lambda t: t.replace(summary, summary[:30] + "."),
    "developer-name": lambda t: t.replace(developer, "\n  <developer_name>%s</developer_name>" % maker_name(t)),
    "no-developer": lambda t: t.replace(developer, ""),
    "developer-id": lambda t: t.replace('<developer id="', '<developer id="Not A Domain '),
    "other-maker": lambda t: t.replace(developer, developer.replace("<name>", "<name>Someone Else, not ")),
    "no-dark-colour": lambda t: t.replace(dark_line, ""),
    "same-colours": lambda t: t.replace(dark_line, dark_line.replace(re.search(r">(#.*?)<", dark_line).group(1), light)),
    "unknown-tag": lambda t: t.replace("<branding>", "<brandng/>\n  <branding>"),
}


def maker_name(t):
    return re.search(r"<developer id=.*?<name>(.*?)</name>", t, re.S).group(1)


result = changed[case](text)
if result == text:
    sys.exit("the %s case changed nothing" % case)
open(out, "w", encoding="utf-8").write(result)
PY
    validate_metainfo "$scratch/$case.metainfo.xml" >/dev/null || fail "appstreamcli already refuses the $case case"
    if store_rules "$scratch/$case.metainfo.xml" "$maker" 2>"$scratch/$case.out"; then
      fail "metadata breaking the stores' rules passed: $case"
    fi
    echo "$case: refused: $(head -n1 "$scratch/$case.out")"
  done
}

check_hardening_rejects() {
  scratch=$(mktemp -d) || fail "no temporary folder"
  printf 'int main() { return 0; }\n' >"$scratch/plain.cpp"
  c++ -O0 -fno-stack-protector -no-pie -Wl,-z,norelro -Wl,-z,lazy "$scratch/plain.cpp" -o "$scratch/plain" ||
    fail "cannot build the plain program"
  (check_hardened "$scratch/plain") && fail "a program built without hardening passed"
  echo "rejected, as it should be"
}

mode=${1:-}
[ $# -ge 1 ] && shift
case "$mode" in
  install) [ $# -ge 6 ] || fail "usage: install <build> <id> <exe> <version> <package> <sizes...>"; check_install "$@" ;;
  deb-build) [ $# -eq 2 ] || fail "usage: deb-build <source> <work>"; check_deb_build "$@" ;;
  deb-again) [ $# -eq 3 ] || fail "usage: deb-again <source> <deb-dir> <work>"; check_deb_again "$@" ;;
  deb) [ $# -eq 6 ] || fail "usage: deb <deb-dir> <id> <exe> <version> <package> <release date>"; check_deb "$@" ;;
  lintian) [ $# -eq 1 ] || fail "usage: lintian <deb-dir>"; check_lintian "$@" ;;
  hardening) [ $# -eq 2 ] || fail "usage: hardening <deb-dir> <package-build-dir>"; check_hardening "$@" ;;
  desktop) validate_desktop "$1" || fail "desktop-file-validate rejects $1" ;;
  metainfo)
    [ $# -eq 2 ] || fail "usage: metainfo <file> <maker>"
    validate_metainfo "$1" || fail "appstreamcli rejects $1"
    store_rules "$1" "$2" || fail "$1 breaks the software stores' rules" ;;
  desktop-rejects) validate_desktop "$1" && fail "a broken entry passed: $1"; echo "rejected, as it should be" ;;
  metainfo-rejects) validate_metainfo "$1" && fail "broken metadata passed: $1"; echo "rejected, as it should be" ;;
  store-rules-reject) [ $# -eq 2 ] || fail "usage: store-rules-reject <file> <maker>"; check_store_rules_reject "$@" ;;
  lintian-rejects) check_lintian_rejects ;;
  hardening-rejects) check_hardening_rejects ;;
  *) fail "unknown mode '$mode'" ;;
esac

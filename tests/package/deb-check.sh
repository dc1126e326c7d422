#!/usr/bin/env bash
# Builds the Debian package from a configured build tree and checks what apt-get would install: the program, its
# menu entry, icons, software-centre entry and manual page in the freedesktop and Debian places, dependencies that
# name the Qt libraries it links and the fonts and translations it loads at run time, and what Debian's own
# checkers say of it: lintian, appstreamcli and desktop-file-validate, each failing it on an error or a warning.
# Usage: deb-check.sh BUILD-DIR VERSION
set -euo pipefail

for tool in lintian appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null ||
        { echo "not ok - setup: $tool is missing (scripts/setup.sh linux installs it)"; exit 1; }
done

build=$(cd "${1:?usage: deb-check.sh BUILD-DIR VERSION}" && pwd)
version=${2:?usage: deb-check.sh BUILD-DIR VERSION}
work=$(mktemp -d "${TMPDIR:-/tmp}/skrivolant-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$work/skrivolant_${version}_amd64.deb"
[ -f "$deb" ] || { echo "not ok - no $(basename "$deb"); made: $(ls "$work")"; exit 1; }

failed=0
check() { # name command...
    local name=$1
    shift
    if "$@"; then echo "ok - $name"; else echo "not ok - $name"; failed=$((failed + 1)); fi
}

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
field() { dpkg-deb -f "$deb" "$1"; }
has_file() { grep -qxF "$1" "$work/contents"; }
depends_on() { field Depends | tr ',' '\n' | sed -E 's/^ +//; s/ .*//' | grep -qxF "$1"; }

check "the program is /usr/bin/skrivolant" has_file ./usr/bin/skrivolant
check "the menu entry is installed" has_file ./usr/share/applications/skrivolant.desktop
for size in 16 22 24 32 48 64 128 256; do
    check "the ${size} px icon is installed" has_file "./usr/share/icons/hicolor/${size}x${size}/apps/skrivolant.png"
done
check "the scalable icon is installed" has_file ./usr/share/icons/hicolor/scalable/apps/skrivolant.svg
check "the software-centre entry is installed" has_file ./usr/share/metainfo/de.skrivolant.skrivolant.metainfo.xml
check "the manual page is installed" has_file ./usr/share/man/man1/skrivolant.1.gz
check "nothing lands outside /usr" bash -c "! grep -vE '^\./(usr(/.*)?)?$' '$work/contents'"
check "package name, version and architecture" \
    test "$(field Package) $(field Version) $(field Architecture)" = "skrivolant $version amd64"
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 fonts-liberation qt6-translations-l10n; do
    check "depends on $dependency" depends_on "$dependency"
done
check "the desktop entry starts the installed program" bash -c \
    "dpkg-deb --fsys-tarfile '$deb' | tar -xO ./usr/share/applications/skrivolant.desktop | grep -qxE 'Exec=skrivolant( .*)?'"

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
# The newest release each file names is the one being built, so neither goes out with an older version.
newest_release() {
    grep -o '<release version="[^"]*"' "$work/root/usr/share/metainfo/de.skrivolant.skrivolant.metainfo.xml" |
        head -n 1 | cut -d'"' -f2
}
newest_changelog_entry() {
    zcat "$work/root/usr/share/doc/skrivolant/changelog.gz" | sed -nE '1s/^skrivolant \(([^)]*)\).*/\1/p'
}
check "the software-centre entry's newest release is $version" test "$(newest_release)" = "$version"
check "the changelog's newest entry is $version" test "$(newest_changelog_entry)" = "$version"

# Each checker's report is shown, so that a failure names its tag or line.
reported() { # name command...: the command's status
    local name=$1 output status=0
    shift
    output=$("$@" 2>&1) || status=$?
    [ -z "$output" ] || printf '%s\n' "$output" | sed "s/^/# $name: /"
    return "$status"
}
# --fail-on makes lintian's status count warnings as well as errors. It notes that it runs as root, as in the test
# command's bare root; that note is no finding.
lintian_status() {
    local status=0
    lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || status=$?
    grep -vxF 'running with root privileges is not recommended!' "$work/lintian.log" || true
    return "$status"
}
# desktop-file-validate exits 0 on warnings; any line it prints is a finding.
desktop_entry_status() {
    local findings
    findings=$(desktop-file-validate "$work/root/usr/share/applications/skrivolant.desktop" 2>&1) || true
    printf '%s' "$findings"
    [ -z "$findings" ]
}
check "lintian reports no error and no warning" reported lintian lintian_status
check "appstreamcli finds nothing to mend in the installed entry, its desktop entry and icon" \
    reported appstreamcli appstreamcli validate-tree --no-net --strict "$work/root"
check "desktop-file-validate finds nothing in the desktop entry" reported desktop-file-validate desktop_entry_status

echo "# Depends: $(field Depends)"
[ "$failed" -eq 0 ]

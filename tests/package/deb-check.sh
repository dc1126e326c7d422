#!/usr/bin/env bash
# Builds the Debian package from a configured build tree and checks what apt-get would install: the program, its
# menu entry and icon in the freedesktop places, and dependencies that name the Qt libraries it links and the
# fonts and translations it loads at run time.
# Usage: deb-check.sh BUILD-DIR VERSION
set -euo pipefail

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
check "the icon is installed" has_file ./usr/share/icons/hicolor/32x32/apps/skrivolant.png
check "nothing lands outside /usr" bash -c "! grep -vE '^\./(usr(/.*)?)?$' '$work/contents'"
check "package name, version and architecture" \
    test "$(field Package) $(field Version) $(field Architecture)" = "skrivolant $version amd64"
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 fonts-liberation qt6-translations-l10n; do
    check "depends on $dependency" depends_on "$dependency"
done
check "the desktop entry starts the installed program" bash -c \
    "dpkg-deb --fsys-tarfile '$deb' | tar -xO ./usr/share/applications/skrivolant.desktop | grep -qxE 'Exec=skrivolant( .*)?'"

echo "# Depends: $(field Depends)"
[ "$failed" -eq 0 ]

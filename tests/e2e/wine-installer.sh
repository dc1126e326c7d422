#!/usr/bin/env bash
# The Windows installer from CPack, as a player runs it, under Wine in a fresh Wine prefix on a private X server:
# installed silently over an older version and then again over itself, the installed program starts and shows its
# main window (e2e.sh's start-up check), the Start-menu entry points at it, "Apps" lists it, an uninstall or install
# while the program runs refuses and touches nothing, and a silent uninstall leaves none of its files behind.
# Usage: wine-installer.sh BUILD-DIR
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Skrivolant'
passed=0
failed=0
source "$here/tap.sh"
check() { # name command...
    local name=$1
    shift
    if "$@"; then ok "$name"; else not_ok "$name"; fi
}
finish() { echo "$passed passed, $failed failed"; [ "$failed" -eq 0 ]; }
give_up() { not_ok "$@"; finish; exit 1; }

# One value of the program's uninstall entry, or nothing when there is none.
entry() { # value-name
    wine reg query "HKCU\\$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -nE "s/^ +$1 +REG_[A-Z_]+ +(.*)$/\1/p"
}
# What a shell link holds ([MS-SHLLINK]): "target", the local base path of its link info, or "icon", its icon
# location from the string data (names, paths and arguments that come before it skipped).
link_field() { # file.lnk target|icon
    local flags offset=76 bit count
    u16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }
    u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
    flags=$(u32 "$1" 20)
    if ((flags & 0x1)); then offset=$((offset + 2 + $(u16 "$1" "$offset"))); fi
    ((flags & 0x2)) || return 1
    if [ "$2" = target ]; then
        dd if="$1" bs=1 skip=$((offset + $(u32 "$1" $((offset + 16))))) count=520 2>/dev/null |
            tr '\0' '\n' | head -n 1
        return
    fi
    ((flags & 0x80)) || return 1 # the strings are UTF-16 only then
    offset=$((offset + $(u32 "$1" "$offset")))
    for bit in 0x4 0x8 0x10 0x20 0x40; do
        ((flags & bit)) || { [ "$bit" != 0x40 ] && continue; return 1; }
        count=$(u16 "$1" "$offset")
        if [ "$bit" = 0x40 ]; then
            # Wine counts a terminating zero in.
            dd if="$1" bs=1 skip=$((offset + 2)) count=$((count * 2)) 2>/dev/null | iconv -f UTF-16LE -t UTF-8 |
                tr -d '\0'
            return
        fi
        offset=$((offset + 2 + count * 2))
    done
}
same_path() { [ "${1,,}" = "${2,,}" ]; } # Windows paths ignore case
program_files() { find "$folder" -mindepth 1 | sort; }

# --- under the X server: the steps themselves ----------------------------------------------------------------

if [ "${1:-}" = --steps ]; then
    setup=$2 older=$3 version=$4

    wine "$older" /S || give_up "the older version installs silently" "exit status $?"
    check "the older version is listed under Apps" test "$(entry DisplayVersion)" = 0.0.1
    wine "$setup" /S || give_up "the new version installs silently over the older one" "exit status $?"
    check "the new version replaces the older one in Apps" test "$(entry DisplayVersion)" = "$version"
    wine "$setup" /S || give_up "the same version installs silently over itself" "exit status $?"
    check "Apps lists it once, as the same version" test "$(entry DisplayVersion)" = "$version"

    location=$(entry InstallLocation)
    [ -n "$location" ] || give_up "the uninstall entry names the installed folder"
    folder=$(winepath -u "$location")
    exe="$folder/skrivolant.exe"
    [ -f "$exe" ] || give_up "the program is installed" "no $exe"
    ok "the program is installed in $location"
    check "it is installed into the user's program folder" \
        bash -c '[[ "${1,,}" == c:\\users\\*\\appdata\\local\\programs\\skrivolant ]]' - "$location"
    check "Apps names the publisher" test "$(entry Publisher)" = "das Skrivolant-Team"
    check "Apps shows the program's icon" same_path "$(entry DisplayIcon)" "$location\\skrivolant.exe,0"
    check "Apps finds the uninstaller" same_path "$(entry UninstallString)" "\"$location\\uninstall.exe\""

    link=$(find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs/Skrivolant.lnk' | head -n 1)
    if [ -z "$link" ]; then
        not_ok "the Start menu has an entry Skrivolant"
    else
        ok "the Start menu has an entry Skrivolant"
        check "the Start-menu entry starts the installed program" \
            same_path "$(link_field "$link" target || true)" "$location\\skrivolant.exe"
        check "the Start-menu entry shows the program's icon" \
            same_path "$(link_field "$link" icon || true)" "$location\\skrivolant.exe"
    fi

    if SKRIVOLANT_E2E_START_ONLY=1 bash "$here/e2e.sh" wine "$exe" >"$work/start.log" 2>&1; then
        ok "the installed program starts and shows its main window"
    else
        not_ok "the installed program starts and shows its main window" "$(cat "$work/start.log")"
    fi
    # The program is gone only when Wine has let go of its files.
    timeout 60 wineserver -w || true

    # The uninstaller runs in place (_?=) so that its exit status is the uninstall's own.
    program_files >"$work/before"
    wine "$exe" >/dev/null 2>&1 &
    running=$!
    if ! timeout 60 xdotool search --sync --onlyvisible --name '^Skrivolant$' >/dev/null; then
        not_ok "the installed program runs for the uninstall"
    else
        status=0
        wine "$folder/uninstall.exe" /S "_?=$location" || status=$?
        check "an uninstall while the program runs refuses (exit status 2)" test "$status" -eq 2
        program_files >"$work/after"
        check "and removes none of its files" cmp -s "$work/before" "$work/after"
        check "and keeps its entry in Apps" test "$(entry DisplayVersion)" = "$version"
        status=0
        wine "$setup" /S || status=$?
        check "an install over the running program refuses too (exit status 2)" test "$status" -eq 2
        program_files >"$work/after"
        check "and changes none of its files" cmp -s "$work/before" "$work/after"
    fi
    kill "$running" 2>/dev/null || true
    wait "$running" 2>/dev/null || true
    timeout 60 wineserver -w || true

    # Run as a player would, it copies itself away to remove its own file, and ends when Wine has nothing left.
    wine "$folder/uninstall.exe" /S || not_ok "the silent uninstall starts" "exit status $?"
    timeout 120 wineserver -w || true
    if [ -d "$folder" ]; then
        not_ok "a silent uninstall leaves no program file" "left: $(program_files | tr '\n' ' ')"
    else
        ok "a silent uninstall leaves no program file"
    fi
    check "and no Start-menu entry" test ! -e "$link"
    check "and no entry in Apps" test -z "$(entry DisplayName)"
    finish
    exit
fi

# --- the installers, and the X server and Wine prefix for the steps --------------------------------------------

build=$(cd "${1:?usage: wine-installer.sh BUILD-DIR}" && pwd)
command -v makensis >/dev/null ||
    { echo "not ok - setup: makensis is missing (scripts/setup.sh windows installs it)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/skrivolant-wine-installer.XXXXXX")
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
# Wine would otherwise copy the Start-menu entry into the host's own menu.
export WINEDLLOVERRIDES=winemenubuilder.exe=d
# No Qt or MinGW DLL may come from anywhere but the installed folder.
unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM QT_QPA_FONTDIR

cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

installer() { # version [cpack options] -> the installer's path
    local version=$1 out="$work/package-$1" log="$work/cpack-$1.log"
    shift
    (cd "$build" && cpack -G NSIS -B "$out" -D CPACK_PACKAGE_VERSION="$version" "$@" >"$log" 2>&1) ||
        { cat "$log" >&2; return 1; }
    ls "$out"/skrivolant-"$version"-windows-x86_64-setup.exe
}
version=$(sed -nE 's/^set\(CPACK_PACKAGE_VERSION "([^"]*)"\)$/\1/p' "$build/CPackConfig.cmake")
setup=$(installer "$version")
# The older version differs only in its version, and in a compression that takes seconds, not most of a minute.
older=$(installer 0.0.1 -D CPACK_NSIS_COMPRESSOR=zlib)
echo "# installers: $(basename "$older"), $(basename "$setup")"

xvfb-run -a -n 71 -s "-screen 0 1024x768x24" bash -c '
    wineboot --init >/dev/null 2>&1
    work="$1" bash "$2" --steps "$3" "$4" "$5"
' wine-installer "$work" "${BASH_SOURCE[0]}" "$setup" "$older" "$version"

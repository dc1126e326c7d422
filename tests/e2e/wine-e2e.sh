#!/usr/bin/env bash
# The Windows program end to end, as a player on Windows gets it: the zip from CPack unzipped into an empty folder,
# started under Wine with a fresh Wine prefix on a private X server, driven by e2e.sh. Wine shares its clipboard
# with X11, so xclip reads and offers what the program copies and pastes; a rich-edit control of Wine's own
# (RichEditPeer) copies a banner to it and pastes the program's copy back.
# Usage: wine-e2e.sh BUILD-DIR PATH/TO/RichEditPeer.exe
set -euo pipefail

build=$(cd "${1:?usage: wine-e2e.sh BUILD-DIR RichEditPeer.exe}" && pwd)
peer=${2:?usage: wine-e2e.sh BUILD-DIR RichEditPeer.exe}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/skrivolant-wine-e2e.XXXXXX")
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
# No Qt or MinGW DLL may come from anywhere but the unzipped folder.
unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM QT_QPA_FONTDIR

cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

(cd "$build" && cpack -G ZIP -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
zip=$(ls "$work"/package/*.zip)
mkdir "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$zip")
folder=$(ls -d "$work"/unzipped/*/)
echo "# unzipped $(basename "$zip") into $folder"

run_e2e() {
    xvfb-run -a -n 61 -s "-screen 0 1024x768x24" bash -c '
        set -e
        wineboot --init >/dev/null 2>&1
        export SKRIVOLANT_RICHEDIT_PEER="$2"
        bash "$1/e2e.sh" wine "$3/skrivolant.exe"
    ' wine-e2e "$here" "$peer" "$folder"
}

# Wine's clipboard manager now and then loses what passes between X and Windows while a busy machine runs it late
# (README); the test waits it out where it can tell, but a lost copy can leave the clipboards apart for the steps
# after it. So a failed run gets one more in a fresh prefix: a fault of the program fails that one too, and the
# first run's report stays above it.
if ! run_e2e; then
    echo "# the run failed; once more in a fresh Wine prefix"
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    run_e2e
fi

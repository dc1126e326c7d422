#!/usr/bin/env bash
# The Windows program end to end, as a player on Windows gets it: the zip from CPack unzipped into an empty folder,
# started under Wine with a fresh Wine prefix on a private X server, driven by e2e.sh. A Windows program of the
# test's own (RichEditPeer) offers and reads the Windows clipboard, as the game and a player's other programs do, and
# its rich-edit control copies a banner to the program and pastes the program's copy back.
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

xvfb-run -a -n 61 -s "-screen 0 1024x768x24" bash -c '
    set -e
    wineboot --init >/dev/null 2>&1
    export SKRIVOLANT_RICHEDIT_PEER="$2"
    bash "$1/e2e.sh" wine "$3/skrivolant.exe"
' wine-e2e "$here" "$peer" "$folder"

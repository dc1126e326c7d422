#!/usr/bin/env bash
# Builds Skrivolant for 64-bit Windows from this tree (MinGW-w64 and a Qt for Windows that scripts/windows-qt.sh
# builds once into a cache folder) and, with "test", runs its unit, widget and end-to-end tests under Wine.
# Usage: windows.sh [build|test]   (default: build; the program lands in build-windows-cross/bin/)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$repo_root"

what=${1:-build}
bash scripts/setup.sh windows
SKRIVOLANT_QT_WINDOWS=$(bash scripts/windows-qt.sh | tail -n 1)
export SKRIVOLANT_QT_WINDOWS

cmake --preset windows-cross >/dev/null
cmake --build --preset windows-cross -j "$(nproc)"
[ "$what" = test ] || exit 0

# Every Wine run gets a prefix of its own and ends its own wineserver.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/skrivolant-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
# Wine's user interface needs an X server even where Qt draws offscreen; e2e_wine starts one of its own. Each
# test program is one Wine process, so they run side by side on every processor.
xvfb-run -a -n 67 -s "-screen 0 1024x768x24" bash -c '
    wineboot --init >/dev/null 2>&1
    ctest --preset windows-cross -j "$1"
' windows-tests "$(nproc)"

#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source (the version the Linux build uses), cross-compiled
# with MinGW-w64, and installs it into a cache folder outside the checkout. Later runs on the same machine reuse it.
# Prints the folder (the CMAKE_PREFIX_PATH of the Windows build) as its last line.
# Usage: windows-qt.sh [--cached]   (--cached only says whether it is built: the folder and exit 0, or exit 1)
#
# The first build takes a long time (see the README); everything else of the Windows build needs only minutes.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$repo_root/scripts/setup.sh" windows >&2

version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)   # e.g. 6.4.2+dfsg-10
upstream=${version%%+*}
upstream=${upstream%%-*}

# Only what the program and its tests use: Core, Gui, Widgets, Test, and Network for the paste tests' local
# server; the Windows and offscreen platform plugins and the Windows style plugin. Every widget, dialog and document
# format that nothing here shows or reads is left out too: the build is the longest step of a fresh CI run.
options=(
    -release -opensource -confirm-license -strip
    -nomake tests -nomake examples
    -no-opengl -no-dbus -no-feature-vulkan -no-feature-direct2d -no-feature-directwrite3
    -no-feature-sql -no-feature-printsupport -no-feature-concurrent -no-feature-xml
    -no-feature-tabletevent -no-feature-openssl -no-feature-jpeg
    -no-feature-graphicsview -no-feature-graphicseffect -no-feature-calendarwidget -no-feature-datetimeedit
    -no-feature-colordialog -no-feature-filedialog -no-feature-fontdialog -no-feature-fontcombobox
    -no-feature-inputdialog -no-feature-progressdialog -no-feature-errormessage -no-feature-wizard
    -no-feature-mdiarea -no-feature-dockwidget -no-feature-toolbox -no-feature-lcdnumber -no-feature-dial
    -no-feature-splashscreen -no-feature-keysequenceedit -no-feature-columnview -no-feature-datawidgetmapper
    -no-feature-undoview -no-feature-commandlinkbutton
    -no-feature-pdf -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
    -no-feature-movie -no-feature-gif -no-feature-systemtrayicon -no-feature-sessionmanager
    -no-feature-http -no-feature-networkdiskcache -no-feature-dnslookup -no-feature-socks5
    -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre
)
hash=$( (printf '%s\n' "$version" "${options[@]}"; cat "$repo_root/cmake/mingw-w64-x86_64.cmake") | sha256sum | cut -c1-12)
prefix="$cache_dir/qt-$upstream-mingw64-$hash"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
[ "${1:-}" != --cached ] || exit 1

# One build at a time on a machine: a second run (another checkout's test command, say) waits for the first and
# then takes what it built, instead of building into the same folder beside it.
mkdir -p "$cache_dir"
exec 9>"$cache_dir/qt-mingw64.lock"
if ! flock -n 9; then
    echo "Waiting for another run that is building Qt for Windows..." >&2
    flock 9
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache_dir/qt-$upstream-mingw64-build"
mkdir -p "$work"
cd "$work"

if [ ! -d src ]; then
    # apt-get source needs a deb-src entry; add one beside the existing sources if there is none.
    if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        if [ "$(id -u)" -ne 0 ]; then
            echo "apt-get source needs a deb-src line in /etc/apt/sources.list.d/ (run this script as root to add one)" >&2
            exit 1
        fi
        for f in /etc/apt/sources.list.d/*.sources; do
            grep -q 'debian' "$f" || continue
            sed 's/^Types: deb$/Types: deb-src/' "$f" > "/etc/apt/sources.list.d/skrivolant-src-$(basename "$f")"
        done
        apt-get "${apt_options[@]}" update -qq >&2
    fi
    # Unpacked beside its final name and moved there whole, so that an interrupted run never leaves a source tree
    # that the next one takes as complete.
    rm -rf fetch src.partial && mkdir fetch
    if ! (cd fetch && timeout 900 apt-get "${apt_options[@]}" source -qq \
        --download-only "qt6-base=$version" >&2); then
        echo "windows-qt.sh: could not fetch the source of qt6-base $version from the deb-src mirrors" >&2
        exit 1
    fi
    (cd fetch && dpkg-source -x ./*.dsc ../src.partial >&2) || { echo "windows-qt.sh: could not unpack qt6-base $version (disk full?)" >&2; exit 1; }
    # Qt 6.4's Windows Vista style includes the input dialog's header even where that dialog is left out, though
    # every use of it is guarded: the include gets the same guard.
    sed -i 's|^#include <qinputdialog.h>$|#if QT_CONFIG(inputdialog)\n#include <qinputdialog.h>\n#endif|' \
        src.partial/src/plugins/styles/windowsvista/qwindowsvistastyle_p_p.h
    mv src.partial src
    rm -rf fetch
fi

start=$(date +%s)
# A build that an interrupted run left behind (a stopped CI run, a closed terminal) goes on where it stopped, as long
# as it was configured for this very prefix, that is with these options: most of an hour is not thrown away.
if [ "$(cat build/.configured-for 2>/dev/null)" = "$prefix" ]; then
    cd build
    echo "Resuming the Qt build that an earlier run left unfinished..." >&2
else
    rm -rf build && mkdir build && cd build
    echo "Configuring Qt $upstream for Windows (x86_64, MinGW-w64)..." >&2
    ../src/configure -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr "${options[@]}" -- \
        -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 ||
        { tail -n 40 configure.log >&2; exit 1; }
    echo "$prefix" >.configured-for
fi
echo "Building Qt (the first time only; about an hour on two cores)..." >&2
cmake --build . --parallel "$(nproc)" >build.log 2>&1 || { tail -n 40 build.log >&2; exit 1; }
cmake --install . >install.log 2>&1 || { tail -n 40 install.log >&2; exit 1; }
echo "Qt for Windows built in $(( $(date +%s) - start )) s" >&2
cd "$work/.." && rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"

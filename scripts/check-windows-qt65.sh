#!/usr/bin/env bash
# Compiles the program's sources for Windows against the headers of a Qt from 6.5 on, where the clipboard converter
# (ui/WindowsClipboard.cpp) is Qt GUI's public QWindowsMimeConverter rather than Qt 6.4's private interface that the
# cross-build uses. The headers are Debian's: qt6-base-dev of a newer Debian release, and the three Windows-only
# headers it does not ship taken from the same release's qt6-base source. Both are fetched with an apt configuration
# of this script's own, in its work folder; nothing is installed and the system's apt setup is not changed. Needs
# apt-get, tar, xz and x86_64-w64-mingw32-g++-posix; root is not needed.
# It only compiles the C++ sources, with MinGW's compiler; moc's and rcc's output, linking, MSVC and running the
# program with such a Qt for Windows are not covered.
#
# Usage: check-windows-qt65.sh [work folder]   (default: build-windows-qt65-check in the checkout)
#   SKRIVOLANT_QT_SUITE     the Debian release to take Qt from (default: trixie, which has Qt 6.8)
#   SKRIVOLANT_DEBIAN_URI   the Debian mirror (default: http://deb.debian.org/debian)
# A second run reuses the fetched headers; delete the work folder to fetch them anew.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
suite=${SKRIVOLANT_QT_SUITE:-trixie}
mirror=${SKRIVOLANT_DEBIAN_URI:-http://deb.debian.org/debian}
work=$(mkdir -p "${1:-$repo_root/build-windows-qt65-check}/$suite" && cd "${1:-$repo_root/build-windows-qt65-check}/$suite" && pwd)
include="$work/include"

if [ ! -f "$include/.complete" ]; then
    rm -rf "$work/apt" "$work/download" "$include"
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/download"
    cat > "$work/apt/sources.list" <<EOF
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main
EOF
    apt=(apt-get -q "${apt_options[@]}"
         -o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
         -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts=/dev/null
         -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
         -o Dir::State::status=/var/lib/dpkg/status -o "APT::Sandbox::User=$(id -un)")
    "${apt[@]}" update >&2
    (cd "$work/download" && "${apt[@]}" download qt6-base-dev >&2 && "${apt[@]}" source --download-only qt6-base >&2)

    mkdir -p "$include/dev"
    dpkg-deb -x "$work"/download/qt6-base-dev_*.deb "$include/dev"
    windows_only=(src/gui/platform/windows/qwindowsmimeconverter.h src/gui/kernel/qwindowdefs_win.h
                  src/corelib/global/qt_windows.h)
    # Debian's patches to qt6-base are for Linux; should one ever change these headers, the upstream ones would
    # not be the ones Debian builds.
    tar -xJOf "$work"/download/qt6-base_*.debian.tar.xz --wildcards 'debian/patches/*' > "$work/download/patches"
    if grep -qE "^\+\+\+ .*($(IFS='|'; echo "${windows_only[*]}"))" "$work/download/patches"; then
        echo "check-windows-qt65.sh: a Debian patch of qt6-base changes one of: ${windows_only[*]}" >&2
        exit 1
    fi
    tar -xJf "$work"/download/qt6-base_*.orig.tar.xz -C "$work/download" --wildcards \
        "${windows_only[@]/#/*/}"
    mkdir -p "$include/windows/QtCore" "$include/windows/QtGui"
    for f in "${windows_only[@]}"; do
        case "$f" in src/corelib/*) module=QtCore ;; *) module=QtGui ;; esac
        cp "$work"/download/*/"$f" "$include/windows/$module/"
    done
    # The class-named header that Qt's own build generates beside it.
    echo '#include "qwindowsmimeconverter.h"' > "$include/windows/QtGui/QWindowsMimeConverter"
    touch "$include/.complete"
fi

qt="$include/dev/usr/include/x86_64-linux-gnu/qt6"
version=$(sed -n 's/^#define QT_VERSION_STR "\(.*\)"/\1/p' "$qt/QtCore/qconfig.h")
# The definitions CMake gives a Qt Widgets target of the MinGW build; no private Qt header is on the path.
compile=(x86_64-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra
         -DUNICODE -D_UNICODE -DWIN32 -DMINGW_HAS_SECURE_API=1 -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB
         -I"$repo_root" -isystem "$include/windows" -isystem "$include/windows/QtGui"
         -isystem "$qt" -isystem "$qt/QtCore" -isystem "$qt/QtGui" -isystem "$qt/QtWidgets")
cd "$repo_root"
echo "Qt $version (Debian $suite): compiling the program's sources for Windows" >&2
"${compile[@]}" -c ui/WindowsClipboard.cpp -o "$work/WindowsClipboard.obj"
# The converter is to be built on the public class, whose constructor registers it.
if ! x86_64-w64-mingw32-nm "$work/WindowsClipboard.obj" | grep -q '__imp__ZN21QWindowsMimeConverterC2Ev'; then
    echo "check-windows-qt65.sh: ui/WindowsClipboard.cpp does not construct a QWindowsMimeConverter" >&2
    exit 1
fi
for source in Project1.cpp ui/*.cpp; do
    [ "$source" = ui/WindowsClipboard.cpp ] || "${compile[@]}" -fsyntax-only "$source"
done
echo "Qt $version: the program's sources compile for Windows, the clipboard converter on QWindowsMimeConverter"

#!/usr/bin/env bash
# Makes sure the Debian 12 packages that one kind of work needs are there.
# As root it installs what is missing; otherwise it names the command to run.
#
# Usage: setup.sh [PROFILE]...   (default: run)
#   run        build and start the program (on a virtual X server when there is no display)
#   linux      the linux preset: the program, its unit, widget, package, accessibility and end-to-end tests
#              (lintian among them), and the benchmarks
#   asan       the asan preset: the same under clang's sanitizers
#   fuzz       the fuzz preset: clang's libFuzzer, and Qt GUI for the whole HTML paste
#   windows    the cross-build for Windows (Qt for Windows from Debian's source), its installer (NSIS) and Wine
#   package    the release preset's Debian package, the Windows zip and the Windows installer
#   bench      the benchmarks of the bench preset, the Windows start-up among them, and the fuzzer's rate
#   bare-root  a minimal Debian 12 root to run a command in (scripts/bare-root.sh)
#   test       everything the test command needs: linux, asan, fuzz, windows and bare-root
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Each group is named once; a profile is the groups its command's presets and tools use.
compiler=(g++ cmake ninja-build pkg-config)
qt=(qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev fonts-liberation)
headless=(xvfb xauth xdotool imagemagick)
unit_tests=(libgtest-dev librapidcheck-dev xclip time)
# The accessibility test: a D-Bus session, Debian's AT-SPI bus and registry, and a client reading them from Python.
accessibility=(dbus-daemon at-spi2-core python3 python3-gi gir1.2-atspi-2.0)
# The benchmarks, and the start-up probe and the end-to-end test's window closer, which talk to the X server itself.
benchmarks=(libbenchmark-dev libxcb1-dev time)
debian_package=(dpkg-dev file)
# Debian's checkers of a package, its software-centre entry and its desktop entry, which the package test runs.
package_checks=(lintian appstream desktop-file-utils)
clang=(cmake ninja-build clang libclang-rt-14-dev)
# apt-get source unpacks with dpkg-source; GoogleTest's sources are built for Windows too; the end-to-end test under
# Wine drives the window with xdotool and looks at it with ImageMagick.
windows=(cmake ninja-build qt6-base-dev-tools qt6-translations-l10n g++-mingw-w64-x86-64-posix dpkg-dev googletest
         wine wine64 fonts-liberation xvfb xauth xdotool xclip imagemagick)
# The Windows installer, made by CPack's NSIS generator and tested under Wine with the Windows build.
installer=(nsis)
zip=(zip unzip)
bare_root=(debootstrap)

packages=()
add_profile() {
    case "$1" in
        run) packages+=("${compiler[@]}" "${qt[@]}" "${headless[@]}") ;;
        linux) packages+=("${compiler[@]}" "${qt[@]}" "${headless[@]}" "${unit_tests[@]}" "${accessibility[@]}"
                          "${benchmarks[@]}" "${debian_package[@]}" "${package_checks[@]}") ;;
        asan) add_profile linux; packages+=("${clang[@]}") ;;
        fuzz) packages+=("${clang[@]}" "${qt[@]}") ;;
        windows) packages+=("${windows[@]}" "${installer[@]}") ;;
        package) add_profile run; add_profile windows; packages+=("${debian_package[@]}" "${zip[@]}") ;;
        bench) add_profile linux; add_profile windows; add_profile fuzz ;;
        bare-root) packages+=("${bare_root[@]}") ;;
        test) for p in linux asan fuzz windows bare-root; do add_profile "$p"; done ;;
        *) echo "setup.sh: unknown profile '$1'" >&2; exit 2 ;;
    esac
}
for profile in "${@:-run}"; do
    add_profile "$profile"
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! apt-get "${apt_options[@]}" update -qq; then
    echo "setup.sh: could not read the package lists from the mirrors in /etc/apt/sources.list*" >&2
    exit 1
fi
if ! apt-get "${apt_options[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
    echo "setup.sh: could not install ${missing[*]} (see apt-get's messages above)" >&2
    exit 1
fi

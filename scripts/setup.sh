#!/usr/bin/env bash
# Makes sure the Debian 12 packages that one kind of work needs are there.
# As root it installs what is missing; otherwise it names the command to run.
#
# Usage: setup.sh [run|test|windows|package|bench|fuzz]...   (default: run)
#   run      build and start the program (on a virtual X server when there is no display)
#   test     everything the test command runs on Linux: GoogleTest, clang's sanitizers and libFuzzer, the X tools
#   windows  the cross-build for Windows and Wine to run it
#   package  the Debian package and the zip
#   bench    Google Benchmark
#   fuzz     clang's libFuzzer
set -euo pipefail

run=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
     fonts-liberation xvfb xauth xdotool imagemagick)
packages=()
for profile in "${@:-run}"; do
    case "$profile" in
        run) packages+=("${run[@]}") ;;
        test) packages+=("${run[@]}" libgtest-dev libxcb1-dev clang libclang-rt-14-dev xclip time dpkg-dev file) ;;
        windows) packages+=(cmake ninja-build qt6-base-dev-tools qt6-translations-l10n g++-mingw-w64-x86-64-posix
                            dpkg-dev googletest wine wine64 fonts-liberation xvfb xauth xdotool xclip) ;;
        package) packages+=("${run[@]}" dpkg-dev file zip unzip) ;;
        bench) packages+=("${run[@]}" libbenchmark-dev time) ;;
        fuzz) packages+=(cmake ninja-build clang libclang-rt-14-dev) ;;
        *) echo "setup.sh: unknown profile '$profile'" >&2; exit 2 ;;
    esac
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

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi

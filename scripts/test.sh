#!/usr/bin/env bash
# Builds and runs every test: the unit, widget, package and end-to-end tests on Linux (in a fresh minimal Debian 12
# root, so that a package the project's set-up forgot fails here and not on a newcomer's machine), all of them again
# under AddressSanitizer and UndefinedBehaviorSanitizer, a short bounded fuzzing run of each reader, and the
# Windows build's unit, widget and end-to-end tests and its installer under Wine. Prints how long each stage took.
#
# Usage: test.sh           every stage
#        test.sh linux     only the gcc stage, here on this machine (what the bare root runs)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$repo_root"

jobs=$(nproc)
timings=()
stage() { # title command...
    local title=$1 start=$SECONDS
    shift
    echo "== $title"
    "$@"
    timings+=("$(printf '%5d s  %s' $((SECONDS - start)) "$title")")
    echo "== $title: $((SECONDS - start)) s"
}

linux_tests() {
    cmake --preset linux >/dev/null
    cmake --build --preset linux -j "$jobs"
    ctest --preset linux -j "$jobs"
}

sanitizer_tests() {
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j "$jobs"
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
        LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        ctest --preset asan -j "$jobs"
}

if [ "${1:-}" = linux ]; then
    stage "Set-up (Debian packages)" bash scripts/setup.sh linux
    stage "Build and tests (gcc)" linux_tests
    exit 0
fi

stage "Set-up (Debian packages)" bash scripts/setup.sh test

# Qt for Windows takes longer to build than all the Linux stages together, and those leave a processor idle now and
# then (downloads, package installs, the single-threaded fuzzer, the end-to-end waits): a build it needs starts now,
# beside them, and the Qt stage below waits for what is left of it.
qt_log=$(mktemp "${TMPDIR:-/tmp}/skrivolant-qt-build.XXXXXX")
qt_pid=
trap '[ -z "$qt_pid" ] || kill -- -"$qt_pid" 2>/dev/null; rm -f "$qt_log"' EXIT
if ! bash scripts/windows-qt.sh --cached >/dev/null 2>&1; then
    echo "== Qt for Windows is not in the cache: building it in the background from now on"
    # A session of its own, so that an interrupted or failed run ends the whole build with it.
    setsid bash scripts/windows-qt.sh >"$qt_log" 2>&1 &
    qt_pid=$!
fi
qt_for_windows() {
    if [ -n "$qt_pid" ]; then
        local status=0
        wait "$qt_pid" || status=$?
        qt_pid=
        cat "$qt_log"
        [ "$status" -eq 0 ] || return "$status"
    fi
    bash scripts/windows-qt.sh
}

stage "Build and tests (gcc), in a bare Debian 12 root" bash scripts/bare-root.sh bash scripts/test.sh linux
stage "Build and tests with AddressSanitizer and UndefinedBehaviorSanitizer (clang)" sanitizer_tests
stage "Fuzzing every reader (bounded)" bash scripts/fuzz.sh build-fuzz
stage "Qt for Windows (built once, then taken from the cache; a build waited for here began after the set-up)" \
    qt_for_windows
stage "Windows build and its tests under Wine" bash scripts/windows.sh test

echo "== Durations"
printf '%s\n' "${timings[@]}"
echo "$SECONDS s in all"

#!/usr/bin/env bash
# Builds the RTF fuzzer with clang and runs it for a bounded time.
# Usage: scripts/fuzz.sh [build-dir]   (default: build-fuzz in the repository root)
# FUZZ_SECONDS overrides the run time (default 60). Exits non-zero when the fuzzer finds a crash; the crashing input
# is written into the build directory as crash-<hash>.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ $# -ge 1 ]]; then
    mkdir -p "$1"
    build="$(cd "$1" && pwd)"
else
    build="$root/build-fuzz"
fi
seconds="${FUZZ_SECONDS:-60}"

# CXX only matters for a fresh build directory; a directory configured with gcc stops at the fuzz CMake list.
CXX="${CXX:-clang++}" cmake -S "$root" -B "$build" -G Ninja \
    -DSKRIVOLANT_UI=OFF -DSKRIVOLANT_FUZZ=ON -DSKRIVOLANT_TESTS=OFF >/dev/null
cmake --build "$build" --target rtf_fuzzer

# libFuzzer adds every new input to the corpus directory it is given: let it grow a copy, never the seeds.
corpus="$build/fuzz-corpus/rtf"
mkdir -p "$corpus"
cp "$root"/fuzz/corpus/rtf/* "$corpus"/

# The fuzzer reports every new input; its log goes to a file and only the summary is shown, the whole log on failure.
log="$build/fuzz.log"
if "$build/fuzz/rtf_fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/" "$corpus" >"$log" 2>&1; then
    grep -E '^Done|^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" || tail -n 5 "$log"
else
    status=$?
    tail -n 60 "$log"
    echo "The fuzzer failed (exit $status); crashing inputs are in $build/ (crash-*), the log in $log." >&2
    exit "$status"
fi

#!/usr/bin/env bash
# Builds the RTF fuzzer with clang and runs it for a bounded time.
# Usage: scripts/fuzz.sh [build-dir]   (default: build-fuzz in the repository root)
# FUZZ_SECONDS overrides the run time (default 60). Exits non-zero when the fuzzer finds a crash; the crashing input
# is written into the build directory as crash-<hash>. The last line gives the executions per second.
set -euo pipefail

. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
if [[ $# -ge 1 ]]; then
    mkdir -p "$1"
    build="$(cd "$1" && pwd)"
else
    build="$repo_root/build-fuzz"
fi
seconds="${FUZZ_SECONDS:-60}"

bash "$repo_root/scripts/setup.sh" fuzz
(cd "$repo_root" && cmake --preset fuzz -B "$build" >/dev/null)
cmake --build "$build" --target rtf_fuzzer

# libFuzzer adds every new input to the corpus directory it is given: let it grow a copy, never the seeds. The copy
# is kept, so a later run goes on from where this one stopped; delete it to start from the seeds again.
corpus="$build/fuzz-corpus/rtf"
mkdir -p "$corpus"
cp "$repo_root"/fuzz/corpus/rtf/* "$corpus"/

# The reader frees everything it allocates before the next input runs, so a small quarantine still catches any use
# after free; the default one of 256 MB fills up at some 8 KB an input and keeps every allocation on fresh pages.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# Inputs stay below 2 KB: that is room for every limit of the reader but the colour table's and the preview's
# (the unit tests cover those two), and every byte more makes each execution dearer. Seeds are cut to that length.
log="$build/fuzz.log"
if "$build/fuzz/rtf_fuzzer" -max_total_time="$seconds" -max_len=2048 -dict="$build/fuzz/rtf_fuzzer.dict" \
    -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$build/" "$corpus" >"$log" 2>&1; then
    grep -E '^Done|^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" || tail -n 5 "$log"
    sed -nE 's/^stat::average_exec_per_sec: *([0-9]+)/Fuzzer executions per second: \1/p' "$log"
else
    status=$?
    tail -n 60 "$log"
    echo "The fuzzer failed (exit $status); crashing inputs are in $build/ (crash-*), the log in $log." >&2
    exit "$status"
fi

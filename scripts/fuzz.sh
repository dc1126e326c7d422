#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for a bounded time, one after another.
# Usage: scripts/fuzz.sh [build-dir] [target...]   (default: build-fuzz in the repository root, every target)
# Targets: rtf (the RTF reader), rtf_round_trip (RTF writer then reader), decode (the banner-code decoder and the
# generator), html (the HTML reader), html_paste (the whole HTML paste with Qt).
# FUZZ_SECONDS sets each target's run time (default: a short one of its own, below); FUZZ_RUNS stops each target after
# so many executions instead; FUZZ_MAX_LEN overrides the longest input. Exits non-zero when a fuzzer finds a crash;
# the crashing input is written into the build directory as crash-<hash>. For each target the last line gives its
# executions per second.
set -euo pipefail

. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build="$repo_root/build-fuzz"
if [[ $# -ge 1 ]]; then
    mkdir -p "$1"
    build="$(cd "$1" && pwd)"
    shift
fi
all=(rtf rtf_round_trip decode html html_paste)
targets=("${@:-${all[@]}}")

# The short runs of the test command: the RTF reader as before, the newer targets less, together a few minutes.
declare -A default_seconds=([rtf]=60 [rtf_round_trip]=20 [decode]=20 [html]=40 [html_paste]=40)
# Inputs: RTF below 2 KB, room for every limit of the reader but the colour table's and the preview's (the unit
# tests cover those two); a code or a built banner needs little more than the 60 characters of a banner; HTML up to
# 64 KB, where its tag, nesting and style-sheet limits lie.
declare -A max_len=([rtf]=2048 [rtf_round_trip]=4096 [decode]=512 [html]=65536 [html_paste]=65536)
# The whole paste starts from the HTML reader's seeds and words.
declare -A inputs_of=([html_paste]=html)
# A slow input is a frozen window: the whole paste must answer within a second.
declare -A timeout=([rtf]=10 [rtf_round_trip]=10 [decode]=10 [html]=10 [html_paste]=1)

for target in "${targets[@]}"; do
    [[ -n "${max_len[$target]:-}" ]] || { echo "fuzz.sh: unknown target '$target' (${all[*]})" >&2; exit 2; }
done

bash "$repo_root/scripts/setup.sh" fuzz
(cd "$repo_root" && cmake --preset fuzz -B "$build" >/dev/null)
cmake --build "$build" -j2 --target "${targets[@]/%/_fuzzer}"

# The readers free everything they allocate before the next input runs, so a small quarantine still catches any use
# after free; the default one of 256 MB fills up at some 8 KB an input and keeps every allocation on fresh pages.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

for target in "${targets[@]}"; do
    # libFuzzer adds every new input to the corpus directory it is given: let it grow a copy, never the seeds. The
    # copy is kept, so a later run goes on from where this one stopped; delete it to start from the seeds again.
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    inputs="${inputs_of[$target]:-$target}"
    cp "$repo_root/fuzz/corpus/$inputs"/* "$corpus"/
    # The word processors' files the paste tests read are seeds too.
    [[ "$inputs" != html ]] || cp "$repo_root"/tests/fixtures/paste/*.html "$corpus"/
    options=(-max_len="${FUZZ_MAX_LEN:-${max_len[$target]}}" -timeout="${timeout[$target]}" -rss_limit_mb=2048
             -print_final_stats=1 -artifact_prefix="$build/$target-")
    if [[ -n "${FUZZ_RUNS:-}" ]]; then
        options+=(-runs="$FUZZ_RUNS")
    else
        options+=(-max_total_time="${FUZZ_SECONDS:-${default_seconds[$target]}}")
    fi
    for dictionary in "$build/fuzz/${target}_fuzzer.dict" "$repo_root/fuzz/$inputs.dict"; do
        [[ -f "$dictionary" ]] && options+=(-dict="$dictionary")
    done
    log="$build/fuzz-$target.log"
    echo "== $target"
    if "$build/fuzz/${target}_fuzzer" "${options[@]}" "$corpus" >"$log" 2>&1; then
        grep -E '^Done|^stat::number_of_executed_units|^stat::peak_rss_mb|skipped' "$log" || tail -n 5 "$log"
        sed -nE "s/^stat::average_exec_per_sec: *([0-9]+)/Fuzzer executions per second ($target): \\1/p" "$log"
    else
        status=$?
        tail -n 60 "$log"
        echo "The $target fuzzer failed (exit $status); crashing inputs are in $build/ ($target-crash-*)," \
            "the log in $log." >&2
        exit "$status"
    fi
done

#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for a bounded time: the fixed runs side by side, a campaign's targets
# one after another.
# Usage: scripts/fuzz.sh [build-dir] [target...]   (default: build-fuzz in the repository root, every target)
# Targets: rtf (the RTF reader), rtf_round_trip (RTF writer then reader), decode (the banner-code decoder and the
# generator), html (the HTML reader), html_paste (the whole HTML paste with Qt), plain (the plain-text reader).
# FUZZ_SECONDS runs each target that long from a seed of its own (a campaign); without it each target tries a fixed
# number of inputs (FUZZ_RUNS, or a short run of its own, below) from the seed FUZZ_SEED (default 1). FUZZ_MAX_LEN
# overrides the longest input. FUZZ_JOBS runs a campaign in that many processes at once on one corpus, each for
# FUZZ_SECONDS: the target and FUZZ_JOBS - 1 of its faster helper (fuzz/CMakeLists.txt); their executions are
# added up. Exits non-zero when a fuzzer finds a crash; the crashing input is written into the
# build directory as <target>-crash-<hash>. For each target the last line gives its executions per second.
set -euo pipefail

. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build="$repo_root/build-fuzz"
if [[ $# -ge 1 ]]; then
    mkdir -p "$1"
    build="$(cd "$1" && pwd)"
    shift
fi
all=(rtf rtf_round_trip decode html html_paste plain)
targets=("${@:-${all[@]}}")

# The short runs of the test command, together a few minutes: a fixed number of inputs from a fixed seed, so that
# every run of the test command on the same tree tries the same inputs and a finding can never turn up at random
# in one of them. A run asked for in seconds (a campaign) draws a seed of its own.
declare -A default_runs=([rtf]=200000 [rtf_round_trip]=120000 [decode]=240000 [html]=3000 [html_paste]=6000 [plain]=120000)
# Inputs: RTF below 2 KB, room for every limit of the reader but the colour table's and the preview's (the unit
# tests cover those two); a code or a built banner needs little more than the 60 characters of a banner; HTML up to
# 64 KB, where its tag, nesting and style-sheet limits lie; plain text past a small room and into the preview's.
declare -A max_len=([rtf]=2048 [rtf_round_trip]=4096 [decode]=512 [html]=65536 [html_paste]=65536 [plain]=16384)
# The whole paste starts from the HTML reader's seeds and words.
declare -A inputs_of=([html_paste]=html)
# A slow input is a frozen window: the whole paste must answer within a second.
declare -A timeout=([rtf]=10 [rtf_round_trip]=10 [decode]=10 [html]=10 [html_paste]=1 [plain]=10)

for target in "${targets[@]}"; do
    [[ -n "${max_len[$target]:-}" ]] || { echo "fuzz.sh: unknown target '$target' (${all[*]})" >&2; exit 2; }
done

bash "$repo_root/scripts/setup.sh" fuzz
(cd "$repo_root" && cmake --preset fuzz -B "$build" >/dev/null)
cmake --build "$build" -j2 --target "${targets[@]/%/_fuzzer}"

# The readers free everything they allocate before the next input runs, so a small quarantine still catches any use
# after free; the default one of 256 MB fills up at some 8 KB an input and keeps every allocation on fresh pages.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

fuzz_target() {
    local target=$1 corpus inputs options jobs dictionary log logs traced status total job_log
    # libFuzzer adds every new input to the corpus directory it is given: let it grow a copy, never the seeds. A
    # campaign's copy is kept, so the next campaign goes on from where this one stopped; a fixed run starts from the
    # seeds alone, so it tries the same inputs wherever it runs.
    corpus="$build/fuzz-corpus/$target"
    [[ -n "${FUZZ_SECONDS:-}" ]] || rm -rf "$corpus"
    mkdir -p "$corpus"
    inputs="${inputs_of[$target]:-$target}"
    cp "$repo_root/fuzz/corpus/$inputs"/* "$corpus"/
    # The word processors' files the paste tests read are seeds too.
    case "$inputs" in
    html | rtf) cp "$repo_root"/tests/fixtures/paste/*."$inputs" "$corpus"/ ;;
    esac
    options=(-max_len="${FUZZ_MAX_LEN:-${max_len[$target]}}" -timeout="${timeout[$target]}" -rss_limit_mb=2048
             -print_final_stats=1 -artifact_prefix="$build/$target-")
    jobs=1
    if [[ -n "${FUZZ_SECONDS:-}" ]]; then
        options+=(-max_total_time="$FUZZ_SECONDS")
        jobs=${FUZZ_JOBS:-1}
    else
        # Qt's hashes are seeded at random too, and their order steers the coverage the fuzzer follows.
        export QT_HASH_SEED=0
        options+=(-runs="${FUZZ_RUNS:-${default_runs[$target]}}" -seed="${FUZZ_SEED:-1}")
    fi
    for dictionary in "$build/fuzz/${target}_fuzzer.dict" "$repo_root/fuzz/$inputs.dict"; do
        [[ -f "$dictionary" ]] && options+=(-dict="$dictionary")
    done
    log="$build/fuzz-$target.log"
    if [[ "$jobs" -gt 1 ]]; then
        # One process of the target itself, which learns the words the input is compared with, and the rest of its
        # helper without that tracing, which tries more inputs: all on the one corpus, which each rereads for what
        # the others found. libFuzzer's parallel mode writes each helper's log as fuzz-<n>.log where it starts.
        logs="$build/fuzz-$target-jobs"
        rm -rf "$logs" && mkdir -p "$logs"
        cmake --build "$build" -j2 --target "${target}_fuzzer_fast" >/dev/null
        "$build/fuzz/${target}_fuzzer" "${options[@]}" "$corpus" >"$logs/traced.log" 2>&1 &
        traced=$!
        status=0
        (cd "$logs" && "$build/fuzz/${target}_fuzzer_fast" "${options[@]}" -jobs=$((jobs - 1)) \
            -workers=$((jobs - 1)) "$corpus" >"$log" 2>&1) || status=$?
        wait "$traced" || status=$?
        for job_log in "$logs"/*.log; do
            grep -E '^stat::number_of_executed_units|skipped' "$job_log" | sed "s|^|$(basename "$job_log"): |"
        done
        total=$(cat "$logs"/*.log | sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' |
            awk '{ n += $1 } END { print n + 0 }')
        echo "Fuzzer executions ($target, $jobs processes): $total"
        if [[ "$status" -ne 0 ]] || grep -qE '^==[0-9]+==ERROR|Test unit written' "$logs"/*.log; then
            grep -hE -B5 -A40 '^==[0-9]+==ERROR|Test unit written' "$logs"/*.log | tail -n 60
            echo "The $target fuzzer failed; crashing inputs are in $build/ ($target-crash-*), the logs in $logs." >&2
            exit 1
        fi
        return 0
    fi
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
}

if [[ -n "${FUZZ_SECONDS:-}" ]]; then
    # A campaign: one target after another, each with the processes it was given.
    for target in "${targets[@]}"; do
        echo "== $target"
        fuzz_target "$target"
    done
else
    # The fixed runs at once, one process each, so that they take the time of the longest: each tries the same
    # inputs however busy the machine is. Their reports follow in order.
    declare -A pid_of
    for target in "${targets[@]}"; do
        fuzz_target "$target" >"$build/fuzz-$target.out" 2>&1 &
        pid_of[$target]=$!
    done
    failed=0
    for target in "${targets[@]}"; do
        status=0
        wait "${pid_of[$target]}" || status=$?
        echo "== $target"
        cat "$build/fuzz-$target.out"
        [[ "$status" -eq 0 ]] || failed=$status
    done
    exit "$failed"
fi

#!/usr/bin/env bash
# Builds Skrivolant in Release and runs every benchmark: the code generator, the generate button, pasting large
# documents and the start-up of the whole program, then a short run of each fuzzer. Prints each ratio, and each
# fuzzer's executions per second, on a line of its own; a missed target is named but does not fail the run, only a
# benchmark that cannot run does.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$repo_root"

bash scripts/setup.sh bench
build="build-bench"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"
# Start-up is measured on the program as it is installed, not on a build-tree copy.
cmake --install "$build" --prefix "$build/install" >/dev/null

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

echo "== Generator, generate button and paste (Google Benchmark; ratios of median CPU time)"
# Interleaving the repetitions keeps one benchmark from inheriting the heap and caches another left behind. Qt seeds
# its hashes at random in every process, and a paste of thousands of format runs took from 12 to 25 ms with the seed
# alone; a fixed one makes runs comparable.
QT_HASH_SEED=0 XDG_RUNTIME_DIR=$runtime "$build/bench/skrivolant_bench" --benchmark_enable_random_interleaving=true \
    --benchmark_out="$build/bench-results.json" --benchmark_out_format=json

echo "== Start-up as a whole process (medians of wall time and peak memory)"
bash bench/startup.sh "$build/install/bin/skrivolant" "$build/bench/bare_qt" "$build/bench/startup_probe" 10

echo "== Windows start-up under Wine, beside a bare Qt window built and run the same way"
bash scripts/windows.sh build
STARTUP_LAUNCHER=wine STARTUP_LABEL=windows-startup bash bench/startup.sh build-windows-cross/bin/skrivolant.exe \
    build-windows-cross/bin/bare_qt.exe "$build/bench/startup_probe" 10

echo "== Fuzzers (the whole libFuzzer loop of each target with ASan and UBSan, 20 s each from its seed corpus)"
# A fresh corpus each time, so that every run starts from the same inputs; the rate is of the machine as it is loaded.
rm -rf build-bench-fuzz/fuzz-corpus
FUZZ_SECONDS=20 bash scripts/fuzz.sh build-bench-fuzz | grep '^Fuzzer executions per second'

#!/usr/bin/env bash
# Start-up of Skrivolant beside a bare Qt Widgets program, each as a whole process on a private virtual X server:
# wall time until the main window is mapped and the event loop idle, and peak memory once start-up has settled.
# The programs take turns, after one unmeasured warm-up run each, so that a busy moment on the machine hits both;
# medians are compared. Wall time suffers most from other work on the machine, so the processor time is compared
# too, the time spent waiting for a processor is shown, and where valgrind is installed the instructions of one
# start-up each are counted, which no load disturbs.
#
#   bench/startup.sh SKRIVOLANT BARE_QT STARTUP_PROBE [RUNS]
#
# STARTUP_LAUNCHER runs both programs through a launcher (STARTUP_LAUNCHER=wine for the Windows build; the Wine
# prefix is booted and its server kept running first, so that only the programs' own start is timed), and
# STARTUP_LABEL names the lines it prints (default: startup).
set -euo pipefail

if [ "${1:-}" != "--on-display" ]; then
    if [ $# -lt 3 ]; then
        echo "usage: $0 SKRIVOLANT BARE_QT STARTUP_PROBE [RUNS]" >&2
        exit 2
    fi
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --on-display \
        "$(realpath "$1")" "$(realpath "$2")" "$(realpath "$3")" "${4:-10}"
fi

skrivolant=$2
bare=$3
probe=$4
runs=$5
settle_ms=500
label=${STARTUP_LABEL:-startup}
read -ra launcher <<<"${STARTUP_LAUNCHER:-}"
target=1.2

# The programs must open real windows on the virtual server, whatever platform the caller's environment names.
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work
if [ "${launcher[0]:-}" = wine ]; then
    export WINEPREFIX="$work/wine" WINEDEBUG=-all
    mkdir -p "$WINEPREFIX"
    wineserver -p
    wineboot --init >/dev/null 2>&1
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fi

# One measured start: prints "mapped_ms=... idle_ms=... peak_kb=... cpu_ms=... wait_ms=...".
measure() {
    if ! "$probe" "$1" "$settle_ms" "${launcher[@]}" "${@:2}" 2>"$work/stderr"; then
        cat "$work/stderr" >&2
        echo "start-up benchmark failed for $2" >&2
        exit 1
    fi
}

field() {
    sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p" <<<"$2"
}

median() {
    printf '%s\n' "$@" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A idle mapped peak cpu wait
measure "Skrivolant" "$skrivolant" >/dev/null
measure "Bare Qt" "$bare" >/dev/null
for ((i = 0; i < runs; i++)); do
    for program in skrivolant bare; do
        if [ "$program" = skrivolant ]; then
            line=$(measure "Skrivolant" "$skrivolant")
        else
            line=$(measure "Bare Qt" "$bare")
        fi
        idle[$program]+="$(field idle_ms "$line") "
        mapped[$program]+="$(field mapped_ms "$line") "
        peak[$program]+="$(field peak_kb "$line") "
        cpu[$program]+="$(field cpu_ms "$line") "
        wait[$program]+="$(field wait_ms "$line") "
    done
done

declare -A m_idle m_mapped m_peak m_cpu m_wait
for program in skrivolant bare; do
    # shellcheck disable=SC2086 # the lists are space-separated numbers
    {
        m_idle[$program]=$(median ${idle[$program]})
        m_mapped[$program]=$(median ${mapped[$program]})
        m_peak[$program]=$(median ${peak[$program]})
        m_cpu[$program]=$(median ${cpu[$program]})
        m_wait[$program]=$(median ${wait[$program]})
    }
    printf '%s %-10s median of %d: idle after %s ms (window mapped after %s ms), peak memory %s KiB, CPU %s ms, waited for a processor %s ms\n' \
        "$label" "$program" "$runs" "${m_idle[$program]}" "${m_mapped[$program]}" "${m_peak[$program]}" \
        "${m_cpu[$program]}" "${m_wait[$program]}"
done

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3g", a / b }'
}
verdict() {
    awk -v r="$2" -v t="$target" -v l="$1" 'BEGIN {
        printf "%s: %s is %s, target at most %s\n", (r <= t) ? "target met" : "TARGET MISSED", l, r, t }'
}

time_ratio=$(ratio "${m_idle[skrivolant]}" "${m_idle[bare]}")
memory_ratio=$(ratio "${m_peak[skrivolant]}" "${m_peak[bare]}")
echo "ratio $label-time skrivolant/bare: $time_ratio"
echo "ratio $label-peak-memory skrivolant/bare: $memory_ratio"
echo "ratio $label-cpu skrivolant/bare: $(ratio "${m_cpu[skrivolant]}" "${m_cpu[bare]}")"

# Instructions from exec until the program is ended after start-up, counted by callgrind; only for programs that
# run without a launcher. Under valgrind a program runs tens of times slower, so it is given longer to settle: the
# first paint must be among what is counted.
instructions() {
    local settle_ms=5000
    measure "$1" valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$2" >/dev/null
    sed -n 's/^\(summary\|totals\): *\([0-9]*\).*/\2/p' "$work/callgrind.out" | head -n 1
}
if [ ${#launcher[@]} -eq 0 ] && command -v valgrind >/dev/null; then
    ir_skrivolant=$(instructions "Skrivolant" "$skrivolant")
    ir_bare=$(instructions "Bare Qt" "$bare")
    echo "$label instructions: skrivolant $ir_skrivolant, bare $ir_bare"
    echo "ratio $label-instructions skrivolant/bare: $(ratio "$ir_skrivolant" "$ir_bare")"
elif [ ${#launcher[@]} -eq 0 ]; then
    echo "$label instructions: not counted (valgrind is not installed)"
fi
verdict "$label-time" "$time_ratio"
verdict "$label-peak-memory" "$memory_ratio"

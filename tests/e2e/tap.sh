# The end-to-end scripts' report, one line a check as TAP writes it; sourced. The caller sets passed=0 failed=0.
ok() { echo "ok - $1"; passed=$((passed + 1)); }
not_ok() { # name detail-lines...
    echo "not ok - $1"
    shift
    local line
    for line in "$@"; do echo "#   $line"; done
    failed=$((failed + 1))
}

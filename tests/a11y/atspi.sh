#!/usr/bin/env bash
# The program as a screen reader meets it: a D-Bus session of its own, Debian's AT-SPI bus and registry in it, and
# the program's accessibility tree read over that bus (tests/a11y/atspi_tree.py). Run under xvfb-run.
set -euo pipefail
program=$1
here=$(dirname "${BASH_SOURCE[0]}")
for tool in dbus-run-session xdotool python3; do
    command -v "$tool" >/dev/null || { echo "atspi.sh: $tool missing (scripts/setup.sh linux)" >&2; exit 1; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "atspi.sh: $launcher missing (at-spi2-core)" >&2; exit 1; }

exec dbus-run-session -- bash -c '
    set -euo pipefail
    # The accessibility bus and its registry, which the launcher starts; ended with the session.
    "$0" --launch-immediately &
    launcher=$!
    trap "kill $launcher 2>/dev/null || true" EXIT
    /usr/bin/python3 "$1" "$2"
' "$launcher" "$here/atspi_tree.py" "$program"

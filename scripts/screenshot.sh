#!/usr/bin/env bash
# Makes the README's screenshot, docs/skrivolant.png, from the real program: it builds the dev preset's program (or
# takes the one given), starts it on a virtual X server, types a banner, colours and styles some of it, generates
# its code and photographs the main window alone.
#
# Usage: screenshot.sh [PATH/TO/skrivolant [OUTPUT.png]]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$repo_root"

program=${1:-}
output=$(realpath -m "${2:-docs/skrivolant.png}")
if [ -z "$program" ]; then
    bash scripts/setup.sh run
    cmake --preset dev >/dev/null
    cmake --build --preset dev --target skrivolant
    program=build-dev/skrivolant
fi
program=$(realpath "$program")

# The rest runs on a server of its own, so that no window of the player's desktop covers the picture.
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$program" "$output" <<'SCRIPT'
set -euo pipefail
program=$1
output=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/skrivolant-shot.XXXXXX")
"$program" >"$work/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Skrivolant$' | head -n 1)
[ -n "$wid" ] || { echo "screenshot.sh: the window never showed" >&2; cat "$work/program.log" >&2; exit 1; }

# Waits for what the program shows, up to half a minute.
within() { # command...
    local until=$((SECONDS + 30))
    until "$@"; do
        [ "$SECONDS" -lt "$until" ] || { echo "screenshot.sh: never came about: $*" >&2; exit 1; }
        sleep 0.2
    done
}

# The fixed client area lies at the bottom of the window, under the menu bar (see tests/e2e/e2e.sh).
client_width=536 client_height=598
sized() { eval "$(xdotool getwindowgeometry --shell "$wid")" && [ "$HEIGHT" -gt "$client_height" ]; }
within sized
origin_x=$((X + (WIDTH - client_width) / 2))
origin_y=$((Y + HEIGHT - (WIDTH - client_width) / 2 - client_height))
at() { xdotool mousemove $((origin_x + $1)) $((origin_y + $2)) "${@:3}"; } # client-x client-y [then...]
key() { xdotool key --clearmodifiers "$@"; }
repeat() { local n=$1; shift; for _ in $(seq "$n"); do key "$@"; done; }

# "Hallo" red and bold, "Meridian" in the colour run red, green, blue, the "!" blue and italic.
at 240 292 click 1 # the preview
xdotool type --delay 20 'Hallo Meridian!'
key Home
repeat 5 shift+Right
key ctrl+2 ctrl+b Home
repeat 6 Right
repeat 8 shift+Right
key ctrl+5 End shift+Left ctrl+4 ctrl+i End

# Copy the generated code, and wait until the program has put it on the clipboard: then every key before is done.
xclip -selection clipboard -i <<<"before"
at 240 332 click 1 # "Generiere Bannercode"
key ctrl+shift+c
copied() { xclip -o -selection clipboard 2>/dev/null | grep -q '^~r~BHallo'; }
within copied
echo "code: $(xclip -o -selection clipboard)"

# The pointer on the palette's "A", so the line under the button names it; the copy note gone again.
at 489 491
lit() { # client-x client-y width height: whether anything is drawn there on the black ground
    import -window root "$work/root.png"
    [ "$(convert "$work/root.png" -crop "$3x$4+$((origin_x + $1))+$((origin_y + $2))" +repage \
        -format '%[fx:int(255*maxima)]' info:)" -gt 0 ]
}
unlit() { ! lit "$@"; }
within lit 16 347 505 12 # the name line under the button
within unlit 376 218 97 17 # the copy note
mkdir -p "$(dirname "$output")"
import -window "$wid" "$work/window.png"
convert "$work/window.png" -strip -colors 256 "PNG8:$output"
echo "screenshot: $output ($(stat -c %s "$output") bytes)"
SCRIPT

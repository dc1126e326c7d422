#!/usr/bin/env bash
# Builds Skrivolant and starts it. Without a display it runs on a virtual X server and leaves a screenshot.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$repo_root"

bash scripts/setup.sh run
cmake --preset dev >/dev/null
cmake --build --preset dev --target skrivolant

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec ./build-dev/skrivolant
fi

echo "No display found: starting Skrivolant on a virtual X server (Xvfb); its screenshot goes to build-dev/skrivolant.png."
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    ./build-dev/skrivolant &
    pid=$!
    if wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^Skrivolant$" | head -n 1) && [ -n "$wid" ]; then
        sleep 1
        import -window "$wid" build-dev/skrivolant.png
        echo "Skrivolant is running (screenshot: build-dev/skrivolant.png). Stop it with Ctrl+C."
    fi
    wait "$pid"
'

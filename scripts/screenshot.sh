#!/usr/bin/env bash
# Starts the program on a private Xvfb display and saves a picture of its window.
# Usage: scripts/screenshot.sh OUT.png [SCALE] [TEXT-TO-TYPE]
#   SCALE is passed to Qt as QT_SCALE_FACTOR (1 when left out); TEXT, when given, is typed into
#   the input box and encrypted, and the third step is picked, before the picture is taken.
set -euo pipefail
out=$(realpath -m "$1")
scale=${2:-1}
text=${3:-}
root=$(cd "$(dirname "$0")/.." && pwd)
program=${BIFID:-$root/build/default/app/bifid}

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
xvfb=$!
trap 'kill $program_pid $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

QT_SCALE_FACTOR=$scale "$program" &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --name 'Информатика - криптиране' | head -n 1)
sleep 0.5
if [[ -n $text ]]; then
    xdotool mousemove --window "$window" $((scale * 300 / 1)) 45 click 1 2>/dev/null || true
    xdotool type --window "$window" --delay 20 "$text"
    xdotool key --window "$window" Return
    sleep 0.3
fi
import -window "$window" "$out"
echo "saved $out"

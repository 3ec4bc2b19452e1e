#!/usr/bin/env bash
# Starts the program on a private Xvfb display and saves a picture of its window.
# Usage: scripts/screenshot.sh OUT.png [SCALE] [TEXT-TO-TYPE]
#   SCALE is passed to Qt as QT_SCALE_FACTOR (1 when left out); TEXT, when given, is typed into
#   the input box and encrypted, and the third step is picked, before the picture is taken.
#   Remake the README picture with: scripts/screenshot.sh docs/screenshot.png 1 "Rodina, 21!"
set -euo pipefail
out=$(realpath -m "$1")
scale=${2:-1}
text=${3:-}
root=$(cd "$(dirname "$0")/.." && pwd)
program=${BIFID:-$root/build/default/app/bifid}

[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/with-xvfb.sh" "$0" "$@"
trap 'kill ${program_pid:-} 2>/dev/null || true' EXIT

QT_SCALE_FACTOR=$scale "$program" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Информатика - криптиране' | head -n 1)
sleep 0.5
at() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'; }
if [[ -n $text ]]; then
    xdotool mousemove --window "$window" "$(at 300)" "$(at 45)" click 1
    xdotool type --window "$window" --delay 20 "$text"
    xdotool key --window "$window" Return
    sleep 0.2
    xdotool mousemove --window "$window" "$(at 256)" "$(at 173)" click 1
    sleep 0.3
fi
import -window "$window" "$out"
echo "saved $out"

#!/usr/bin/env bash
# Instructions the program runs for one press of "Криптирай" with 40 letters typed, counted by
# callgrind on a private Xvfb display, in the real window with its repaint: the first press and
# each later one (the press, the release and all it paints). Counts are the same from run to run
# whatever else the machine is doing, which the times are not.
# Usage: bench/press-instructions.sh BUILD-DIR [PRESSES] [PROGRAM]   (PRESSES defaults to 5)
set -euo pipefail
[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/../scripts/with-xvfb.sh" "$0" "$@"
build=$(realpath "$1")
presses=${2:-5}
program=$(realpath "${3:-$build/app/bifid}")
work=$(mktemp -d)
trap 'kill ${app:-} 2>/dev/null || true; rm -rf "$work"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$work/out" --dump-instr=no "$program" 2>"$work/log" &
app=$!
window=$(timeout 120 xdotool search --sync --onlyvisible --name 'Информатика - криптиране' | head -n 1)
sleep 3
settle() { sleep 2; callgrind_control --dump="$1" "$app" >/dev/null; }
xdotool mousemove --window "$window" 300 45 click 1
xdotool type --window "$window" --delay 50 thequickbrownfoxjumpsoverthelazydogtwice
xdotool mousemove --window "$window" 452 136
settle typed
for ((press = 1; press <= presses; press++)); do
    xdotool click 1
    settle "press $press"
done
kill $app
wait $app 2>/dev/null || true
# Each dump holds what ran since the one before; its "summary:" line is the total.
for ((press = 1; press <= presses; press++)); do
    file=$(grep -l "^desc: Trigger: dump press $press\$" "$work"/out.* || true)
    [[ -n $file ]] || { echo "no count for press $press" >&2; cat "$work/log" >&2; exit 1; }
    echo "press $press: $(awk '/^summary:/ { print $2 }' "$file") instructions"
done

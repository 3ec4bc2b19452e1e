#!/usr/bin/env bash
# Drives the real program in a real X window on a private Xvfb display, from outside the process:
# the window's size, each control's colour where it belongs, encryption read back through the
# clipboard, a picked step highlighted in all four lists, clearing to a new square, the input limit.
# Usage: realwindow.sh PATH-TO-BIFID [SCALE]   (on a private Xvfb display of its own)
set -euo pipefail
program=$1
scale=${2:-1}
[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/../scripts/with-xvfb.sh" "$0" "$@"
work=$(mktemp -d)
trap 'kill ${app:-} 2>/dev/null || true; rm -rf "$work"' EXIT
failures=0
passes=0

QT_SCALE_FACTOR=$scale "$program" &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Информатика - криптиране' | head -n 1)
sleep 0.3

check() { # check WHAT EXPECTED ACTUAL
    if [[ $2 == "$3" ]]; then
        echo "PASS   : $1"
        passes=$((passes + 1))
    else
        echo "FAIL!  : $1: expected '$2', got '$3'"
        failures=$((failures + 1))
    fi
}
scaled() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'; }
click() { xdotool mousemove --window "$window" "$(scaled "$1")" "$(scaled "$2")" click 1; sleep 0.15; }
keys() { xdotool key --window "$window" "$@"; sleep 0.15; }
type_text() { xdotool type --window "$window" --delay 5 "$1"; sleep 0.15; }
shot() { import -window "$window" "$work/shot.png"; }
pixel() { convert "$work/shot.png" -format "%[hex:p{$(scaled "$1"),$(scaled "$2")}]" info:; }
copied_from() { # the text of the box at (x, y), through select-all and copy; "(nothing)" when empty
    printf '(nothing)' | xclip -selection clipboard -i >/dev/null 2>&1
    click "$1" "$2"
    keys ctrl+a ctrl+c
    timeout 5 xclip -selection clipboard -o
}
highlighted_rows() { # the y positions inside list LEFT that show something other than the base colour
    convert "$work/shot.png" -crop "1x$(scaled 133)+$(scaled $(($1 + 40)))+$(scaled 130)" txt:- |
        awk -F'[,:]' 'NR > 1 && $0 !~ /#FFFFFF/ { print $2 }' | tr '\n' ' '
}

read -r width height < <(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
check "window size" "$(scaled 504)x$(scaled 424)" "${width}x${height}"

shot
check "window background" C0C0FF "$(pixel 4 276)"
check "title line" FFC080 "$(pixel 91 3)"
check "input caption" FFC080 "$(pixel 11 35)"
check "output caption" FF00FF "$(pixel 11 67)"
check "column number" 8080FF "$(pixel 43 123)"
check "row number" 8080FF "$(pixel 19 147)"
check "square cell" FF8000 "$(pixel 43 147)"
check "letter header" 8080FF "$(pixel 179 107)"
check "cipher header" FF00FF "$(pixel 347 107)"
check "encrypt button" 00FF00 "$(pixel 413 125)"
check "clear button" FF0000 "$(pixel 413 237)"
for left in 176 232 288 344; do
    check "step list at $left starts empty" "" "$(highlighted_rows $left)"
done

click 300 45
type_text "$(printf 'a%.0s' $(seq 50))"
check "input box stops at 40 characters" 40 "$(copied_from 300 45 | wc -c)"

keys ctrl+a BackSpace
type_text "r"
keys Return
check "one letter encrypts to itself" R "$(copied_from 300 77)"

click 300 45
keys ctrl+a BackSpace
type_text "Join us, 2 nights!"
keys Return
check "input normalised" IOINUSNIGHTS "$(copied_from 300 45)"
first=$(copied_from 300 77)
check "ciphertext as long as the text, J-free capitals" 12 "$(printf '%s' "$first" | tr -cd 'A-IK-Z' | wc -c)"
click 440 136
check "encrypting again gives the same" "$first" "$(copied_from 300 77)"

click 256 $((128 + 45))
shot
rows=$(highlighted_rows 232)
check "a step is highlighted" yes "$([[ -n $rows ]] && echo yes || echo no)"
for left in 176 288 344; do
    check "list at $left highlights the same step" "$rows" "$(highlighted_rows $left)"
done

convert "$work/shot.png" -crop "$(scaled 120)x$(scaled 120)+$(scaled 40)+$(scaled 144)" "$work/square-before.png"
click 450 248
shot
convert "$work/shot.png" -crop "$(scaled 120)x$(scaled 120)+$(scaled 40)+$(scaled 144)" "$work/square-after.png"
difference=$(compare -metric AE "$work/square-before.png" "$work/square-after.png" null: 2>&1 || true)
check "clearing brings a new square" yes "$([[ ${difference%% *} -gt 0 ]] && echo yes || echo no)"
check "clearing empties the input" "(nothing)" "$(copied_from 300 45)"
check "clearing empties the output" "(nothing)" "$(copied_from 300 77)"
shot
for left in 176 232 288 344; do
    check "list at $left is empty again" "" "$(highlighted_rows $left)"
done

kill $app
wait $app 2>/dev/null || true
app=
echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]

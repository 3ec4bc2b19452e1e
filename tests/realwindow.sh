#!/usr/bin/env bash
# Drives the real program in a real X window on a private Xvfb display, from outside the process:
# the window's size, each control's colour where it belongs, encryption read back through the
# clipboard, a picked step highlighted in all four lists and its contrasts, a tooltip's, clearing to
# a new square, the input limit.
# Usage: realwindow.sh PATH-TO-BIFID SCALE CONTRAST-TOOL   (on a private Xvfb display of its own)
set -euo pipefail
program=$1
scale=$2
contrast=$3
[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/../scripts/with-xvfb.sh" "$0" "$@"
work=$(mktemp -d)
trap 'kill ${app:-} 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"
source "$(dirname "$0")/support/contrast.sh"

QT_SCALE_FACTOR=$scale "$program" &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Информатика - криптиране' | head -n 1)
sleep 0.3

scaled() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'; }
click() { xdotool mousemove --window "$window" "$(scaled "$1")" "$(scaled "$2")" click 1; sleep 0.1; }
keys() { xdotool key --window "$window" "$@"; sleep 0.1; }
type_text() { xdotool type --window "$window" --delay 5 "$1"; sleep 0.1; }
shot() { import -window "$window" "$work/shot.png"; }
pixel() { shot && convert "$work/shot.png" -format "%[hex:p{$(scaled "$1"),$(scaled "$2")}]" info:; }
copied_from() { # the text of the box at (x, y), through select-all and copy; "(nothing)" when empty
    printf '(nothing)' | xclip -selection clipboard -i >/dev/null 2>&1
    click "$1" "$2"
    keys ctrl+a ctrl+c
    timeout 5 xclip -selection clipboard -o
}
characters_copied_from() { copied_from "$1" "$2" | wc -c; }
letters_copied_from() { copied_from "$1" "$2" | tr -cd 'A-IK-Z' | wc -c; }
highlighted_rows() { # the y positions inside list LEFT of the last shot that are not the base colour
    convert "$work/shot.png" -crop "1x$(scaled 133)+$(scaled $(($1 + 40)))+$(scaled 130)" txt:- |
        awk -F'[,:]' 'NR > 1 && $0 !~ /#FFFFFF/ { print $2 }' | tr '\n' ' '
}
lists_show() { # "none" when no list highlights a row, "same" when all four highlight the same rows
    shot
    local first
    first=$(highlighted_rows 176)
    for left in 232 288 344; do
        [[ $(highlighted_rows $left) == "$first" ]] || { echo "different"; return; }
    done
    [[ -z $first ]] && echo none || echo same
}
square_changed() {
    shot
    convert "$work/shot.png" -crop "$(scaled 120)x$(scaled 120)+$(scaled 40)+$(scaled 144)" "$work/square-now.png"
    local difference
    difference=$(compare -metric AE "$work/square-before.png" "$work/square-now.png" null: 2>&1 || true)
    [[ ${difference%% *} -gt 0 ]] && echo yes || echo no
}

read -r width height < <(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
check "window size" "$(scaled 504)x$(scaled 424)" "${width}x${height}"

expect "window background" C0C0FF pixel 4 276
expect "title line" FFC080 pixel 91 3
expect "input caption" FFC080 pixel 11 35
expect "output caption" FF00FF pixel 11 67
expect "column number" 8080FF pixel 43 123
expect "row number" 8080FF pixel 19 147
expect "square cell" FF8000 pixel 43 147
expect "letter header" 8080FF pixel 179 107
expect "cipher header" FF00FF pixel 347 107
expect "encrypt button" 00FF00 pixel 413 125
expect "clear button" FF0000 pixel 413 237
expect "step lists start empty" none lists_show

click 300 45
type_text "$(printf 'a%.0s' $(seq 50))"
expect "input box stops at 40 characters" 40 characters_copied_from 300 45

keys ctrl+a BackSpace
type_text "r"
keys Return
expect "one letter encrypts to itself" R copied_from 300 77

click 300 45
keys ctrl+a BackSpace
type_text "Join us, 2 nights!"
keys Return
expect "input normalised" IOINUSNIGHTS copied_from 300 45
expect "ciphertext as long as the text, J-free capitals" 12 letters_copied_from 300 77
first=$(copied_from 300 77)
click 440 136
expect "encrypting again gives the same" "$first" copied_from 300 77

click 256 $((128 + 45))
expect "a picked step is highlighted in all four lists" same lists_show
# The third row is picked; the pointer rests on the fifth of the pairs, long enough for its tooltip.
before=$(visible_windows)
xdotool mousemove --window "$window" "$(scaled 312)" "$(scaled $((129 + 18 * 4 + 9)))"
sleep 0.2
shot
check_picked_step "$work/shot.png" 2 0 4
if new_window_shot "$before" "$work/tooltip.png"; then
    check_tooltip "$work/tooltip.png"
else
    check "a tooltip shows" yes no
fi
xdotool mousemove --window "$window" "$(scaled 4)" "$(scaled 276)" # the tooltip goes
sleep 0.3

shot
convert "$work/shot.png" -crop "$(scaled 120)x$(scaled 120)+$(scaled 40)+$(scaled 144)" "$work/square-before.png"
click 450 248
expect "clearing brings a new square" yes square_changed
expect "clearing empties the input" "(nothing)" copied_from 300 45
expect "clearing empties the output" "(nothing)" copied_from 300 77
expect "clearing empties the lists" none lists_show

kill $app
wait $app 2>/dev/null || true
app=
checks_done

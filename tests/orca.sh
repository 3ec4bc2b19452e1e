#!/usr/bin/env bash
# A blind learner's lesson, heard through Orca itself: the program on a private Xvfb display, a
# private D-Bus session and accessibility bus, a window manager, and Orca with a debug file and a
# home of its own. Keys go in as a learner presses them: each waits until Orca has said what that
# key must bring and has then fallen quiet, however long a loaded machine takes, so that what is
# heard is put with the key that brought it. Once Orca has ended, each of its "SPEECH OUTPUT"
# lines is put with the last key pressed before it, and what must be heard after each key is
# checked: every Tab stop by the words beside it on screen, a box with its whole text, once, every
# step row by its letter, code, pair and cipher letter, the picked step on entering a list, the
# result of "Криптирай" and "Чисти" after one press and after quick ones, the full box told, a cell
# of the square with its row and column, and the explanation line by line in flat review; where
# the explanation's lines are is also asked of AT-SPI itself, as flat review asks it. Orca's exact
# phrasing is not checked.
# Usage: orca.sh PATH-TO-BIFID
set -euo pipefail
program=$(realpath "$1")
[[ -x $program ]] || { echo "FAIL!  : no program at $1"; exit 1; }
# Orca's --replace ends every other Orca of this user, a real screen reader too: leave it be.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP   : an Orca of this user is running, and this test would end it"
    exit 77
fi
[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/../scripts/with-xvfb.sh" "$0" "$@"
[[ -n ${BIFID_DBUS:-} ]] || exec env BIFID_DBUS=1 dbus-run-session -- "$0" "$@"

work=$(mktemp -d)
pids=()
stop_all() { # Orca may sleep through a plain kill: what is left after a moment is killed outright
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    sleep 0.5
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
# BIFID_ORCA_KEEP=1 keeps Orca's debug file and the rest, to see what it was sent.
if [[ -n ${BIFID_ORCA_KEEP:-} ]]; then
    trap 'stop_all; echo "kept in $work"' EXIT
else
    trap 'stop_all; rm -rf "$work"' EXIT
fi
export TZ=UTC # Orca stamps its lines with the local time of day; so do the key presses below
wait_limit=${BIFID_ORCA_WAIT:-30} # seconds a key may take to be heard, however loaded the machine

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
mkdir "$work/home"
# Orca writes its debug file a block at a time, and a terminal a line at a time: on a terminal of
# its own its lines can be followed as they come.
HOME=$work/home script -qfec "exec orca --replace --debug-file=/dev/tty" "$work/orca.log" \
    </dev/null >/dev/null 2>"$work/orca.out" &
terminal=$!
pids+=("$terminal")
orca=""
for _ in $(seq 100); do
    orca=$(pgrep -P "$terminal" -x orca || true)
    [[ -n $orca ]] && break
    sleep 0.1
done
[[ -n $orca ]] || { echo "FAIL!  : Orca did not start"; cat "$work/orca.out"; exit 1; }
pids+=("$orca")

now() { date +%H:%M:%S.%6N; }
# HH:MM:SS.FRACTION as seconds into the day
seconds() {
    awk '{ split(substr($0, 1, 15), t, ":"); printf "%.6f\t%s\n", t[1] * 3600 + t[2] * 60 + t[3], substr($0, 17) }'
}
# Each spoken line so far, as "SECONDS<TAB>TEXT".
spoken_lines() {
    tr -d '\r' <"$work/orca.log" | grep -a "SPEECH OUTPUT: '" |
        sed -E "s/^([0-9:.]{15}) - SPEECH OUTPUT: '(.*)' ?[[{].*$/\1 \2/" | seconds
}
said_since() { # said_since SECONDS: everything spoken from then on, on one line
    spoken_lines | awk -F'\t' -v t="$1" '$1 >= t { printf "%s | ", $2 }'
}
quiet() { # until Orca's debug file has not grown for a second, or the time is up
    local size before=-1 deadline=$1
    while ((SECONDS < deadline)); do
        size=$(stat -c %s "$work/orca.log")
        [[ $size == "$before" ]] && return
        before=$size
        sleep 1
    done
}
settle() { # settle SECONDS REGEX: until what was said since then matches, and Orca is quiet
    local deadline=$((SECONDS + wait_limit))
    until said_since "$1" | grep -Eq -- "$2"; do
        if ((SECONDS >= deadline)); then
            echo "NOTE   : waited ${wait_limit} s for /$2/ in vain" >&2
            break
        fi
        sleep 0.2
    done
    quiet "$deadline"
}
mark() { # mark NAME: NAME heads what is heard from now until the next mark; prints the moment
    local at
    at=$(now)
    echo "$at $1" >>"$work/presses"
    echo "$at" | seconds | cut -f1
}

# Orca listens for events: Orca 43 says so at the end of its start, Orca 48 as its event loop starts.
until grep -Eaq "Startup complete|Starting Atspi main event loop" "$work/orca.log" 2>/dev/null; do
    ((SECONDS < wait_limit)) || { echo "FAIL!  : Orca did not get ready"; exit 1; }
    sleep 0.2
done
at=$(mark start)
# No desktop here asks Qt to turn its accessibility bridge on.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/program.log" 2>&1 &
app=$!
pids+=("$app")
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Информатика - криптиране' | head -n 1)
xdotool windowactivate --sync "$window"
settle "$at" "Обяснение"

press() { # press NAME WAIT-FOR KEYS...: the keys, 0.1 s apart, then until WAIT-FOR is heard
    local name=$1 expect=$2 at
    shift 2
    at=$(mark "$name")
    xdotool key --delay 100 "$@"
    settle "$at" "$expect"
}
typed() { # typed NAME TEXT WAIT-FOR
    local at
    at=$(mark "$1")
    xdotool type --delay 60 "$2"
    settle "$at" "$3"
}

step_heard="стъпка [0-9]+ от"
# The ciphertext and the square are spelt, a letter at a time: N letters of the cipher's alphabet.
spelt() { echo "[A-IK-Z]( [A-IK-Z]){$(($1 - 1))}"; }
press "Tab to the input box" "текст за криптиране" Tab
typed "typed Rodina" "Rodina" "(^|\| )a "
press "Return" "криптиран текст: [A-IK-Z] " Return
press "Tab to the encrypt button" "Криптирай" Tab
press "Space on the encrypt button" "криптиран текст: [A-IK-Z] " space
press "Tab to the clear button" "Чисти" Tab
press "Tab to the text's letters" "Буква на текста" Tab
press "Down in the text's letters" "$step_heard" Down
press "Down again in the text's letters" "$step_heard" Down
press "Tab to the codes" "Номер.*$step_heard" Tab
press "Down in the codes" "$step_heard" Down
press "Tab to the output box" "криптиран текст.*$(spelt 6)" Tab
press "Tab to the pairs" "Шифър.*$step_heard" Tab
press "Down in the pairs" "$step_heard" Down
press "Tab to the cipher letters" "Буква на шифъра.*$step_heard" Tab
press "Down in the cipher letters" "$step_heard" Down
press "Tab to the explanation" "Обяснение" Tab
# Where its letters are, asked as flat review asks, at the top and once it is scrolled to the end.
"$(dirname "$0")/textextents.py" "the explanation's lines, at the top" >"$work/extents" 2>&1 || true
# Orca's flat review, line by line on the keypad (KP_8 this line, KP_9 the next).
press "Flat review: this line" "Квадратът" KP_Up
press "Flat review: the next line" "семантиката" KP_Page_Up
press "Flat review: the line after" "последователността" KP_Page_Up
# The caret, line by line too.
press "Down in the explanation" "семантиката" Down
press "Ctrl+End in the explanation" "control" ctrl+End
"$(dirname "$0")/textextents.py" "the explanation's lines, at the end" >>"$work/extents" 2>&1 || true
press "Tab back to the input box, now full" "текст за криптиране" Tab
# Typing replaces the selected text; ten letters four times fill the box, the last two are refused.
typed "typed past the limit" "abcdefghikabcdefghikabcdefghikabcdefghiklm" "40 знака"
press "Two Returns 0.1 s apart" "криптиран текст: $(spelt 40)" Return Return
press "Tab to the encrypt button again" "Криптирай" Tab
press "Shift+Tab back to the input box" "текст за криптиране" shift+Tab
press "Tab to the encrypt button once more" "Криптирай" Tab
press "Tab to the clear button again" "Чисти" Tab
press "Space on the clear button" "празни.*ред 5" space
press "Ten quick Spaces on the clear button" "празни.*ред 5" \
    space space space space space space space space space space
# The square in flat review: the button's line is the square's last row; the item before the
# button is the last cell, and Orca+KP_5 tells that cell where it stands.
press "Flat review: the clear button's line" "Чисти" KP_Up
press "Flat review: the item before" "(^|\| )[A-IK-Z]\.? \|" KP_Left
press "Flat review: the cell, where it stands" "колона" KP_Insert+KP_Begin
# The square told with the explanation, as at start, is the one now shown.
press "Shift+Tab back to the explanation" "Polybius квадрат: ред 1" shift+Tab shift+Tab shift+Tab
mark end >/dev/null

# Orca writes its debug file in blocks: read it only once Orca has ended. It takes a signal only
# when an event wakes it, so a key is pressed until it has gone.
kill "$orca"
for _ in $(seq 20); do
    kill -0 "$orca" 2>/dev/null || break
    xdotool key shift
    sleep 0.5
done
if kill -0 "$orca" 2>/dev/null; then
    echo "FAIL!  : Orca did not end; what it wrote so far is read all the same"
    kill -9 "$orca"
fi
wait "$orca" 2>/dev/null || true
kill "$app"
wait "$app" 2>/dev/null || true

# Each spoken line, as "SECONDS<TAB>TEXT", then each press as "SECONDS<TAB>NAME".
spoken_lines >"$work/spoken"
seconds <"$work/presses" >"$work/pressed"
# heard NAME: everything spoken from press NAME up to the next press, on one line.
heard() {
    awk -F'\t' -v name="$1" '
        FNR == NR { at[FNR] = $1; names[FNR] = $2; n = FNR; next }
        { for (i = 1; i < n; ++i) if (names[i] == name && $1 >= at[i] && $1 < at[i + 1]) printf "%s | ", $2 }
    ' "$work/pressed" "$work/spoken"
}

failures=0
passes=0
hears() { # hears NAME REGEX: what was spoken after press NAME matches the (extended) REGEX
    local said
    said=$(heard "$1")
    if grep -Eq -- "$2" <<<"$said"; then
        echo "PASS   : $1: heard '$said'"
        passes=$((passes + 1))
    else
        echo "FAIL!  : $1: expected /$2/, heard '$said'"
        failures=$((failures + 1))
    fi
}

not_hears() { # not_hears NAME REGEX: what was spoken after press NAME does not match
    local said
    said=$(heard "$1")
    if grep -Eq -- "$2" <<<"$said"; then
        echo "FAIL!  : $1: heard /$2/, which is not to be heard here: '$said'"
        failures=$((failures + 1))
    else
        echo "PASS   : $1: not /$2/: '$said'"
        passes=$((passes + 1))
    fi
}

if [[ ! -s $work/spoken ]]; then
    echo "FAIL!  : Orca spoke nothing; its output:"
    cat "$work/orca.out" "$work/program.log"
    exit 1
fi

hears "start" "Информатика - криптиране"
hears "start" "Обяснение"
# The square, before any press, row by row and spelt, with the explanation where the focus is.
row="[A-IK-Z]( [A-IK-Z]){4}"
square="Polybius квадрат: ред 1: $row; ред 2: $row; ред 3: $row; ред 4: $row; ред 5: $row"
hears "start" "$square"
hears "Tab to the input box" "текст за криптиране"
hears "Return" "криптиран текст: $(spelt 6)"
hears "Tab to the encrypt button" "Криптирай"
hears "Space on the encrypt button" "криптиран текст: $(spelt 6)"
hears "Tab to the clear button" "Чисти"
hears "Tab to the text's letters" "Буква на текста"
step() { # step N LETTER FIRST-DIGIT: the whole of step N, its letter and its pair's two digits
    echo "стъпка $1 от 6: буква $2, ред [1-5], колона [1-5], код [1-5][1-5], двойка [1-5][1-5] от цифри $3 и $(($3 + 1)), буква на шифъра [A-IK-Z]"
}
hears "Down in the text's letters" "(^|\| )R\.? \| $(step 1 R 1)"
hears "Down again in the text's letters" "(^|\| )O\.? \| $(step 2 O 3)"
hears "Tab to the codes" "Номер"
# Entering a list with a step picked, the step itself: its row and its description.
hears "Tab to the codes" "(^|\| )[1-5][1-5]\.? \| $(step 2 O 3)"
hears "Down in the codes" "(^|\| )[1-5][1-5]\.? \| $(step 3 D 5)"
hears "Tab to the output box" "криптиран текст"
hears "Tab to the output box" "(^|\| )$(spelt 6)\.? \|"
# Entered by Tab, nothing is selected, and so nothing is taken away on leaving.
not_hears "Tab to the output box" "(^|\| )selected|избран"
not_hears "Tab to the pairs" "unselected|не е избран"
hears "Tab to the pairs" "Шифър"
hears "Tab to the pairs" "(^|\| )[1-5][1-5]\.? \| $(step 3 D 5)"
hears "Down in the pairs" "(^|\| )[1-5][1-5]\.? \| $(step 4 I 7)"
hears "Tab to the cipher letters" "Буква на шифъра"
hears "Tab to the cipher letters" "(^|\| )[A-IK-Z]\.? \| $(step 4 I 7)"
hears "Down in the cipher letters" "(^|\| )[A-IK-Z]\.? \| $(step 5 N 9)"
hears "Tab to the explanation" "Обяснение"
# Flat review reads the lines in view one at a time and in order, not paragraphs run together.
hears "Flat review: this line" "Квадратът на Полибий"
not_hears "Flat review: this line" "семантиката|Латинската"
hears "Flat review: the next line" "семантиката на буквите"
not_hears "Flat review: the next line" "Квадратът|Латинската"
hears "Flat review: the line after" "последователността им"
not_hears "Flat review: the line after" "семантиката|Латинската"
hears "Down in the explanation" "кодиране семантиката на буквите"
not_hears "Down in the explanation" "Квадратът|Латинската"
# A box is heard with its whole text, once: not a letter short, not first alone and then again.
hears_times() { # hears_times NAME REGEX N: what was spoken after press NAME matches REGEX N times
    local said count
    said=$(heard "$1")
    count=$(grep -Eo -- "$2" <<<"$said" | wc -l || true)
    if [[ $count -eq $3 ]]; then
        echo "PASS   : $1: /$2/ heard $3 times: '$said'"
        passes=$((passes + 1))
    else
        echo "FAIL!  : $1: /$2/ heard $count times, not $3: '$said'"
        failures=$((failures + 1))
    fi
}
hears "Tab back to the input box, now full" "текст за криптиране.*RODINA"
hears_times "Tab back to the input box, now full" "RODIN" 1
full="(ABCDEFGHIK){4}"
hears "Shift+Tab back to the input box" "текст за криптиране.*$full"
hears_times "Shift+Tab back to the input box" "ABCDEFGHIK[A-Z]*" 1
hears_times "Shift+Tab back to the input box" "$full" 1
# The box full: told once for the two letters refused.
hears_times "typed past the limit" "40 знака" 1
# Quick presses are answered once, with what the window holds after the last.
empty="(^|\| )(notification|известяване)\.? (\||$)"
hears_times "Two Returns 0.1 s apart" "криптиран текст: $(spelt 40)" 1
not_hears "Two Returns 0.1 s apart" "$empty"
hears "Space on the clear button" "празни.*квадрат: ред 1: $row; ред 2: $row; ред 3: $row; ред 4: $row; ред 5: $row"
hears_times "Ten quick Spaces on the clear button" "нов квадрат" 1
hears "Ten quick Spaces on the clear button" "нов квадрат: ред 1: $row; ред 2: $row; ред 3: $row; ред 4: $row; ред 5: $row"
not_hears "Ten quick Spaces on the clear button" "$empty"
# The square's last row in flat review, headed by its number, with nothing from the scrolled
# explanation beside it, and the same as the last message's.
hears "Flat review: the clear button's line" "(^|\| )ред 5 $row Чисти"
last=$(heard "Ten quick Spaces on the clear button" | grep -Eo "ред 5: $row" | tail -n 1 | cut -d' ' -f3- || true)
shown=$(heard "Flat review: the clear button's line" | grep -Eo "ред 5 $row" | head -n 1 | cut -d' ' -f3- || true)
if [[ -n $last && $last == "$shown" ]]; then
    echo "PASS   : the last message's row 5, $last, is the square's as shown"
    passes=$((passes + 1))
else
    echo "FAIL!  : the last message's row 5, '$last', is not the square's as shown, '$shown'"
    failures=$((failures + 1))
fi
# A cell with its row and column: the last cell of row 5, its letter the row's last.
cell=${shown: -1}
hears "Flat review: the item before" "(^|\| )${cell:-?}\.? \|"
hears "Flat review: the cell, where it stands" "ред 5"
hears "Flat review: the cell, where it stands" "колона 5"
hears "Flat review: the cell, where it stands" "(^|[ |])${cell:-?}([ .|]|$)"
# The square heard with the explanation is the one shown, the last message's.
again=$(heard "Shift+Tab back to the explanation" | grep -Eo "ред 5: $row" | tail -n 1 | cut -d' ' -f3- || true)
if [[ -n $again && $again == "$last" ]]; then
    echo "PASS   : the square's row 5 heard with the explanation, $again, is the one shown"
    passes=$((passes + 1))
else
    echo "FAIL!  : the square's row 5 heard with the explanation, '$again', is not the one shown, '$last'"
    failures=$((failures + 1))
fi
# The message goes with the press, not with the control: back on a button, it is not heard again.
not_hears "Tab to the encrypt button again" "криптиран текст: [A-IK-Z]"
while read -r line; do
    echo "$line"
    case $line in
    PASS*) passes=$((passes + 1)) ;;
    *) failures=$((failures + 1)) ;;
    esac
done <"$work/extents"
if [[ $(grep -c '^PASS' "$work/extents") -ne 2 ]]; then
    echo "FAIL!  : the explanation's lines were not both looked at"
    failures=$((failures + 1))
fi

# The output box is read out with the ciphertext, and each step's cipher letter is its letter;
# the ciphertext heard at once on Return is the same.
cipher=$(heard "Tab to the output box" | grep -Eo "$(spelt 6)" | head -n 1 | tr -d ' ' || true)
told=$(heard "Return" | grep -Eo "криптиран текст: $(spelt 6)" | head -n 1 | cut -d' ' -f3- | tr -d ' ' || true)
if [[ -n $cipher && $told == "$cipher" ]]; then
    echo "PASS   : the ciphertext heard on Return, $told, is the output box's"
    passes=$((passes + 1))
else
    echo "FAIL!  : the ciphertext heard on Return, '$told', is not the output box's, '$cipher'"
    failures=$((failures + 1))
fi
hears_times "Tab to the output box" "$(spelt 6)" 1
not_hears "Tab to the output box" "[A-IK-Z]{2}"
letters=""
for name in "Down in the text's letters" "Down again in the text's letters" "Down in the codes" \
    "Down in the pairs" "Down in the cipher letters"; do
    letters+=$(heard "$name" | grep -Eo 'буква на шифъра [A-Z]' | head -n 1 | cut -d' ' -f4 || true)
done
if [[ -n $cipher && $letters == "${cipher:0:5}" ]]; then
    echo "PASS   : the ciphertext heard, $cipher, is the steps' cipher letters, $letters..."
    passes=$((passes + 1))
else
    echo "FAIL!  : the ciphertext heard, '$cipher', is not the steps' cipher letters, '$letters'"
    failures=$((failures + 1))
fi

# The square heard at start is the one the text was encrypted over: each step's letter stands in
# it at the row and column the step tells.
start_square=$(heard "start" | grep -Eo "$square" | head -n 1 | sed -E 's/^Polybius квадрат: //; s/ред [1-5]: //g; s/[^A-IK-Z]//g' || true)
placed=0
for name in "Down in the text's letters" "Down again in the text's letters" "Down in the codes"; do
    read -r letter r c < <(heard "$name" | grep -Eo 'буква [A-Z], ред [1-5], колона [1-5]' | head -n 1 |
        sed -E 's/буква (.), ред (.), колона (.)/\1 \2 \3/' || true)
    [[ -n ${letter:-} && ${start_square:$(((r - 1) * 5 + c - 1)):1} == "$letter" ]] && placed=$((placed + 1))
done
if [[ ${#start_square} -eq 25 && $placed -eq 3 ]]; then
    echo "PASS   : the square heard at start, $start_square, holds each step's letter where the step says"
    passes=$((passes + 1))
else
    echo "FAIL!  : the square heard at start, '$start_square', holds $placed of 3 steps' letters where they say"
    failures=$((failures + 1))
fi

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]

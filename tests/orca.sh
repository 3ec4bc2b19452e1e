#!/usr/bin/env bash
# A blind learner's lesson, heard through Orca itself: the program on a private Xvfb display, a
# private D-Bus session and accessibility bus, a window manager, and Orca with a debug file and a
# home of its own. Keys go in as a learner presses them, a little apart; once Orca has ended, each
# of its "SPEECH OUTPUT" lines is put with the last key pressed before it, and what must be heard
# after each key is checked: every Tab stop by the words beside it on screen, every step row by
# its letter, code, pair and cipher letter, the picked step on entering a list, the result of
# "Криптирай" and "Чисти", and the explanation line by line in flat review; where the explanation's
# lines are is also asked of AT-SPI itself, as flat review asks it. Orca's exact phrasing is not
# checked.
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
gap=${BIFID_ORCA_GAP:-1.5}

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
mkdir "$work/home"
HOME=$work/home orca --replace --debug-file="$work/orca.log" >"$work/orca.out" 2>&1 &
orca=$!
pids+=($orca)
sleep 3 # Orca registers for events before the program starts

now() { date +%H:%M:%S.%6N; }
echo "$(now) start" >"$work/presses"
# No desktop here asks Qt to turn its accessibility bridge on.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/program.log" 2>&1 &
app=$!
pids+=($app)
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Информатика - криптиране' | head -n 1)
xdotool windowactivate --sync "$window"
sleep 3

press() { # press NAME KEYS...: NAME heads what is heard until the next press
    echo "$(now) $1" >>"$work/presses"
    shift
    xdotool key --delay 100 "$@"
    sleep "$gap"
}
typed() {
    echo "$(now) typed $1" >>"$work/presses"
    xdotool type --delay 60 "$1"
    sleep "$gap"
}

press "Tab to the input box" Tab
typed "Rodina"
press "Return" Return
press "Tab to the encrypt button" Tab
press "Space on the encrypt button" space
press "Tab to the clear button" Tab
press "Tab to the text's letters" Tab
press "Down in the text's letters" Down
press "Down again in the text's letters" Down
press "Tab to the codes" Tab
press "Down in the codes" Down
press "Tab to the output box" Tab
press "Tab to the pairs" Tab
press "Down in the pairs" Down
press "Tab to the cipher letters" Tab
press "Down in the cipher letters" Down
press "Tab to the explanation" Tab
# Where its letters are, asked as flat review asks, at the top and once it is scrolled to the end.
"$(dirname "$0")/textextents.py" "the explanation's lines, at the top" >"$work/extents" 2>&1 || true
# Orca's flat review, line by line on the keypad (KP_8 this line, KP_9 the next).
press "Flat review: this line" KP_Up
press "Flat review: the next line" KP_Page_Up
press "Flat review: the line after" KP_Page_Up
press "Ctrl+End in the explanation" ctrl+End
"$(dirname "$0")/textextents.py" "the explanation's lines, at the end" >>"$work/extents" 2>&1 || true
press "Tab back to the input box, now full" Tab
press "Tab to the encrypt button again" Tab
press "Tab to the clear button again" Tab
press "Space on the clear button" space
echo "$(now) end" >>"$work/presses"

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
seconds() {
    awk '{ split(substr($0, 1, 15), t, ":"); printf "%.6f\t%s\n", t[1] * 3600 + t[2] * 60 + t[3], substr($0, 17) }'
}
grep -a "SPEECH OUTPUT: '" "$work/orca.log" |
    sed -E "s/^([0-9:.]{15}) - SPEECH OUTPUT: '(.*)' ?[[{].*$/\1 \2/" |
    seconds >"$work/spoken"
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
hears "Tab to the input box" "текст за криптиране"
hears "Return" "криптиран текст: [A-IK-Z]{6}"
hears "Tab to the encrypt button" "Криптирай"
hears "Space on the encrypt button" "криптиран текст: [A-IK-Z]{6}"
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
# Orca 43 reads a selected text without its last letter ("RODIN selected").
hears "Tab back to the input box, now full" "текст за криптиране.*RODIN"
hears "Space on the clear button" "празни.*квадрат"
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
cipher=$(heard "Tab to the output box" | grep -Eo '[A-IK-Z]{6}' | head -n 1 || true)
told=$(heard "Return" | grep -Eo 'криптиран текст: [A-IK-Z]{6}' | head -n 1 | cut -d' ' -f3 || true)
if [[ -n $cipher && $told == "$cipher" ]]; then
    echo "PASS   : the ciphertext heard on Return, $told, is the output box's"
    passes=$((passes + 1))
else
    echo "FAIL!  : the ciphertext heard on Return, '$told', is not the output box's, '$cipher'"
    failures=$((failures + 1))
fi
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

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]

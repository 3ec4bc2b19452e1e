#!/usr/bin/env bash
# Shows whether two builds of the program draw the same window, pixel for pixel, in four states:
# at start; with a text typed and focus on "Криптирай"; with a step picked after encrypting; with
# the button held down. Both run with the wall clock stopped at one moment, so that both draw the
# same square. Each state is taken several times, a text cursor's blink apart, and the sets of
# pictures are compared. Exits non-zero when a state differs.
# Usage: bench/samepixels.sh BEFORE-BIFID AFTER-BIFID [OUT-DIR]   (pictures are kept in OUT-DIR)
set -euo pipefail
before=$(realpath "$1")
after=$(realpath "$2")
out=$(realpath -m "${3:-$(mktemp -d)}")
[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/../scripts/with-xvfb.sh" "$0" "$@"
mkdir -p "$out"
trap 'kill ${app:-} 2>/dev/null || true' EXIT
states=(start typed picked held)

shoot() { # shoot PROGRAM NAME: the four states of PROGRAM, as NAME-STATE-K.png
    local name=$2 window
    xdotool mousemove 1200 1000
    FAKETIME="2026-09-15 08:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 "$1" &
    app=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Информатика - криптиране' | head -n 1)
    sleep 0.5
    for state in "${states[@]}"; do
        case $state in
        typed)
            xdotool mousemove --window "$window" 300 45 click 1
            xdotool type --window "$window" --delay 10 "Rodina, 21! Thequickbrownfox"
            xdotool key --window "$window" Tab
            ;;
        picked)
            xdotool key --window "$window" Return
            sleep 0.2
            xdotool mousemove --window "$window" 256 173 click 1
            ;;
        held) xdotool mousemove --window "$window" 452 136 mousedown 1 ;;
        esac
        sleep 0.4
        for k in 1 2 3 4; do
            import -window "$window" "$out/$name-$state-$k.png"
            sleep 0.3
        done
    done
    xdotool mouseup 1
    kill $app
    wait $app 2>/dev/null || true
}
pictures() { # the distinct pictures of one state, as hashes of their pixels
    for file in "$out/$1-$2"-*.png; do convert "$file" rgba:- | sha1sum | cut -d' ' -f1; done | sort -u | tr '\n' ' '
}

shoot "$before" before
shoot "$after" after
different=0
for state in "${states[@]}"; do
    if [[ $(pictures before "$state") == "$(pictures after "$state")" ]]; then
        echo "same      : $state"
    else
        pixels=$(compare -metric AE "$out/before-$state-1.png" "$out/after-$state-1.png" null: 2>&1 || true)
        echo "DIFFERENT : $state ($pixels pixels differ in the first pictures)"
        different=1
    fi
done
echo "pictures in $out"
exit $different

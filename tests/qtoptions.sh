#!/usr/bin/env bash
# The program takes no options, Qt's own included: started with -reverse (a mirrored layout) and
# -stylesheet (every widget restyled), its window must look as it does without them.
# Usage: qtoptions.sh PATH-TO-BIFID   (on a private Xvfb display of its own)
set -euo pipefail
program=$1
[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/../scripts/with-xvfb.sh" "$0" "$@"
work=$(mktemp -d)
trap 'kill ${app:-} 2>/dev/null || true; rm -rf "$work"' EXIT

echo '* { background-color: #00ff00; color: #ff0000; }' >"$work/green.qss"
"$program" -reverse -stylesheet "$work/green.qss" -style windows &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Информатика - криптиране' | head -n 1)

pixel() { convert "$work/shot.png" -format "%[hex:p{$1,$2}]" info:; }
failures=0
check() { # check WHAT X Y EXPECTED
    local actual
    actual=$(pixel "$2" "$3")
    if [[ $actual == "$4" ]]; then
        echo "PASS   : $1"
    else
        echo "FAIL!  : $1: expected $4 at ($2, $3), got $actual"
        failures=$((failures + 1))
    fi
}
# Wait for the first complete picture: the input caption's colour where it belongs.
for _ in $(seq 50); do
    import -window "$window" "$work/shot.png"
    [[ $(pixel 11 35) == FFC080 ]] && break
    sleep 0.1
done
check "input caption on the left, in its own colour (no -reverse, no style sheet)" 11 35 FFC080
check "window background untouched by the style sheet" 2 270 C0C0FF
check "input box on the right, in the standard base colour" 490 45 FFFFFF
check "encrypt button in its own colour" 412 124 00FF00
[[ $failures -eq 0 ]]

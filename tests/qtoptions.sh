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

source "$(dirname "$0")/support/checks.sh"
pixel() { # the colour at (x, y) of a fresh picture of the window
    import -window "$window" "$work/shot.png" && convert "$work/shot.png" -format "%[hex:p{$1,$2}]" info:
}
expect "input caption on the left, in its own colour (no -reverse, no style sheet)" FFC080 pixel 11 35
expect "window background untouched by the style sheet" C0C0FF pixel 2 270
expect "input box on the right, in the standard base colour" FFFFFF pixel 490 45
expect "encrypt button in its own colour" 00FF00 pixel 412 124
checks_done

#!/usr/bin/env bash
# Installs the Windows installer silently under wine, starts the program from where it was
# installed (no paths set), and drives its real window from outside: what does not depend on the
# random square, read back through the clipboard that wine shares with X; the picked step in all
# four lists from the pixels, and its contrasts, a hovered row's and a tooltip's; Qt's Bulgarian
# context menu; then a silent uninstall.
# Usage: installedwindow.sh INSTALLER.exe DPI CONTRAST-TOOL   (inside scripts/windows/wine-env.sh)
#   With BIFID_KEEP_SHOTS=DIR the pictures of the picked step and of the tooltip are kept there.
set -euo pipefail
installer=$1
dpi=$2
contrast=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/checks.sh"
source "$(dirname "$0")/../support/contrast.sh"
yes_if() { "$@" && echo yes || echo no; }

drive_c=$WINEPREFIX/drive_c
home=$drive_c/Program\ Files/Bifid
menu=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Двуделен\ шифър
uninstall_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Bifid'
registered() { # the name "Apps & features" shows, read from an export (reg query prints no Cyrillic)
    rm -f "$drive_c/uninstall.reg"
    # Wine 10's regedit asks in a message box about a key that is not there, and waits.
    wine reg query "$uninstall_key" >/dev/null 2>&1 || { echo none; return; }
    wine regedit /E 'C:\uninstall.reg' "$uninstall_key" >/dev/null 2>&1 || true
    [[ -f $drive_c/uninstall.reg ]] || { echo none; return; }
    iconv -f UTF-16 -t UTF-8 "$drive_c/uninstall.reg" | tr -d '\r' | sed -n 's/^"DisplayName"="\(.*\)"$/\1/p'
}

wine "$installer" /S
wineserver -w
check "installed per machine" yes "$(yes_if test -f "$home/bin/bifid.exe")"
check "Qt's platform plugin beside it" yes "$(yes_if test -f "$home/plugins/platforms/qwindows.dll")"
check "Qt's Bulgarian strings beside it" yes "$(yes_if test -f "$home/translations/qtbase_bg.qm")"
check "the licences of what it bundles" yes "$(yes_if test -f "$home/licenses/qt/LGPL-3.0-only.txt" -a \
    -f "$home/licenses/bifid-LICENSE.txt" -a -d "$home/licenses/mingw-w64")"
check "a Start-menu entry in Bulgarian" yes "$(yes_if test -f "$menu/Двуделен шифър.lnk")"
check "the uninstaller's Start-menu entry in Bulgarian" yes \
    "$(yes_if test -f "$menu/Деинсталиране на Двуделен шифър.lnk")"
check "no entry in English" "Двуделен шифър.lnk Деинсталиране на Двуделен шифър.lnk" \
    "$(find "$menu" -mindepth 1 -printf '%f\n' | sort | tr '\n' ' ' | sed 's/ $//')"
check "listed in Apps & features" "Двуделен шифър" "$(registered)"

scale=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
scaled() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'; }

start_program() { # started again, twice at most, when wine now and then fails to start it at all
    local attempt launcher
    for attempt in 1 2 3; do
        (cd "$work" && exec wine 'C:\Program Files\Bifid\bin\bifid.exe') >"$work/launch.log" 2>&1 &
        launcher=$!
        window=
        for _ in $(seq 120); do
            window=$(xdotool search --onlyvisible --name 'Информатика - криптиране' 2>/dev/null | head -n 1) || true
            [[ -n $window ]] && break
            if ! kill -0 "$launcher" 2>/dev/null && grep -q 'could not be started' "$work/launch.log"; then
                echo "wine did not start bifid.exe (try $attempt of 3)"
                break
            fi
            sleep 0.5
        done
        [[ -n $window ]] && break
    done
    disown -a
    sleep 1
}
stop_program() {
    wine taskkill /f /im bifid.exe >/dev/null 2>&1 || true
    wineserver -w
}
click() { xdotool mousemove --window "$window" "$(scaled "$1")" "$(scaled "$2")" click "${3:-1}"; sleep 0.2; }
# With no window manager xdotool finds the focus at the root and says so; wine takes the keys.
keys() { xdotool key --window "$window" "$@" 2>/dev/null; sleep 0.2; }
shot() { import -window "$window" "$work/shot.png"; }
pixel() { shot && convert "$work/shot.png" -format "%[hex:p{$(scaled "$1"),$(scaled "$2")}]" info:; }
copied_from() { # the text of the box at (x, y), through select-all and copy; "(nothing)" when empty
    printf '(nothing)' | xclip -selection clipboard -i >/dev/null 2>&1
    click "$1" "$2"
    keys ctrl+a ctrl+c
    sleep 0.3
    timeout 5 xclip -selection clipboard -o 2>/dev/null | tr -d '\r'
}
cipher_shape() { copied_from 300 77 | grep -Ex '[A-IK-Z]{6}' >/dev/null && echo "six capitals, no J" || copied_from 300 77; }
row_colour() { # row_colour LIST-LEFT Y: the colour a little inside the list's right edge
    convert "$work/shot.png" -format "%[hex:p{$(scaled $(($1 + 40))),$(scaled "$2")}]" info:
}
lists_show_row() { # "same colour" when all four lists show the row at Y in one colour, not white
    shot
    local first colour ratio
    first=$(row_colour 176 "$1")
    for left in 232 288 344; do
        colour=$(row_colour $left "$1")
        # Up to the shade a style gives the focused list's row.
        read -r ratio _ < <("$contrast" "$first" "$colour")
        awk -v r="$ratio" 'BEGIN { exit !(r < 1.1) }' ||
            { echo "List at $left: $colour, first list: $first"; return; }
    done
    [[ $first == FFFFFF ]] && echo "none shown" || echo "same colour"
}
context_menu() { # a picture of the input box's context menu, as the screen shows it
    # Something to paste, so that both pictures have the same entries enabled.
    printf 'x' | xclip -selection clipboard -i >/dev/null 2>&1
    click 300 45 3
    sleep 1
    local x y
    read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }')
    import -window root -crop "$(scaled 220)x$(scaled 260)+$((x + $(scaled 300)))+$((y + $(scaled 45)))" "$work/$1.png"
    keys Escape
}

start_program
read -r width height < <(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
check "window size at $dpi dpi" "$(scaled 504)x$(scaled 424)" "${width}x${height}"
expect "window background" C0C0FF pixel 4 276
expect "encrypt button" 00FF00 pixel 413 125
expect "clear button" FF0000 pixel 413 237
context_menu bulgarian

click 300 45
xdotool type --window "$window" --delay 20 'Rodina, 21!' 2>/dev/null
sleep 0.3
click 440 136
expect "input normalised" RODINA copied_from 300 45
expect "ciphertext" "six capitals, no J" cipher_shape
first=$(copied_from 300 77)
click 440 136
expect "encrypting again gives the same" "$first" copied_from 300 77

# The second step's row, picked in the codes list; the focus stays there.
row_y=$((128 + 2 + 20 + 10))
click 256 "$row_y"
xdotool mousemove --window "$window" 4 "$(scaled 276)" # a row under the pointer is drawn "hot"
expect "the picked step shows in all four lists" "same colour" lists_show_row "$row_y"
# Its contrasts, with the pointer resting on the fourth of the pairs long enough for a tooltip.
before=$(visible_windows)
xdotool mousemove --window "$window" "$(scaled 312)" "$(scaled $((129 + 18 * 3 + 9)))"
sleep 0.3
shot
check_picked_step "$work/shot.png" 1 0 3
[[ -z ${BIFID_KEEP_SHOTS:-} ]] || cp "$work/shot.png" "$BIFID_KEEP_SHOTS/installed-$dpi.png"
if new_window_shot "$before" "$work/tooltip.png"; then
    check_tooltip "$work/tooltip.png"
    [[ -z ${BIFID_KEEP_SHOTS:-} ]] || cp "$work/tooltip.png" "$BIFID_KEEP_SHOTS/tooltip-$dpi.png"
else
    check "a tooltip shows" yes no
fi
xdotool mousemove --window "$window" 4 "$(scaled 276)" # the tooltip goes
sleep 0.3

click 450 248
expect "clearing empties the input" "(nothing)" copied_from 300 45
expect "clearing empties the output" "(nothing)" copied_from 300 77
stop_program

# Without Qt's Bulgarian strings the same menu, in the same fresh window, reads differently: the
# menu above used them.
mv "$home/translations" "$work/translations"
start_program
context_menu untranslated
stop_program
mv "$work/translations" "$home/translations"
difference=$(compare -metric AE "$work/bulgarian.png" "$work/untranslated.png" null: 2>&1 || true)
check "the context menu is Qt's Bulgarian one" yes "$([[ ${difference%% *} -gt 100 ]] && echo yes || echo no)"

wine "C:\\Program Files\\Bifid\\Uninstall.exe" /S '_?=C:\Program Files\Bifid'
wineserver -w
check "uninstalled silently" no "$(yes_if test -f "$home/bin/bifid.exe")"
check "the Start-menu folder goes with it" no "$(yes_if test -e "$menu")"
check "no longer listed" none "$(registered)"

checks_done

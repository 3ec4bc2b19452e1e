#!/usr/bin/env bash
# What a Windows screen reader is told of the installed program, asked through UI Automation by
# a client of our own (uiacheck.exe, one at a time: wine loses events with two), under wine 10.
# The client checks the tree, the places, the focus and the selection events. Wine 10 hands no
# notification event to a client: what the program raised is read from wine's own trace of the
# call (UiaRaiseNotificationEvent is a stub there that logs its text), which only Qt 6.8 and
# later make.
# Usage: uia.sh INSTALLER.exe DPI UIACHECK.exe   (inside scripts/windows/wine-env.sh)
set -euo pipefail
installer=$1
dpi=$2
client=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/checks.sh"

wine "$installer" /S
wineserver -w
home=$WINEPREFIX/drive_c/Program\ Files/Bifid
qt_version=$(strings -el "$home/bin/Qt6Core.dll" | grep -A1 -x FileVersion | tail -n 1)
check "the installed Qt is 6.8 or later" yes \
    "$(printf '6.8\n%s\n' "$qt_version" | sort -V -C && echo yes || echo "no: $qt_version")"

# The client's standard output is its report; wine's trace goes to standard error.
status=0
# A client that hangs (or a crash that waits on wine's debugger) fails after a few minutes.
(cd "$work" && WINEDEBUG=-all,fixme+uiautomation timeout 240 wine "$client" 'C:\Program Files\Bifid\bin\bifid.exe' "$dpi") \
    >"$work/report" 2>"$work/trace" || status=$?
tr -d '\r' <"$work/report" | grep -v '^[0-9]* passed, [0-9]* failed$' || true
read -r client_passes client_failures < <(tr -d '\r' <"$work/report" |
    sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' | tail -n 1) || true
check "the client ran to its end" yes "$([[ -n ${client_passes:-} ]] && echo yes || echo "no (exit $status)")"
passes=$((passes + ${client_passes:-0}))
failures=$((failures + ${client_failures:-0}))

# Wine writes the text as L"…" with \HHHH for what is not ASCII.
cipher=$(tr -d '\r' <"$work/report" | sed -n 's/^ciphertext: //p')
announced=$(grep -a 'UiaRaiseNotificationEvent' "$work/trace" |
    /usr/bin/python3 -c '
import re, sys
for line in sys.stdin:
    m = re.search(r"L\"((?:[^\"\\]|\\.)*)\"", line)
    if m:
        print(re.sub(r"\\([0-9a-fA-F]{4})", lambda h: chr(int(h.group(1), 16)), m.group(1)))
' || true)
# The ciphertext is told spelt, a letter at a time.
spelt=$(sed 's/./& /g; s/ $//' <<<"$cipher")
check "Криптирай's result is announced to UI Automation" yes \
    "$(grep -qxF "криптиран текст: $spelt" <<<"$announced" && [[ -n $cipher ]] && echo yes ||
        echo "no: ciphertext '$spelt', announced: $(tr '\n' '|' <<<"$announced")")"
checks_done

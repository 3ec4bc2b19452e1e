#!/usr/bin/env bash
# Starts the program on a private Xvfb display, closes its window as a window manager would, and
# expects it to end by itself with status 0 (under the sanitizer build: with no leak reported).
# Usage: cleanexit.sh WINDOWPROBE PROGRAM
set -euo pipefail
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
mkdir -m 700 "$work/runtime"
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
result=$(timeout 60 "$1" --close --settle 500 "$2")
echo "$result"
[[ $result == *" exit=0" ]]

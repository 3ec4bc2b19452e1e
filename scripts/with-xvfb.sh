#!/usr/bin/env bash
# Runs a command against a private Xvfb display of its own, which goes away when it ends.
# Usage: scripts/with-xvfb.sh COMMAND [ARGS...]
set -euo pipefail
work=$(mktemp -d)
# -noreset: otherwise the server resets whenever its last client leaves, and a client that connects
# during the reset is turned away (seen on two cores, between one program and the next).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
# Xvfb writes the display number, then a line break, once it takes connections.
for _ in $(seq 200); do
    [[ $(wc -l <"$work/display") -ge 1 ]] && break
    kill -0 $xvfb 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.05
done
mkdir -m 700 "$work/runtime"
export DISPLAY=:$(head -n 1 "$work/display") XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb BIFID_XVFB=1
"$@"

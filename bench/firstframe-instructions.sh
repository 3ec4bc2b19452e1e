#!/usr/bin/env bash
# Instructions the program runs from launch until its first frame has settled, counted by callgrind
# on a private Xvfb display (the count is taken 6 s after launch, long after the last paint), and
# what the group box's paints took of them. Counts are the same from run to run whatever else the
# machine is doing, which the times are not.
# Usage: bench/firstframe-instructions.sh BUILD-DIR [PROGRAM]
set -euo pipefail
[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/../scripts/with-xvfb.sh" "$0" "$@"
build=$(realpath "$1")
program=$(realpath "${2:-$build/app/bifid}")
work=$(mktemp -d)
trap 'kill ${app:-} 2>/dev/null || true; rm -rf "$work"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$work/out" --dump-instr=no --dump-line=no "$program" 2>"$work/log" &
app=$!
launched=$(date +%s.%N)
# 6 s after launch, and at least 2 s after the window shows, on a machine slow enough to need it.
timeout 120 xdotool search --sync --onlyvisible --name 'Информатика - криптиране' >/dev/null
sleep "$(awk -v from="$launched" -v now="$(date +%s.%N)" 'BEGIN { w = 6 - (now - from); print (w < 2 ? 2 : w) }')"
callgrind_control --dump=settled "$app" >/dev/null 2>&1
kill $app
wait $app 2>/dev/null || true
file=$(grep -l '^desc: Trigger: dump settled$' "$work"/out.* || true)
[[ -n $file ]] || { echo "no count taken" >&2; cat "$work/log" >&2; exit 1; }
echo "until the first frame settled: $(awk '/^summary:/ { print $2 }' "$file") instructions"
# Inclusive counts: what the group box's paints ran, with all they called (its frame and title).
callgrind_annotate --inclusive=yes --auto=no --threshold=100 "$file" 2>/dev/null |
    sed -nE 's/^ *([0-9,]+) .*:(QGroupBox::paintEvent)\(.*$/\2: \1 instructions/p'

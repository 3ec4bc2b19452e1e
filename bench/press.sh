#!/usr/bin/env bash
# A press of "Криптирай" with 40 letters typed, timed from outside the process on a private Xvfb
# display: from the button's release to the last part of the window painted for it. Each launch
# presses it PRESSES times; the first press of each launch is reported apart from the later ones.
# Usage: bench/press.sh BUILD-DIR [LAUNCHES] [PRESSES] [PROGRAM]
#   LAUNCHES defaults to 10, PRESSES to 21; PROGRAM defaults to the build's bifid.
set -euo pipefail
build=$(realpath "$1")
launches=${2:-10}
presses=${3:-21}
program=$(realpath "${4:-$build/app/bifid}")
[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/../scripts/with-xvfb.sh" "$0" "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for ((run = 0; run < launches; run++)); do
    "$build/bench/presslatency" --presses "$presses" "$program" >>"$work/presses"
done
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
first=$(sed -n 's/^press=1 release_to_damage_ms=\([0-9.]*\).*/\1/p' "$work/presses" | median)
later=$(grep -v '^press=1 ' "$work/presses" | sed -n 's/^press=[0-9]* release_to_damage_ms=\([0-9.]*\).*/\1/p' | median)
count=$(grep -c '^press=' "$work/presses")
echo "launches: $launches, presses each: $presses"
echo "release to the last damage, median: first press $first ms, later presses $later ms ($((count - launches)) presses)"

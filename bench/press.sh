#!/usr/bin/env bash
# A press of "Криптирай" with 40 letters typed, timed from outside the process on a private Xvfb
# display: from the button's release to the last part of the window painted for it. Each launch
# presses it PRESSES times; the first press of each launch is reported apart from the later ones.
# Usage: bench/press.sh BUILD-DIR [LAUNCHES] [PRESSES] [PROGRAM...]
#   LAUNCHES defaults to 10, PRESSES to 21; each PROGRAM (default: the build's bifid) is launched
#   in turn, in a new order each round, so that builds can be set side by side.
set -euo pipefail
[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/../scripts/with-xvfb.sh" "$0" "$@"
build=$(realpath "$1")
launches=${2:-10}
presses=${3:-21}
shift $(($# < 3 ? $# : 3))
programs=("$@")
[[ ${#programs[@]} -gt 0 ]] || programs=("$build/app/bifid")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for ((run = 0; run < launches; run++)); do
    for k in $(shuf -e "${!programs[@]}"); do
        "$build/bench/presslatency" --presses "$presses" "$(realpath "${programs[$k]}")" >>"$work/presses-$k"
    done
done
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "launches: $launches, presses each: $presses; release to the last damage, medians"
for k in "${!programs[@]}"; do
    file=$work/presses-$k
    first=$(sed -n 's/^press=1 release_to_damage_ms=\([0-9.]*\).*/\1/p' "$file" | median)
    later=$(grep -v '^press=1 ' "$file" | sed -n 's/^press=[0-9]* release_to_damage_ms=\([0-9.]*\).*/\1/p' | median)
    echo "$(basename "${programs[$k]}"): first press $first ms, later presses $later ms"
done

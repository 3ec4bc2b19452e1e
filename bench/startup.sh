#!/usr/bin/env bash
# Start-up side by side with its floor, on one private Xvfb display: the program, a Qt window of
# the same size, font and title with one label (the floor), the same window empty, and with one
# empty text box, launched in turn. For each, the medians of the time from launch to its window
# being mapped, to its first complete frame (the last part of the window painted within the
# settle time after the map, by X DAMAGE), of its peak resident memory, and of the processor time
# it has used by the end of the settle time (against the floor's).
# Usage: bench/startup.sh BUILD-DIR [RUNS] [PROGRAM...]
#   RUNS defaults to 40; each PROGRAM (default: the build's bifid) is measured against the floor,
#   all in the same rounds, in a new order each round, so that builds can be set side by side.
set -euo pipefail
[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/../scripts/with-xvfb.sh" "$0" "$@"
build=$(realpath "$1")
runs=${2:-40}
shift $(($# < 2 ? $# : 2))
programs=("$@")
[[ ${#programs[@]} -gt 0 ]] || programs=("$build/app/bifid")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

watch=$build/bench/firstframe
bare=$build/bench/barewindow
rows=(floor bare textbox)
declare -A command=([floor]="$bare --label" [bare]="$bare" [textbox]="$bare --text-box")
declare -A title=([floor]="one-label window (floor)" [bare]="empty window" [textbox]="one empty text box")
for program in "${programs[@]}"; do
    row=program${#rows[@]}
    rows+=("$row")
    command[$row]=$(realpath "$program")
    title[$row]=$(basename "$program")
done
for row in "${rows[@]}"; do # warm the file caches once for all
    # shellcheck disable=SC2086 # the command's words are split on purpose
    "$watch" ${command[$row]} >/dev/null
done
for ((run = 0; run < runs; run++)); do
    # A new order each round: a launch runs faster after one of a program much like it.
    for row in $(shuf -e "${rows[@]}"); do
        # shellcheck disable=SC2086
        "$watch" ${command[$row]} >>"$work/$row"
    done
done

median() { # median FILE FIELD
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo "runs each: $runs; medians; ratios and differences against the floor"
printf '%-26s %9s %6s %12s %6s %12s %11s %20s\n' program mapped ratio "first frame" ratio "peak memory" "over floor" "processor, over floor"
for row in "${rows[@]}"; do
    echo "${title[$row]}|$(median "$work/$row" mapped_ms)|$(median "$work/$row" frame_ms)|$(median "$work/$row" peak_rss_kib)|$(median "$work/$row" cpu_ms)"
done | awk -F'|' '
    NR == 1 { fm = $2; ff = $3; fk = $4; fc = $5 }
    { printf "%-26s %6.1f ms %6.3f %9.1f ms %6.3f %8.2f MiB %+7.2f MiB %6.1f ms %+5.1f\n", $1, $2, $2 / fm, $3, $3 / ff, $4 / 1024, ($4 - fk) / 1024, $5, $5 - fc }'

#!/usr/bin/env bash
# Start-up side by side: the program and a bare Qt window of the same size, font and title are
# launched in turn on one private Xvfb display; for each, the median time from launch to its window
# being mapped and the median peak resident memory. A third line shows the bare window with one
# empty text box: the cost of the first text, which loads the font database.
# Usage: bench/startup.sh BUILD-DIR [RUNS]     (RUNS defaults to 40)
set -euo pipefail
build=$(realpath "$1")
runs=${2:-40}
[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/../scripts/with-xvfb.sh" "$0" "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

probe=$build/tests/support/windowprobe
"$probe" --settle 100 "$build/bench/barewindow" >/dev/null # warm the caches once for both
"$probe" --settle 100 "$build/app/bifid" >/dev/null
for ((run = 0; run < runs; run++)); do
    "$probe" --settle 300 "$build/bench/barewindow" >>"$work/bare"
    "$probe" --settle 300 "$build/app/bifid" >>"$work/bifid"
    "$probe" --settle 300 "$build/bench/barewindow" --text-box >>"$work/textbox"
done

median() { # median FILE FIELD
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
bare_ms=$(median "$work/bare" mapped_ms)
bifid_ms=$(median "$work/bifid" mapped_ms)
bare_kib=$(median "$work/bare" peak_rss_kib)
bifid_kib=$(median "$work/bifid" peak_rss_kib)
text_ms=$(median "$work/textbox" mapped_ms)
text_kib=$(median "$work/textbox" peak_rss_kib)
awk -v r="$runs" -v bm="$bare_ms" -v pm="$bifid_ms" -v bk="$bare_kib" -v pk="$bifid_kib" \
    -v tm="$text_ms" -v tk="$text_kib" 'BEGIN {
    printf "runs each: %d\n", r
    printf "launch to mapped, median: bare window %.1f ms, bifid %.1f ms, ratio %.3f\n", bm, pm, pm / bm
    printf "peak resident memory, median: bare window %.1f MiB, bifid %.1f MiB, difference %+.2f MiB\n", bk / 1024, pk / 1024, (pk - bk) / 1024
    printf "bare window with one text box: %.1f ms (ratio %.3f), %.1f MiB (%+.2f MiB)\n", tm, tm / bm, tk / 1024, (tk - bk) / 1024
}'

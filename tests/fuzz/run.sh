#!/usr/bin/env bash
# Runs the fuzz target: every saved input once (regressions), or a bounded search from them.
# Usage: run.sh FUZZER regressions | run.sh FUZZER search SECONDS
set -euo pipefail
fuzzer=$1
corpus=$(cd "$(dirname "$0")" && pwd)/corpus
case $2 in
regressions)
    exec "$fuzzer" "$corpus"/*
    ;;
search)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/new"
    # New finds go to a scratch folder; a crash input is left in the build tree to become a test.
    "$fuzzer" -max_total_time="$3" -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$(dirname "$fuzzer")/" "$work/new" "$corpus"
    ;;
esac

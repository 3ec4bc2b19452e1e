#!/usr/bin/env bash
# Starts the program on a private Xvfb display, closes its window as a window manager would, and
# expects it to end by itself with status 0 (under the sanitizer build: with no leak reported).
# Usage: cleanexit.sh WINDOWPROBE PROGRAM
set -euo pipefail
[[ -n ${BIFID_XVFB:-} ]] || exec "$(dirname "$0")/../scripts/with-xvfb.sh" "$0" "$@"
result=$(timeout 60 "$1" --close --settle 500 "$2")
echo "$result"
[[ $result == *" exit=0" ]]

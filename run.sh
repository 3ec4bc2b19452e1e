#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, and opens the program's window.
set -euo pipefail
cd "$(dirname "$0")"

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "run.sh: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
    exit 1
fi
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --parallel --target bifid
exec build/default/app/bifid

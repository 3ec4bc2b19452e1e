#!/usr/bin/env bash
# The browser part of ./test.sh: Qt for WebAssembly (made, or taken from the cache) and the browser
# build's folder, both in the Debian 13 chroot, then the browser tests on that folder, served on
# 127.0.0.1 to headless Chromium and Firefox ESR on this machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
./scripts/install-deps.sh

echo "== wasm: Qt and the browser build"
site=$(scripts/wasm/build.sh)
ls -l build/wasm/*.zip
echo "== wasm: browser tests"
tests/browser/run.sh "$site"

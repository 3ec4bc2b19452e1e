#!/usr/bin/env bash
# Runs every browser test on a built site folder: serves it on 127.0.0.1, drives headless Chromium
# (DevTools protocol) and Firefox ESR (WebDriver BiDi) against it, and fails if any check does.
# Usage: tests/browser/run.sh SITE-DIR
#
# Each test is a script run as
#   /usr/bin/python3 tests/browser/test_NAME.py URL BROKEN-URL PACKED-URL CUT-URL SLOW-URL
# where URL is the served folder (ending in "/") as a plain server gives it, BROKEN-URL the same
# folder served without its .wasm file, PACKED-URL the folder from a server that sends its packed
# copies (tests/browser/serve.py, as README's server lines do) and CUT-URL one whose connection
# drops halfway through the .wasm, SLOW-URL one that sends the .wasm as a slow line does; it prints "PASS   : ..." / "FAIL!  : ..." lines and exits
# non-zero on a failure.
# Every test_*.py here is run, test_accessibility.py among them when it is there.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1  # leave no __pycache__ in the source tree
site=$(cd "${1:?usage: run.sh SITE-DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
[[ -f $site/index.html ]] || { echo "no index.html in $site" >&2; exit 1; }

work=$(mktemp -d)
servers=()
cleanup() {
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

serve() { # DIR NAME [OPTION]: serves DIR on a free port (with an option, by serve.py); sets url_NAME
    if [[ $# -gt 2 ]]; then
        /usr/bin/python3 -u "$here/serve.py" "$1" "$3" >"$work/$2.log" 2>&1 &
    else
        /usr/bin/python3 -u -m http.server --bind 127.0.0.1 --directory "$1" 0 >"$work/$2.log" 2>&1 &
    fi
    servers+=($!)
    local port=
    for _ in $(seq 100); do
        port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/$2.log" | head -n 1)
        [[ -n $port ]] && break
        sleep 0.1
    done
    [[ -n $port ]] || { echo "the server for $1 did not start" >&2; cat "$work/$2.log" >&2; exit 1; }
    printf -v "url_$2" 'http://127.0.0.1:%s/' "$port"
}

# The same folder without its program, as a server with a missing or mistyped file would give it.
mkdir "$work/broken"
for entry in "$site"/*; do
    [[ $entry == *.wasm ]] || ln -s "$entry" "$work/broken/"
done
serve "$site" site
serve "$work/broken" broken
serve "$site" packed --packed
serve "$site" cut --cut
serve "$site" slow --slow

failed=()
for test in "$here"/test_*.py; do
    name=$(basename "$test" .py)
    echo "== browser: $name"
    /usr/bin/python3 "$test" "$url_site" "$url_broken" "$url_packed" "$url_cut" "$url_slow" || failed+=("$name")
done
# The browser benchmark, once with one load of each kind, so that it keeps working: no figure is
# asserted, it fails only if the window never shows complete.
echo "== browser: benchmark smoke run"
if "$here/../../bench/browser.py" "$site" 1 --fast >"$work/bench.log" 2>&1; then
    echo "PASS   : the benchmark saw a complete window, cold and warm"
else
    cat "$work/bench.log"
    echo "FAIL!  : the benchmark did not see a complete window"
    failed+=(benchmark)
fi
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "== browser tests failed: ${failed[*]}"
    exit 1
fi
echo "== browser tests passed"

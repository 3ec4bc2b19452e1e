#!/usr/bin/env bash
# Runs every browser test on a built site folder: serves it on 127.0.0.1, drives headless Chromium
# (DevTools protocol) and Firefox ESR (WebDriver BiDi) against it, and fails if any check does.
# Usage: tests/browser/run.sh SITE-DIR
#
# First the shared table of cases against the folder's module and script, under node. Then each
# test is a script run as
#   /usr/bin/python3 tests/browser/test_NAME.py URL BROKEN-URL PACKED-URL CUT-URL SLOW-URL \
#       NO-SCRIPT-URL CUT-SCRIPT-URL SITE-DIR
# where URL is the served folder (ending in "/") as a plain server gives it, BROKEN-URL the same
# folder served without its .wasm file, PACKED-URL the folder from a server that sends its packed
# copies (tests/browser/serve.py, as README's server lines do), CUT-URL one whose connection
# drops halfway through the .wasm, SLOW-URL one that sends the .wasm as a slow line does,
# NO-SCRIPT-URL the folder without its page.*.js and CUT-SCRIPT-URL with only the first half of
# it; it prints "PASS   : ..." / "FAIL!  : ..." lines and exits non-zero on a failure.
# Every test_*.py here is run.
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

cases=$here/../cases/cipher-cases.tsv
echo "== browser: the shared cases against the page's module (node)"
node "$here/cases.mjs" "$site" "$cases" || failed_cases=1

# The same folder without its program or its script, as a server with a missing or mistyped file
# would give it, and with the script cut off halfway.
for variant in broken no-script cut-script; do
    mkdir "$work/$variant"
    for entry in "$site"/*; do
        case $variant:$entry in
            broken:*.wasm* | no-script:*/page.*.js* | cut-script:*/page.*.js*) ;;
            *) ln -s "$entry" "$work/$variant/" ;;
        esac
    done
done
script=$(cd "$site" && ls page.*.js)
head -c $(($(stat -c %s "$site/$script") / 2)) "$site/$script" >"$work/cut-script/$script"
serve "$site" site
serve "$work/broken" broken
serve "$work/no-script" no_script
serve "$work/cut-script" cut_script
serve "$site" packed --packed
serve "$site" cut --cut
serve "$site" slow --slow

failed=()
[[ -z ${failed_cases:-} ]] || failed+=(cases)
for test in "$here"/test_*.py; do
    name=$(basename "$test" .py)
    echo "== browser: $name"
    /usr/bin/python3 "$test" "$url_site" "$url_broken" "$url_packed" "$url_cut" "$url_slow" \
        "$url_no_script" "$url_cut_script" "$site" || failed+=("$name")
done
# The browser benchmark, once with one load of each kind, so that it keeps working: no figure is
# asserted, it fails only if the lesson never gets ready.
echo "== browser: benchmark smoke run"
if "$here/../../bench/browser.py" "$site" 1 --fast >"$work/bench.log" 2>&1; then
    echo "PASS   : the benchmark saw the lesson ready, cold and warm"
else
    cat "$work/bench.log"
    echo "FAIL!  : the benchmark did not see the lesson ready"
    failed+=(benchmark)
fi
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "== browser tests failed: ${failed[*]}"
    exit 1
fi
echo "== browser tests passed"

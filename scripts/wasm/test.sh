#!/usr/bin/env bash
# The browser part of ./test.sh: the page's folder (scripts/wasm/build.sh), its files checked, then
# the browser tests on it, served on 127.0.0.1 to node, headless Chromium and Firefox ESR on this
# machine. The build is given another publisher's address than the default (the desktop's
# default build tests that one), and the tests expect it in the page's title.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
./scripts/install-deps.sh

echo "== wasm: the page"
export BIFID_PUBLISHER_URL=www.example.edu
site=$(scripts/wasm/build.sh)
ls -l build/wasm/*.zip

echo "== wasm: the folder and the zip"
failed=0
check() { # WHAT COMMAND...: a PASS or FAIL line for what the command finds
    if "${@:2}"; then echo "PASS   : $1"; else echo "FAIL!  : $1"; failed=1; fi
}
same_unpacked() { # DIR: every packed copy unpacks to its original, and every copy is there
    local file ok=0
    for file in "$1"/*.wasm "$1"/*.js "$1"/*.html "$1/licenses/index.html"; do
        gzip -dc "$file.gz" | cmp -s - "$file" || { echo "  $file.gz differs" >&2; ok=1; }
        brotli -dc "$file.br" | cmp -s - "$file" || { echo "  $file.br differs" >&2; ok=1; }
    done
    return $ok
}
check "every packed copy (.gz, .br) unpacks to its file" same_unpacked "$site"
named_for_content() { # DIR: index.html and page.js name the scripts, the module and the face, each there and named for its content
    local name hash ok=0 count=0
    for name in $(cat "$1/index.html" "$1"/page.*.js | grep -oE '(page|platform|bifid|face)\.[0-9a-f]{12}\.(js|wasm|woff2)' | sort -u); do
        count=$((count + 1))
        hash=${name#*.}
        hash=${hash%%.*}
        [[ -f $1/$name && $(sha256sum <"$1/$name" | cut -c 1-12) == "$hash" ]] || { echo "  $name" >&2; ok=1; }
    done
    [[ $count -eq 4 ]] || { echo "  the page names $count files, not 4" >&2; ok=1; }
    return $ok
}
check "the page names its scripts, module and face by their content" named_for_content "$site"
licences_name_every_file() { # DIR: the licences' README names each file the page carries, and nothing else is there
    local file ok=0
    for file in "$1"/*; do
        [[ -f $file && $file != *.gz && $file != *.br ]] || continue
        grep -qF "${file##*/}" "$1/licenses/README.txt" || { echo "  ${file##*/} has no licence named" >&2; ok=1; }
    done
    [[ ! -e $1/licenses/qt ]] || { echo "  licenses/qt is still there" >&2; ok=1; }
    return $ok
}
check "the licences name every file the page carries" licences_name_every_file "$site"
zip=$(ls build/wasm/bifid-*-web.zip)
in_zip() { # PATH-IN-FOLDER SAME-AS: the zip's folder holds the file, with the same bytes
    local inside=${zip##*/}
    inside=${inside%.zip}/$1
    /usr/bin/python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' \
        "$zip" "$inside" 2>/dev/null | cmp -s - "$2"
}
check "the folder carries the program's own licence" cmp -s LICENSE "$site/licenses/bifid-LICENSE.txt"
check "the zip carries the program's own licence" in_zip licenses/bifid-LICENSE.txt LICENSE
check "the zip carries the teacher's instructions" in_zip README.html web/README.html
check "the zip carries the licences page" in_zip licenses/index.html "$site/licenses/index.html"
program=$(cd "$site" && ls bifid.*.wasm)
check "the zip carries the packed copies" in_zip "$program.br" "$site/$program.br"
scripts_parse() { # the page's script modules, as node's own parser reads a module
    local work ok=0 file
    work=$(mktemp -d)
    for file in web/page.js platform/browser/platform.js; do
        cp "$file" "$work/check.mjs"
        node --check "$work/check.mjs" || { echo "  $file" >&2; ok=1; }
    done
    rm -rf "$work"
    return $ok
}
check "the page's scripts parse as modules" scripts_parse
[[ $failed -eq 0 ]] || exit 1
echo "== wasm: browser tests"
tests/browser/run.sh "$site"

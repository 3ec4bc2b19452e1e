#!/usr/bin/env bash
# The page: the rules compiled to WebAssembly by Debian's emscripten (web/CMakeLists.txt, warnings
# as errors), the page made from its template with the desktop's layout table and explanation
# (scripts/wasm/page.py), the window's face cut and packed as WOFF2, every file the page loads
# named for its content, packed copies beside them, the licences page. Leaves the folder for a web
# server in build/wasm/site/ and a zip of it beside, and prints the folder.
# Usage: scripts/wasm/build.sh
# BIFID_PUBLISHER_URL sets the publisher's address at the start of the title, as for the desktop
# build (default: the project's).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
die() { echo "wasm/build.sh: $*" >&2; exit 1; }
build=$root/build/wasm
command -v emcmake >/dev/null || die "emscripten is missing (scripts/install-deps.sh installs it)"

echo "== wasm: the rules" >&2
# The project's default address, whatever an earlier build was given.
publisher=${BIFID_PUBLISHER_URL:-$(sed -n 's/^set(BIFID_PUBLISHER_URL "\([^"]*\)".*/\1/p' "$root/CMakeLists.txt")}
[[ -n $publisher ]] || die "no publisher's address in CMakeLists.txt"
emcmake cmake -S "$root/web" -B "$build/module" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build/module" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2
# What the module asks of the page: the platform (platform.js) and two calls of emscripten's
# runtime (page.js). Any other name is a function left undefined, which the page could not give.
imports=$(wasm-dis "$build/module/bifid.wasm" | sed -n 's/^ *(import "\([^"]*\)" "\([^"]*\)".*/\1.\2/p' | sort | tr '\n' ' ')
[[ $imports == "env.emscripten_notify_memory_growth platform.compose platform.next_random platform.seed_random_from_clock platform.upper_case wasi_snapshot_preview1.proc_exit " ]] ||
    die "the module imports what the page does not give: $imports"

echo "== wasm: the page" >&2
site=$build/site
rm -rf "$site"
mkdir -p "$site/licenses"
cp "$build/module/bifid.wasm" "$site/bifid.wasm"
/usr/bin/python3 "$root/scripts/wasm/page.py" "$root" "$publisher" "$site/index.html"
cp "$root/web/page.js" "$root/platform/browser/platform.js" "$site/"
# The window's face, cut to the lesson's characters, as WOFF2 (brotli inside).
face=/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf
/usr/bin/python3 "$root/scripts/wasm/face.py" "$face" "$site/face.woff2" 2>"$build/face.log" ||
    { cat "$build/face.log" >&2; die "the window's face could not be made"; }
cp "$root/window/icons/bifid-32.png" "$site/icon-32.png"
cp "$root/window/icons/bifid-64.png" "$site/icon-64.png"
cp "$root/web/README.html" "$site/README.html"

# What the page loads is named for its content, and the file that loads it names it so: a
# browser may keep these for good (README's server lines), and a replaced folder's index.html can
# only name its own copies. index.html itself is asked for again on every visit. The module's
# and platform's names are written into page.js before page.js is named for its own content.
rename() { # FILE REFERRER...: FILE named for its content, and its name replaced in each referrer
    local file=$1 hash named referrer
    hash=$(sha256sum "$site/$file" | cut -c 1-12)
    named=${file%.*}.$hash.${file##*.}
    mv "$site/$file" "$site/$named"
    for referrer in "${@:2}"; do
        grep -qE "['\"/]${file//./\\.}['\"]" "$site/$referrer" || die "$referrer does not name $file"
        sed -i -E "s/(['\"/])${file//./\\.}(['\"])/\1$named\2/g" "$site/$referrer"
        ! grep -qE "['\"/]${file//./\\.}['\"]" "$site/$referrer" || die "$referrer still names $file"
    done
    echo "$named"
}
page_js=page.js
platform_js=$(rename platform.js page.js index.html)
wasm=$(rename bifid.wasm page.js)
face_file=$(rename face.woff2 index.html)
page_js=$(rename page.js index.html)

# The licences of exactly what the folder carries, in one page that any server shows in UTF-8.
sed -e "s/@PAGE_JS@/$page_js/" -e "s/@PLATFORM_JS@/$platform_js/" -e "s/@WASM@/$wasm/" \
    -e "s/@FACE@/$face_file/" \
    -e "s/@EMSCRIPTEN_VERSION@/$(dpkg-query -W -f='${Version}' emscripten)/" \
    -e "s/@FONT_VERSION@/$(dpkg-query -W -f='${Version}' fonts-liberation2)/" \
    "$root/web/licenses.txt.in" >"$site/licenses/README.txt"
cp "$root/LICENSE" "$site/licenses/bifid-LICENSE.txt"
cp /usr/share/doc/fonts-liberation2/copyright "$site/licenses/liberation-fonts-copyright.txt"
cp /usr/share/doc/emscripten/copyright "$site/licenses/emscripten-copyright.txt"
/usr/bin/python3 "$root/scripts/wasm/licences-page.py" "$site/licenses"

# Copies packed once and at the most, for a server that sends them as they are (README): brotli
# for the browsers that take it, gzip for the rest. Each keeps its original's time, as nginx asks.
# The face is brotli inside already.
for file in "$site"/*.wasm "$site"/*.js "$site"/*.html "$site/licenses/index.html"; do
    gzip -9 -n -k -f "$file"
    brotli -q 11 -k -f "$file"
done

# The zip holds one folder, named for the program and its version, for unpacking on a server.
version=$(sed -n 's/^project(bifid VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || die "no version in CMakeLists.txt"
name=bifid-$version-web
rm -rf "$build/zip" "$build"/bifid-*-web.zip
mkdir "$build/zip"
cp -r "$site" "$build/zip/$name"
(cd "$build/zip" && cmake -E tar cf "../$name.zip" --format=zip "$name")
rm -rf "$build/zip"
echo "$site"

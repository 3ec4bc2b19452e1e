#!/usr/bin/env bash
# The browser build: the program's own sources built with Qt for WebAssembly (scripts/wasm/qt.sh,
# made or taken from the cache) in the Debian 13 chroot, warnings as errors. Leaves the folder for
# a web server in build/wasm/site/ and a zip of it beside, and prints the folder. Needs root.
# Usage: scripts/wasm/build.sh
# BIFID_PUBLISHER_URL sets the publisher's address at the start of the title, as for the desktop
# build (default: the project's).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
die() { echo "wasm/build.sh: $*" >&2; exit 1; }
qt=$("$root/scripts/wasm/qt.sh")
build=$root/build/wasm

source "$root/scripts/debian13/chroot.sh"
trap debian13_close EXIT
debian13_open "$root"
debian13_bind "$root"
debian13_bind "$qt"

echo "== wasm: building the program" >&2
# A tree configured with another Qt keeps that Qt's toolchain: it starts afresh.
if [[ -f $build/CMakeCache.txt ]] && ! grep -qxF "BIFID_WASM_QT:INTERNAL=$qt" "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
# The window's face, cut down to the lesson's characters (scripts/wasm/face.py). Replaced only
# when it differs: Qt's resources carry the file's time, and the program's name its content.
face=$build/face/BifidSerif-Regular.ttf
mkdir -p "$build/face"
/usr/bin/python3 "$root/scripts/wasm/face.py" \
    "$debian13_root/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf" "$face.new" 2>"$build/face/log" ||
    { cat "$build/face/log" >&2; die "the window's face could not be made"; }
if cmp -s "$face.new" "$face"; then rm "$face.new"; else mv "$face.new" "$face"; fi
# Debian's Qt leaves its plugins out of a static program unless asked, and then it cannot start.
publisher=(-UBIFID_PUBLISHER_URL) # unset: the project's default, whatever an earlier build was given
[[ -n ${BIFID_PUBLISHER_URL:-} ]] && publisher=(-DBIFID_PUBLISHER_URL="$BIFID_PUBLISHER_URL")
in_chroot "$qt/bin/qt-cmake" -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
    -DBIFID_WASM_QT:INTERNAL="$qt" -DBIFID_WEB_FONT="$face" "${publisher[@]}" >/dev/null
in_chroot cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2 # stdout: the folder alone
rm -rf "$build/site"
in_chroot cmake --install "$build" --prefix "$build/site" >/dev/null
site=$build/site

# The page counts the program's bytes against its size as built, whether the server sends it
# packed or not.
size=$(stat -c %s "$site/bifid.wasm")
sed -i "s/const PROGRAM_BYTES = 0;/const PROGRAM_BYTES = $size;/" "$site/index.html"
grep -q "const PROGRAM_BYTES = $size;" "$site/index.html" || die "index.html has no place for the program's size"
# The scripts and the program are named for their content, and index.html names them: a browser
# may keep them for good (README's server lines), and a replaced folder's index.html can only
# name its own copies. index.html itself is asked for again on every visit.
for file in qtloader.js bifid.js bifid.wasm; do
    hash=$(sha256sum "$site/$file" | cut -c 1-12)
    named=${file%.*}.$hash.${file##*.}
    mv "$site/$file" "$site/$named"
    sed -i "s/\(['\"]\)${file//./\\.}\1/\1$named\1/g" "$site/index.html"
    grep -q "$named" "$site/index.html" || die "index.html does not name $file"
    ! grep -q "['\"]${file//./\\.}['\"]" "$site/index.html" || die "index.html still names $file"
done
# The licences in one page that any server shows in UTF-8.
/usr/bin/python3 "$root/scripts/wasm/licences-page.py" "$site/licenses"
# Copies packed once and at the most, for a server that sends them as they are (README): brotli
# for the browsers that take it, gzip for the rest. Each keeps its original's time, as nginx asks.
for file in "$site"/*.wasm "$site"/*.js "$site"/*.html "$site/licenses/index.html"; do
    gzip -9 -n -k -f "$file"
    brotli -q 11 -k -f "$file"
done

# The zip holds one folder, named for the program and its version, for unpacking on a server.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=bifid-$version-web
rm -rf "$build/zip" "$build/$name.zip"
mkdir "$build/zip"
cp -r "$build/site" "$build/zip/$name"
(cd "$build/zip" && cmake -E tar cf "../$name.zip" --format=zip "$name")
rm -rf "$build/zip"
echo "$build/site"

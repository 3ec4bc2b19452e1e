#!/usr/bin/env bash
# The browser build: the program's own sources built with Qt for WebAssembly (scripts/wasm/qt.sh,
# made or taken from the cache) in the Debian 13 chroot, warnings as errors. Leaves the folder for
# a web server in build/wasm/site/ and a zip of it beside, and prints the folder. Needs root.
# Usage: scripts/wasm/build.sh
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
# Debian's Qt leaves its plugins out of a static program unless asked, and then it cannot start.
in_chroot "$qt/bin/qt-cmake" -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
    -DBIFID_WASM_QT:INTERNAL="$qt" >/dev/null
in_chroot cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2 # stdout: the folder alone
rm -rf "$build/site"
in_chroot cmake --install "$build" --prefix "$build/site" >/dev/null

# The zip holds one folder, named for the program and its version, for unpacking on a server.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=bifid-$version-web
rm -rf "$build/zip" "$build/$name.zip"
mkdir "$build/zip"
cp -r "$build/site" "$build/zip/$name"
(cd "$build/zip" && cmake -E tar cf "../$name.zip" --format=zip "$name")
rm -rf "$build/zip"
echo "$build/site"

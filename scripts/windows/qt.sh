#!/usr/bin/env bash
# Makes Qt for 64-bit Windows from the source of Debian's own qt6-base (the release the Linux build
# uses), cross-built with Debian's MinGW-w64, and prints where it is installed. The result is
# cached under ~/.cache/bifid/, keyed by a hash of this recipe, the source version and the
# compiler, so an unchanged recipe is reused and a changed one is built afresh.
# Usage: scripts/windows/qt.sh [--where]   (--where: print the prefix only if it is already built)
# BIFID_JOBS sets the build's parallelism (default: all cores).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
toolchain=$root/cmake/windows/mingw-w64.cmake

version() { dpkg-query -W -f='${Version}' "$1"; }
qt_version=$(version qt6-base-dev)
key=$( (cat "$0" "$root/scripts/qt-licences.sh" "$toolchain"; version g++-mingw-w64-x86-64-posix; echo "$qt_version") |
    sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/bifid
prefix=$cache/qt6-windows-$key

if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi
[[ ${1:-} == --where ]] && { echo "Qt for Windows is not built yet: run $0" >&2; exit 1; }

# One build at a time (two checkouts may share the cache); the other then finds it made.
mkdir -p "$cache"
exec 9>"$cache/qt6-windows.lock"
flock 9
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

work=$cache/qt6-windows-$key.work
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/apt/parts" "$work/src"

# A private APT setup with the machine's own archives as source archives; the machine's lists,
# caches and sources stay as they are.
"$root/scripts/apt-sources.sh" | sed 's/^/deb-src /' >"$work/apt/sources.list"
cat >"$work/apt/apt.conf" <<CONF
Dir::Etc::SourceList "$work/apt/sources.list";
Dir::Etc::SourceParts "$work/apt/parts";
Dir::State::Lists "$work/apt/lists";
Dir::Cache "$work/apt";
Dir::Cache::archives "$work/apt/archives";
APT::Sandbox::User "root";
CONF
export APT_CONFIG=$work/apt/apt.conf
echo "== Qt for Windows: fetching the source of qt6-base $qt_version" >&2
apt-get -q update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
(cd "$work/src" && apt-get -q source --only-source "qt6-base=$qt_version" >>"$work/apt.log" 2>&1) ||
    { cat "$work/apt.log" >&2; exit 1; }
unset APT_CONFIG
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')

# Only what the program and its tests use. OpenGL is off altogether: with dynamic GL the
# platform plugin still asks for a GL context. Debian's source has no wintab headers, hence
# no tablet events. Third-party libraries are Qt's bundled copies (the Windows font database
# needs FreeType even where DirectWrite draws), so nothing else is shipped.
echo "== Qt for Windows: configuring (log: $work/build.log)" >&2
cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_dynamicgl=OFF -DFEATURE_opengl=OFF -DFEATURE_opengles2=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=ON -DFEATURE_png=ON \
    -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF \
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF \
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_mdiarea=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
    >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log" >&2; exit 1; }
echo "== Qt for Windows: building with ${BIFID_JOBS:-$(nproc)} jobs" >&2
cmake --build "$work/build" --parallel "${BIFID_JOBS:-$(nproc)}" >>"$work/build.log" 2>&1 ||
    { grep -B5 -A20 -m3 'error' "$work/build.log" >&2 || tail -n 60 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >>"$work/build.log" 2>&1 || { tail -n 30 "$work/build.log" >&2; exit 1; }
# What the installer must carry beside the DLLs: Qt's licence, where its source came from, and
# the licences of the libraries built into it.
licences=$prefix/licenses
"$root/scripts/qt-licences.sh" "$src" "$work/build" "$licences" .obj
cat >"$licences/README.txt" <<TEXT
Qt $(sed -n 's/^set(QT_REPO_MODULE_VERSION "\(.*\)")/\1/p' "$src/.cmake.conf") (Qt Core, Qt Gui, Qt Widgets, Qt Test), under the GNU Lesser
General Public License version 3 (LGPL-3.0-only.txt). Built unchanged from the source of the
Debian package qt6-base, version $qt_version ("apt-get source qt6-base=$qt_version"),
with Debian's MinGW-w64 compiler. The libraries compiled into Qt and their licences are in 3rdparty/;
debian-copyright.txt lists every copyright holder of that source.
TEXT
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"

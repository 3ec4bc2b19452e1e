#!/usr/bin/env bash
# Makes Qt for 64-bit Windows from the source of Debian 13's qt6-base, cross-built with Debian 13's
# MinGW-w64 in the Debian 13 chroot (scripts/debian13/chroot.sh), and prints where it is installed.
# Qt 6.8 is the first that raises its announcements as UI Automation notifications, which is how
# a Windows screen reader hears a result; its host tools (moc, rcc, uic) are the chroot's Qt. The
# result is cached under ~/.cache/bifid/, keyed by a hash of this recipe, the chroot's, the source
# version and the compiler's, so an unchanged recipe is reused and a changed one built afresh.
# Needs root.
# Usage: scripts/windows/qt.sh [--where]   (--where: print the prefix only if it is already built)
# BIFID_JOBS sets the build's parallelism (default: all cores, as memory allows).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
toolchain=$root/cmake/windows/mingw-w64.cmake
die() { echo "windows/qt.sh: $*" >&2; exit 1; }
source "$root/scripts/debian13/chroot.sh"
cache=${HOME:-$(getent passwd "$(id -un)" | cut -d : -f 6)}/.cache/bifid
mkdir -p "$cache"

where() { # the cached prefix for this recipe, built or not; needs the chroot open
    local versions
    versions=$(in_chroot dpkg-query -W -f='${source:Version} ${Version}\n' qt6-base-dev g++-mingw-w64-x86-64-posix)
    echo "$cache/qt6-windows-$( (cat "$0" "$root/scripts/qt-licences.sh" "$toolchain"; echo "${debian13_root##*/}"; echo "$versions") |
        sha256sum | cut -c1-16)"
}

trap debian13_close EXIT
debian13_open "$root"
prefix=$(where)
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi
[[ ${1:-} == --where ]] && die "Qt for Windows is not built yet: run $0"

# One build at a time (two checkouts may share the cache); the other then finds it made. The
# chroot's lock is held already, so this one only guards against a run that does not take it.
exec 8>"$cache/qt6-windows.lock"
flock 8
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi
work=$prefix.work
rm -rf "$work" "$prefix"
mkdir -p "$work/src"
debian13_bind "$cache"
debian13_bind "$root"
qt_version=$(in_chroot dpkg-query -W -f='${source:Version}' qt6-base-dev)

echo "== Qt for Windows: fetching the source of qt6-base $qt_version" >&2
in_chroot sh -c "cd '$work/src' && apt-get -q update && apt-get -q source --only-source 'qt6-base=$qt_version'" \
    >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')

# Only what the program and its tests use. OpenGL is off altogether: with dynamic GL the
# platform plugin still asks for a GL context. Debian's source has no wintab headers, hence
# no tablet events. Third-party libraries are Qt's bundled copies (the Windows font database
# needs FreeType even where DirectWrite draws), so nothing else is shipped. Qt's sources are
# compiled in batches (its unity build): on two cores that takes the build from 32 to 17 minutes.
echo "== Qt for Windows: configuring (log: $work/build.log)" >&2
in_chroot cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DQT_UNITY_BUILD=ON \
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
# A batch of Qt's sources can take over a gigabyte to compile: a job for each 1.5 GiB free.
jobs=$(awk -v cores="$(nproc)" '/^MemAvailable:/ { n = int($2 / 1572864); print (n < 1 ? 1 : n < cores ? n : cores) }' /proc/meminfo)
jobs=${BIFID_JOBS:-$jobs}
echo "== Qt for Windows: building with $jobs jobs" >&2
in_chroot cmake --build "$work/build" --parallel "$jobs" >>"$work/build.log" 2>&1 ||
    { grep -B5 -A20 -m3 'error' "$work/build.log" >&2 || tail -n 60 "$work/build.log" >&2; exit 1; }
in_chroot cmake --install "$work/build" >>"$work/build.log" 2>&1 || { tail -n 30 "$work/build.log" >&2; exit 1; }
# What the installer must carry beside the DLLs: Qt's licence, where its source came from, and
# the licences of the libraries built into it.
licences=$prefix/licenses
"$root/scripts/qt-licences.sh" "$src" "$work/build" "$licences" .obj
mingw_version=$(in_chroot dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
cat >"$licences/README.txt" <<TEXT
Qt $(sed -n 's/^set(QT_REPO_MODULE_VERSION "\(.*\)")/\1/p' "$src/.cmake.conf") (Qt Core, Qt Gui, Qt Widgets, Qt Test), under the GNU Lesser
General Public License version 3 (LGPL-3.0-only.txt). Built unchanged from the source of the
Debian 13 package qt6-base, version $qt_version ("apt-get source qt6-base=$qt_version"),
with Debian 13's MinGW-w64 compiler $mingw_version. The libraries compiled into Qt and their
licences are in 3rdparty/; debian-copyright.txt lists every copyright holder of that source.
TEXT
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"

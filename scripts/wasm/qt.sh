#!/usr/bin/env bash
# Makes Qt for WebAssembly from the source of Debian 13's qt6-base, with Debian 13's emscripten,
# in the Debian 13 chroot (scripts/debian13/chroot.sh), and prints where it is installed. Qt 6.8
# is the first with an accessibility backend for the browser, hence the next release's source.
# Static, single-threaded (no SharedArrayBuffer, so a plain static web server will do), built for
# size, with only what the program uses. The result is cached under ~/.cache/bifid/, keyed by a
# hash of this recipe, the chroot's, the source version and the compiler's. Needs root.
# Usage: scripts/wasm/qt.sh [--where]   (--where: print the prefix only if it is already built)
# BIFID_JOBS sets the build's parallelism (default: all cores).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
die() { echo "wasm/qt.sh: $*" >&2; exit 1; }
source "$root/scripts/debian13/chroot.sh"
cache=${HOME:-$(getent passwd "$(id -un)" | cut -d : -f 6)}/.cache/bifid
mkdir -p "$cache"

where() { # the cached prefix for this recipe, built or not; needs the chroot open
    local versions
    versions=$(in_chroot dpkg-query -W -f='${source:Version} ${Version}\n' qt6-base-dev emscripten)
    echo "$cache/qt6-wasm-$( (cat "$0" "$root/scripts/qt-licences.sh" "$here"/qt-patches/*.patch; echo "${debian13_root##*/}"; echo "$versions") |
        sha256sum | cut -c1-16)"
}

trap debian13_close EXIT
debian13_open "$root"
prefix=$(where)
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi
[[ ${1:-} == --where ]] && die "Qt for WebAssembly is not built yet: run $0"

# One build at a time (two checkouts may share the cache); the other then finds it made. The
# chroot's lock is held already, so this one only guards against a run that does not take it.
exec 8>"$cache/qt6-wasm.lock"
flock 8
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi
work=$prefix.work
rm -rf "$work" "$prefix"
mkdir -p "$work/src"
debian13_bind "$cache"
qt_version=$(in_chroot dpkg-query -W -f='${source:Version}' qt6-base-dev)

echo "== Qt for WebAssembly: fetching the source of qt6-base $qt_version" >&2
in_chroot sh -c "cd '$work/src' && apt-get -q update && apt-get -q source --only-source 'qt6-base=$qt_version'" \
    >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
# Our own patches on top of Debian's, each with a header that says why.
for patch in "$here"/qt-patches/*.patch; do
    in_chroot patch -d "$src" -p1 --forward --quiet <"$patch" >&2 || die "$patch does not apply"
done

# Only what the program uses, as in the Windows build; but OpenGL stays, since the browser's
# backing store is drawn with WebGL. No Qt Test: the suites run on the desktop builds, and the
# browser build is tested from outside, in a browser. Third-party libraries are Qt's bundled
# copies (emscripten's sysroot has none).
# What a download must not carry: every widget, dialog and model the window does not use (what
# Qt's styles and style sheets reach through casts is linked in even when unused), image formats
# other than PNG, and XML with the MIME database that needs it; the buttons, bars and kinetic
# scrolling that the style sheets reach but the window has none of, and the calendars other than
# the Gregorian. The window's context menus, tooltips, lists, scroll bars, validator, style sheets,
# drag and drop and accessibility stay.
unused_widgets=(
    filedialog=OFF colordialog=OFF fontdialog=OFF inputdialog=OFF progressdialog=OFF wizard=OFF
    errormessage=OFF messagebox=OFF dialogbuttonbox=OFF combobox=OFF fontcombobox=OFF spinbox=OFF
    dial=OFF lcdnumber=OFF splitter=OFF stackedwidget=OFF tabwidget=OFF tabbar=OFF
    toolbox=OFF toolbar=OFF dockwidget=OFF mainwindow=OFF menubar=OFF treeview=OFF tableview=OFF
    columnview=OFF treewidget=OFF tablewidget=OFF undocommand=OFF undostack=OFF undogroup=OFF
    undoview=OFF textbrowser=OFF syntaxhighlighter=OFF completer=OFF fscompleter=OFF
    filesystemmodel=OFF commandlinkbutton=OFF keysequenceedit=OFF splashscreen=OFF statusbar=OFF
    sizegrip=OFF graphicsview=OFF graphicseffect=OFF datawidgetmapper=OFF formlayout=OFF
    systemtrayicon=OFF effects=OFF movie=OFF sessionmanager=OFF
    checkbox=OFF radiobutton=OFF buttongroup=OFF toolbutton=OFF progressbar=OFF rubberband=OFF
    scroller=OFF jalalicalendar=OFF hijricalendar=OFF islamiccivilcalendar=OFF
    imageformat_bmp=OFF imageformat_ppm=OFF imageformat_xbm=OFF
    xmlstream=OFF mimetype=OFF
)
echo "== Qt for WebAssembly: configuring (log: $work/build.log)" >&2
in_chroot cmake -S "$src" -B "$work/build" -G Ninja \
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_thread=OFF -DFEATURE_optimize_size=ON -DFEATURE_testlib=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_png=ON \
    -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF \
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF \
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_mdiarea=OFF \
    "${unused_widgets[@]/#/-DFEATURE_}" \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
    >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log" >&2; exit 1; }
echo "== Qt for WebAssembly: building with ${BIFID_JOBS:-$(nproc)} jobs" >&2
in_chroot cmake --build "$work/build" --parallel "${BIFID_JOBS:-$(nproc)}" >>"$work/build.log" 2>&1 ||
    { grep -B5 -A20 -m3 'error' "$work/build.log" >&2 || tail -n 60 "$work/build.log" >&2; exit 1; }
in_chroot cmake --install "$work/build" >>"$work/build.log" 2>&1 || { tail -n 30 "$work/build.log" >&2; exit 1; }

# What the site must carry: Qt's licence, where its source came from, and the licences of the
# libraries built into it.
licences=$prefix/licenses
"$root/scripts/qt-licences.sh" "$src" "$work/build" "$licences" .o
emscripten_version=$(in_chroot dpkg-query -W -f='${Version}' emscripten)
cat >"$licences/README.txt" <<TEXT
Qt $(sed -n 's/^set(QT_REPO_MODULE_VERSION "\(.*\)")/\1/p' "$src/.cmake.conf") (Qt Core, Qt Gui, Qt Widgets), under the GNU Lesser General Public
License version 3 (LGPL-3.0-only.txt), linked statically into the program. Built from the source of
the Debian 13 package qt6-base, version $qt_version ("apt-get source qt6-base=$qt_version"),
with Debian's own patches and one more (scripts/wasm/qt-patches/ in the program's source: it leaves
out the DejaVu faces that Qt carries for the browser), by Debian 13's emscripten $emscripten_version.
The program's own source, with the script that builds it against Qt, is available from its
publisher, so that Qt can be replaced. The libraries compiled into Qt and their licences are in
3rdparty/; debian-copyright.txt lists every copyright holder of that source.
TEXT
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"

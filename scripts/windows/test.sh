#!/usr/bin/env bash
# The Windows part of ./test.sh, in the Debian 13 chroot (scripts/debian13/chroot.sh), where Qt 6.8
# for Windows is made (scripts/windows/qt.sh, or taken from the cache): the program and its tests
# built for Windows, the tests run under wine, the installer made, installed silently under wine
# and its program checked in a real window at 96 and at 144 dpi, then uninstalled; and what a
# Windows screen reader is told of it, asked through UI Automation at both, with wine 10. Needs
# root.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
die() { echo "windows/test.sh: $*" >&2; exit 1; }
./scripts/install-deps.sh

echo "== windows: Qt"
qt=$(scripts/windows/qt.sh)
source scripts/debian13/chroot.sh
trap debian13_close EXIT
debian13_open "$root"
debian13_bind "$root"
debian13_bind "$qt"
# Times New Roman, which the window asks for, as Qt 6.8 finds it through DirectWrite under wine.
/usr/bin/python3 scripts/windows/stand-in-font.py "$debian13_root/usr/share/fonts/truetype/liberation" \
    build/windows-fonts
run() { in_chroot env BIFID_WINDOWS_QT="$qt" CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    BIFID_KEEP_SHOTS="${BIFID_KEEP_SHOTS:-}" BIFID_WINE_FONTS="$root/build/windows-fonts" sh -c "cd '$root' && $1"; }

echo "== windows: build"
# A tree configured with another Qt (or on this machine, before the chroot) starts afresh.
if [[ -f build/windows/CMakeCache.txt ]] && ! grep -qxF "BIFID_WINDOWS_QT:PATH=$qt" build/windows/CMakeCache.txt; then
    rm -rf build/windows
fi
run 'cmake --preset windows >/dev/null && cmake --build --preset windows'
echo "== windows: tests under wine"
# In a wine desktop of its own, as on Windows, a shown window becomes the active one.
run "BIFID_WINE_DESKTOP=1 scripts/windows/wine-env.sh '$root/build/windows/wine/tests' -- ctest --preset windows"
echo "== windows: installer"
rm -rf build/windows/package
run 'cpack --config build/windows/CPackConfig.cmake -B build/windows/package >/dev/null'
installer=$(echo build/windows/package/bifid-*-windows-x64.exe)
[[ -f $installer ]] || die "cpack made no installer"
ls -l "$installer"
# The installed program's pictures are measured here, with the tree's tool built for this machine.
run 'c++ -std=c++20 -O2 -Wall -Wextra -Werror -o build/windows/contrast tests/support/contrasttool.cpp'
for dpi in 96 144; do
    echo "== windows: installed program at $dpi dpi"
    run "scripts/windows/wine-env.sh '$root/build/windows/wine/installed-$dpi' $dpi -- \
        tests/windows/installedwindow.sh '$root/$installer' $dpi '$root/build/windows/contrast'"
done
for dpi in 96 144; do
    echo "== windows: what a screen reader is told, at $dpi dpi"
    run "BIFID_WINE_DESKTOP=1 scripts/windows/wine-env.sh '$root/build/windows/wine/uia-$dpi' $dpi -- \
        tests/windows/uia.sh '$root/$installer' $dpi '$root/build/windows/uiacheck.exe'"
done

#!/usr/bin/env bash
# The Windows part of ./test.sh: Qt for Windows (made, or taken from the cache), the program and
# its tests built for Windows, the tests run under wine, the installer made, installed silently
# under wine and its program checked in a real window at 96 and at 144 dpi, then uninstalled.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
./scripts/install-deps.sh

echo "== windows: Qt"
BIFID_WINDOWS_QT=$(scripts/windows/qt.sh)
export BIFID_WINDOWS_QT
echo "== windows: build"
cmake --preset windows
cmake --build --preset windows
echo "== windows: tests under wine"
# In a wine desktop of its own, as on Windows, a shown window becomes the active one.
BIFID_WINE_DESKTOP=1 scripts/windows/wine-env.sh "$root/build/windows/wine/tests" -- ctest --preset windows
echo "== windows: installer"
rm -rf build/windows/package
cpack --config build/windows/CPackConfig.cmake -B build/windows/package
installer=$(echo build/windows/package/bifid-*-windows-x64.exe)
ls -l "$installer"
# The installed program's pictures are measured here, with the tree's tool built for this machine.
c++ -std=c++20 -O2 -Wall -Wextra -Werror -o build/windows/contrast tests/support/contrasttool.cpp
for dpi in 96 144; do
    echo "== windows: installed program at $dpi dpi"
    scripts/windows/wine-env.sh "$root/build/windows/wine/installed-$dpi" "$dpi" -- \
        tests/windows/installedwindow.sh "$root/$installer" "$dpi" "$root/build/windows/contrast"
done

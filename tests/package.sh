#!/usr/bin/env bash
# Builds the .deb from a configured build tree, unpacks it, and checks what a school would install.
# Usage: package.sh BUILD-DIR APP-ID
set -euo pipefail
build=$1
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
check() { # check WHAT COMMAND...
    local what=$1
    shift
    if "$@" >"$work/out" 2>&1; then
        echo "PASS   : $what"
        passes=$((passes + 1))
    else
        echo "FAIL!  : $what"
        sed 's/^/   /' "$work/out"
        failures=$((failures + 1))
    fi
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/*.deb)
dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr

check "program installed" test -x "$root/bin/bifid"
check "desktop entry installed" test -f "$root/share/applications/$id.desktop"
check "software-centre data installed" test -f "$root/share/metainfo/$id.metainfo.xml"
for size in 16 32 48 64 128 256; do
    check "icon ${size}x${size}" bash -c "file '$root/share/icons/hicolor/${size}x${size}/apps/$id.png' | grep -q '$size x $size'"
done
check "desktop entry is valid" desktop-file-validate "$root/share/applications/$id.desktop"
check "desktop entry is in Education" grep -q '^Categories=Education;' "$root/share/applications/$id.desktop"
check "software-centre data is valid" appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
depends=$(dpkg-deb -f "$deb" Depends)
check "depends on the font package" grep -q 'fonts-liberation2' <<<"$depends"
check "depends on Qt's translations" grep -q 'qt6-translations-l10n' <<<"$depends"
check "depends on Qt from the libraries it links" grep -q 'libqt6widgets6' <<<"$depends"
check "nothing outside /usr" test "$(ls "$work/root")" = usr

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]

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
check "software-centre data is valid" appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
check "software-centre data and desktop entry are valid together" appstreamcli validate-tree --no-net "$work/root"
# Where the program is filed: a desktop's menu reads the entry's categories (here as GIO reads
# them), a software centre the software-centre data's where it names any, the entry's otherwise.
# GIO takes an entry only when its program is on the PATH.
categories_read() {
    PATH=$root/bin:$PATH /usr/bin/python3 - "$root/share/applications/$id.desktop" "$root/share/metainfo/$id.metainfo.xml" <<'EOF'
import sys
import xml.etree.ElementTree as ElementTree
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
entry = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
menu = sorted(c for c in (entry.get_categories() or "").split(";") if c) if entry else []
named = ElementTree.parse(sys.argv[2]).getroot().findall("./categories/category")
centre = sorted((c.text or "").strip() for c in named) or menu
print("menu:", " ".join(menu) or "nothing")
print("software centre:", " ".join(centre) or "nothing")
sys.exit(0 if menu == centre == ["ComputerScience", "Education"] else 1)
EOF
}
check "menu and software centre file it under Education and Computer Science" categories_read
depends=$(dpkg-deb -f "$deb" Depends)
check "depends on the font package" grep -q 'fonts-liberation2' <<<"$depends"
check "depends on Qt's translations" grep -q 'qt6-translations-l10n' <<<"$depends"
check "depends on Qt from the libraries it links" grep -q 'libqt6widgets6' <<<"$depends"
check "nothing outside /usr" test "$(ls "$work/root")" = usr

# Debian's own package checker, errors and warnings alike. None is overridden: an override would go
# into the package, as usr/share/lintian/overrides/bifid, with its reason on the line above it.
check "lintian finds no error or warning" lintian --fail-on error,warning "$deb"
source=$(cd "$(dirname "$0")/.." && pwd)
# DEP-5: the terms as one paragraph, each line indented, a blank line written as a lone dot.
check "copyright quotes the terms in LICENSE" diff \
    <(sed -n '/^Permission/,$p' "$source/LICENSE" | sed -e 's/^$/./' -e 's/^/ /') \
    <(sed -n '/^License:/,$p' "$root/share/doc/bifid/copyright" | tail -n +2)
# Desktops match a window to its menu entry by the window's class (WM_CLASS): the unpacked
# program's real window against the entry that goes with it.
window_class() {
    "$source/scripts/with-xvfb.sh" bash -c '
        "$1" &
        app=$!
        window=$(timeout 20 xdotool search --sync --onlyvisible --name "Информатика - криптиране" | head -n 1)
        xprop -id "$window" WM_CLASS | sed -n "s/^WM_CLASS(STRING) = \"[^\"]*\", \"\(.*\)\"$/\1/p"
        kill $app' _ "$root/bin/bifid"
}
class_matches_entry() {
    local window entry
    window=$(window_class)
    entry=$(sed -n 's/^StartupWMClass=//p' "$root/share/applications/$id.desktop")
    echo "the window's class: '$window', the entry's StartupWMClass: '$entry'"
    [[ -n $entry && $window == "$entry" ]]
}
check "the window's class is the one its desktop entry names" class_matches_entry
zcat "$root/share/doc/bifid/changelog.gz" >"$work/changelog" || true
changelog_version() { dpkg-parsechangelog -l "$work/changelog" -S Version; }
check "changelog names the package's version" test "$(changelog_version)" = "$(dpkg-deb -f "$deb" Version)"
# The software centre lists releases too; its latest is the changelog's.
changelog_release() {
    echo "$(changelog_version) $(date -u -d "$(dpkg-parsechangelog -l "$work/changelog" -S Date)" +%F)"
}
metainfo_release() {
    sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' \
        "$root/share/metainfo/$id.metainfo.xml" | head -n 1
}
check "software-centre release is the changelog's latest" test "$(metainfo_release)" = "$(changelog_release)"
# The same groff warnings that lintian reports, here as a failure of their own for each page.
renders_cleanly() {
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null) &&
        [[ -z $warnings ]] || { echo "$warnings"; return 1; }
}
for page in man1/bifid.1.gz bg/man1/bifid.1.gz; do
    check "manual page $page renders without warnings" renders_cleanly "$root/share/man/$page"
    check "manual page $page has a whatis line" grep -q ': "bifid - ' <(lexgrog "$root/share/man/$page")
done

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]

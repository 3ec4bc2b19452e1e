#!/usr/bin/env bash
# Runs a command with a wine prefix of its own on a private Xvfb display: a 64-bit prefix made
# afresh (no Mono or Gecko offered), with the Liberation fonts in its Fonts folder and Times New
# Roman mapped to Liberation Serif, as a Windows machine has Times New Roman (for GDI; with
# BIFID_WINE_FONTS=DIR the fonts there go into the Fonts folder too, for DirectWrite). The wine server is
# stopped when the command ends. With BIFID_WINE_DESKTOP set, programs run in a wine desktop
# window, where wine itself activates a newly shown window as Windows does (with no window
# manager on the display, nothing else would).
# Usage: scripts/windows/wine-env.sh PREFIX-DIR [DPI] -- COMMAND [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
shift
dpi=96
if [[ $1 != -- ]]; then
    dpi=$1
    shift
fi
[[ $1 == -- ]] || { echo "usage: $0 PREFIX-DIR [DPI] -- COMMAND..." >&2; exit 2; }
shift

[[ -n ${BIFID_XVFB:-} ]] || exec "$here/../with-xvfb.sh" "$0" "$prefix" "$dpi" -- "$@"

export WINEPREFIX=$prefix WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
# Made afresh each time; a folder that is not a wine prefix is left alone.
if [[ -e $prefix ]]; then
    [[ -f $prefix/system.reg ]] || { echo "$prefix is not a wine prefix" >&2; exit 2; }
    rm -rf "$prefix"
fi
mkdir -p "$(dirname "$prefix")"
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i >/dev/null 2>&1
wineserver -w

# Debian 12 keeps Liberation 2 apart from the old Liberation; Debian 13 has only the new, in the old place.
fonts=/usr/share/fonts/truetype/liberation2
[[ -d $fonts ]] || fonts=/usr/share/fonts/truetype/liberation
cp "$fonts"/*.ttf "$prefix/drive_c/windows/Fonts/"
# And Times New Roman itself, where a stand-in was made (scripts/windows/stand-in-font.py).
# DirectWrite takes a system font from the registry's list alone.
registered_fonts=
if [[ -n ${BIFID_WINE_FONTS:-} ]]; then
    registered_fonts='[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]'
    for font in "$BIFID_WINE_FONTS"/*.ttf; do
        cp "$font" "$prefix/drive_c/windows/Fonts/"
        registered_fonts+=$'\n'"\"$(basename "$font" .ttf) (TrueType)\"=\"$(basename "$font")\""
    done
fi
hex=$(printf '%08x' "$dpi")
desktop=
if [[ -n ${BIFID_WINE_DESKTOP:-} ]]; then
    desktop='[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1280x1024"'
fi
cat >"$prefix/drive_c/bifid.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"Times New Roman"="Liberation Serif"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$hex

[HKEY_CURRENT_CONFIG\\Software\\Fonts]
"LogPixels"=dword:$hex
$desktop

$registered_fonts
REG
wine regedit /S 'C:\bifid.reg' >/dev/null 2>&1
wineserver -w
"$@"

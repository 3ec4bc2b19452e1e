#!/usr/bin/env bash
# Copies what must go with a Qt built from Debian's qt6-base source: Qt's own licences, Debian's
# copyright file for that source, and the licences of the bundled libraries that the build
# compiled in (those with an object file of the given suffix in the build tree). The recipe that
# calls it writes the README that says which build it was.
# Usage: scripts/qt-licences.sh SOURCE-DIR BUILD-DIR LICENCES-DIR OBJECT-SUFFIX
set -euo pipefail
src=$1
build=$2
licences=$3
object=$4
mkdir -p "$licences/3rdparty"
cp "$src/LICENSES/LGPL-3.0-only.txt" "$src/LICENSES/GPL-3.0-only.txt" "$licences/"
cp "$src/debian/copyright" "$licences/debian-copyright.txt"
for dir in "$src"/src/3rdparty/*/; do
    name=$(basename "$dir")
    [[ -n $(find "$build" -path "*3rdparty/$name/*" -name "*$object" -print -quit) ]] || continue
    mkdir -p "$licences/3rdparty/$name"
    for file in "$dir"{LICENSE,LICENCE,COPYING}* "$dir"docs/{FTL,GPLv2}.TXT; do
        if [[ -f $file ]]; then cp "$file" "$licences/3rdparty/$name/"; fi
    done
done

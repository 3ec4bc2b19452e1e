#!/usr/bin/env bash
# Prints the machine's own Debian package sources as one-line entries, "URI SUITE COMPONENT...",
# one line per suite, whether apt holds them as sources.list lines or as deb822 .sources files.
# Scripts that need an archive (a source package, a chroot of another release) derive it from
# this, so no address is written in the repository and the machine's apt setup stays as it is.
# Usage: scripts/apt-sources.sh [ROOT]   (ROOT defaults to /, for reading another system's setup)
set -euo pipefail
root=${1:-/}
dir=$root/etc/apt

one_line_files() {
    [[ -f $dir/sources.list ]] && echo "$dir/sources.list"
    compgen -G "$dir/sources.list.d/*.list" || true
}

# "deb [options] URI SUITE COMPONENT..." lines; deb-src and comments are left out.
for file in $(one_line_files); do
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" && NF >= 3 {
        line = $2 " " $3; for (i = 4; i <= NF; ++i) line = line " " $i; print line }'
done

# deb822 stanzas: fields up to a blank line; a stanza may name several URIs and suites.
for file in $(compgen -G "$dir/sources.list.d/*.sources" || true); do
    awk '
    function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no")
            for (u = 1; u <= nu; ++u) for (s = 1; s <= ns; ++s) print uris[u] " " suites[s] " " components
        types = ""; enabled = ""; components = ""; nu = 0; ns = 0
    }
    /^[[:space:]]*#/ { next }
    /^[[:space:]]*$/ { flush(); next }
    {
        field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^ +/, "")
        if (field == "types") types = $0
        else if (field == "enabled") enabled = tolower($0)
        else if (field == "uris") nu = split($0, uris, " ")
        else if (field == "suites") ns = split($0, suites, " ")
        else if (field == "components") components = $0
    }
    END { flush() }' "$file"
done

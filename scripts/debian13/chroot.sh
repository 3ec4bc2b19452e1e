# The Debian 13 (trixie) chroot that the next-release test works in:
# sourced, not run. It comes from debootstrap, from the archive that this machine's own apt sources
# name; it is kept under ~/.cache/bifid/ and made anew whenever its recipe (release, sources,
# package list, set-up steps) changes. Needs root, and mounts.
#   debian13_open SOURCE-DIR   makes or reuses the chroot, takes the lock (fd 9) for this run,
#                              mounts /proc, /dev and /dev/pts; sets debian13_root
#   debian13_bind DIR          the host's DIR at the same path inside the chroot
#   in_chroot COMMAND...       runs it there in a clean environment, as a fresh login would
#   debian13_close             unmounts; the caller's EXIT trap calls it
# The caller sets `set -euo pipefail` and defines die (prints and exits).

debian13_suite=trixie
debian13_mounted=()

# The chroot's packages: packages.txt, less what serves only checks that run on this machine,
# plus what the Windows build needs. A package renamed in trixie would be mapped here too.
debian13_not_in_chroot=(
    clang-format                    # the format check
    clang libclang-rt-dev           # the fuzz build
    file desktop-file-utils appstream lintian man-db # the .deb's own checks
    debootstrap                     # makes this chroot
    valgrind faketime               # benchmarks, which the chroot does not run
    chromium firefox-esr python3-websocket nodejs # the browser tests, which run on this machine
    brotli python3-fonttools emscripten # the page, built on this machine
    nginx libnginx-mod-http-brotli-static apache2 lighttpd lighttpd-mod-deflate # the page's servers
)
# Qt 6.8 for Windows is built with the host tools of this release's Qt, so the Windows build, its
# tests under wine 10 (the first wine with UI Automation for a client) and its installer are
# all made here.
debian13_windows_build=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools # the cross compiler, and its objdump
    wine wine64                     # the tests, the installer's run and the UI Automation check
    nsis                            # the installer
)
debian13_packages() {
    { sed -e 's/#.*//' -e 's/[[:space:]]//g' "$1/packages.txt" | grep -v '^$' |
        grep -vxF -f <(printf '%s\n' "${debian13_not_in_chroot[@]}")
      printf '%s\n' "${debian13_windows_build[@]}"; } | sort -u
}

in_chroot() { # in_chroot COMMAND...: in debian13_root, or in ROOT when the first word is --root ROOT
    local root=$debian13_root
    [[ ${1:-} == --root ]] && { root=$2; shift 2; }
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

debian13_mount() { # debian13_mount MOUNT-ARGS... TARGET
    mount "$@" || die "cannot mount ${*: -1}: this machine refuses mounts, so the chroot cannot be used"
    debian13_mounted+=("${*: -1}")
}

debian13_mount_system() { # debian13_mount_system ROOT: /proc, the host's /dev, and ptys of its own
    debian13_mount -t proc proc "$1/proc"
    debian13_mount --bind /dev "$1/dev"
    # The bind takes /dev alone, not what is mounted inside it: without a devpts of its own the
    # chroot has no pseudo-terminals (the Orca test runs Orca on one).
    debian13_mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$1/dev/pts"
}

debian13_bind() {
    local dir
    dir=$(realpath "$1")
    mkdir -p "$debian13_root$dir"
    debian13_mount --bind "$dir" "$debian13_root$dir"
}

debian13_close() {
    local i
    for ((i = ${#debian13_mounted[@]} - 1; i >= 0; --i)); do
        umount "${debian13_mounted[i]}" 2>/dev/null || umount -l "${debian13_mounted[i]}"
    done
    debian13_mounted=()
}

debian13_open() {
    local source=$1 host sources archive recipe cache partial log
    [[ $(id -u) -eq 0 ]] || die "needs root, for debootstrap, chroot and mounts"
    # The machine's own archive for its own release, and the same suites (updates, security) of
    # the next one; only main is needed, and its sources too (Qt for Windows is built from them).
    host=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [[ -n $host ]] || die "/etc/os-release names no release codename"
    sources=$("$source/scripts/apt-sources.sh" | awk -v host="$host" -v next_suite="$debian13_suite" '
        $2 == host || index($2, host "-") == 1 { sub("^" host, next_suite, $2)
            print "deb " $1 " " $2 " main"; print "deb-src " $1 " " $2 " main" }')
    archive=$(awk -v s="$debian13_suite" '$1 == "deb" && $3 == s { print $2; exit }' <<<"$sources")
    [[ -n $archive ]] || die "the machine's apt sources name no archive for $host"

    recipe="debootstrap --variant=minbase $debian13_suite
$sources
$(debian13_packages "$source")"
    cache=${HOME:-$(getent passwd "$(id -un)" | cut -d : -f 6)}/.cache/bifid
    mkdir -p "$cache"
    exec 9>"$cache/debian13.lock"
    flock 9 # one run at a time owns the chroot and its mounts
    debian13_root=$cache/debian13-$(sha256sum <<<"$recipe" | cut -c 1-16)

    # None is in use while the lock is held. A run that was killed leaves its mounts: they go
    # first, so that nothing below removes files through them. Then a half-made chroot goes, and
    # so does one that no run has used for a day (another checkout's recipe may still use one
    # made the same day).
    awk -v under="$cache/debian13-" 'index($5, under) == 1 { print $5 }' /proc/self/mountinfo | sort -r |
        while read -r leftover; do umount -l "$leftover"; done
    find "$cache" -maxdepth 1 -name 'debian13-*' ! -name "${debian13_root##*/}" \
        \( -name '*.partial' -o -mtime +0 \) -exec rm -rf --one-file-system {} +
    if [[ ! -d $debian13_root ]]; then
        partial=$debian13_root.partial
        log=$(mktemp)
        # debootstrap mounts /proc too, and would fail the same way with less to say.
        mkdir -p "$partial/proc"
        mount -t proc proc "$partial/proc" || die "cannot mount /proc: this machine refuses mounts"
        umount "$partial/proc"
        rm -rf "$partial"
        echo "== debian13: making a $debian13_suite chroot from $archive" >&2
        debootstrap --variant=minbase "$debian13_suite" "$partial" "$archive" >"$log" 2>&1 ||
            { cat "$log" >&2; die "debootstrap failed"; }
        echo "$sources" >"$partial/etc/apt/sources.list"
        debian13_mount_system "$partial"
        mapfile -t wanted < <(debian13_packages "$source")
        echo "== debian13: installing ${#wanted[@]} packages" >&2
        { in_chroot --root "$partial" apt-get update &&
          in_chroot --root "$partial" apt-get install -y --no-install-recommends "${wanted[@]}" &&
          in_chroot --root "$partial" apt-get clean; } >"$log" 2>&1 ||
            { cat "$log" >&2; die "setting up the chroot failed"; }
        rm -f "$log"
        debian13_close
        mv "$partial" "$debian13_root"
    fi
    touch "$debian13_root"
    debian13_mount_system "$debian13_root"
}

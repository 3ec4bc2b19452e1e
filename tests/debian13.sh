#!/usr/bin/env bash
# The program on the next Debian release (13, trixie), in a chroot of it: the .deb made here
# installs there with apt and passes the real-window test, and the project builds there with
# warnings as errors and passes the offscreen suites. The chroot comes from debootstrap, from the
# archive that this machine's own apt sources name; it is kept under ~/.cache/bifid/ and made anew
# whenever its recipe (release, sources, package list) changes. Needs root, and mounts.
# Usage: tests/debian13.sh BUILD-DIR   (a built tree of this machine's, whose .deb is installed)
set -euo pipefail
build=$(realpath "$1")
source=$(cd "$(dirname "$0")/.." && pwd)
suite=trixie
say() { echo "== debian13 (${SECONDS} s): $*"; }
die() { echo "debian13.sh: $*" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] || die "needs root, for debootstrap, chroot and mounts"

# The chroot's packages: packages.txt, less what serves only checks that run on this machine.
# Everything else keeps its name there; a package renamed in trixie would be mapped here too.
not_in_chroot=(
    clang-format                    # the format check
    clang libclang-rt-dev           # the fuzz build
    file desktop-file-utils appstream lintian man-db # the .deb's own checks
    debootstrap                     # makes this chroot
    orca at-spi2-core dbus-daemon openbox procps gir1.2-atspi-2.0 python3-gi # the screen-reader test, one of the xvfb ones
    valgrind faketime               # benchmarks, which the chroot does not run
    g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis # the Windows build and its tests
)
packages() {
    sed -e 's/#.*//' -e 's/[[:space:]]//g' "$source/packages.txt" | grep -v '^$' |
        grep -vxF -f <(printf '%s\n' "${not_in_chroot[@]}") | sort -u
}

# The machine's own archive for its own release, and the same suites (updates, security) of the
# next one; only main is needed.
host=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[[ -n $host ]] || die "/etc/os-release names no release codename"
sources=$("$source/scripts/apt-sources.sh" | awk -v host="$host" -v next_suite="$suite" '
    $2 == host || index($2, host "-") == 1 { sub("^" host, next_suite, $2); print "deb " $1 " " $2 " main" }')
archive=$(awk -v s="$suite" '$3 == s { print $2; exit }' <<<"$sources")
[[ -n $archive ]] || die "the machine's apt sources name no archive for $host"

recipe="debootstrap --variant=minbase $suite
$sources
$(packages)"
cache=${HOME:-$(getent passwd "$(id -un)" | cut -d : -f 6)}/.cache/bifid
mkdir -p "$cache"
exec 9>"$cache/debian13.lock"
flock 9 # one run at a time owns the chroot and its mounts
root=$cache/debian13-$(sha256sum <<<"$recipe" | cut -c 1-16)

work=$(mktemp -d)
mounted=()
cleanup() {
    local status=$?
    if [[ -d $root/tmp/bifid-test ]]; then
        chroot "$root" dpkg --purge bifid >/dev/null 2>&1 || true
        rm -rf --one-file-system "$root/tmp/bifid-test"
    fi
    for ((i = ${#mounted[@]} - 1; i >= 0; --i)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
    done
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
refused="this machine refuses mounts, so the test cannot run"
mount_system() { # the chroot needs /proc and /dev: apt, dpkg's scripts, Xvfb and the tests use them
    mount -t proc proc "$1/proc" || die "cannot mount /proc in the chroot: $refused"
    mounted+=("$1/proc")
    mount --bind /dev "$1/dev" || die "cannot bind /dev into the chroot: $refused"
    mounted+=("$1/dev")
}
unmount_system() {
    umount "$1/dev" "$1/proc"
    mounted=()
}
in_chroot() { # in_chroot ROOT COMMAND...: a clean environment, as a fresh login would have it
    chroot "$1" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "${@:2}"
}
logged() { # logged WHAT COMMAND...: quiet unless it fails
    "${@:2}" >"$work/log" 2>&1 || { cat "$work/log" >&2; die "$1 failed"; }
}

# None is in use while the lock is held. A run that was killed leaves its mounts: they go first, so
# that nothing below removes files through them. Then a half-made chroot goes, and so does one that
# no run has used for a day (another checkout's recipe may still use one made the same day).
awk -v under="$cache/debian13-" 'index($5, under) == 1 { print $5 }' /proc/self/mountinfo | sort -r |
    while read -r leftover; do umount -l "$leftover"; done
find "$cache" -maxdepth 1 -name 'debian13-*' ! -name "${root##*/}" \( -name '*.partial' -o -mtime +0 \) \
    -exec rm -rf --one-file-system {} +
if [[ ! -d $root ]]; then
    # debootstrap mounts /proc too, and would fail the same way with less to say.
    mkdir "$work/probe"
    mount -t proc proc "$work/probe" || die "cannot mount /proc: $refused"
    umount "$work/probe"
    partial=$root.partial
    say "making a $suite chroot from $archive"
    logged debootstrap debootstrap --variant=minbase "$suite" "$partial" "$archive"
    echo "$sources" >"$partial/etc/apt/sources.list"
    mount_system "$partial"
    say "installing $(packages | wc -l) packages"
    logged "apt-get update" in_chroot "$partial" apt-get update
    mapfile -t wanted < <(packages)
    logged "installing the packages" in_chroot "$partial" apt-get install -y --no-install-recommends "${wanted[@]}"
    in_chroot "$partial" apt-get clean
    unmount_system "$partial"
    mv "$partial" "$root"
fi

touch "$root"
mount_system "$root"
test=$root/tmp/bifid-test
rm -rf --one-file-system "$test"
mkdir "$test"
# Installing the same version again would leave a killed run's copy in place.
in_chroot "$root" dpkg --purge bifid >/dev/null

say "installing this machine's .deb"
logged cpack cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package"
cp "$work"/package/*.deb "$test/"
# The tree as git sees it, new files included; a file deleted but not yet committed is left out.
mkdir "$test/src"
(cd "$source" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -C "$test/src" -xf -
logged "apt-get install ./bifid_*.deb" in_chroot "$root" sh -c 'cd /tmp/bifid-test && apt-get install -y --no-install-recommends ./bifid_*.deb'

failed=0
# The real-window test measures contrast with a tool of the tree's; made here before the tree is.
in_chroot "$root" c++ -std=c++20 -O2 -o /tmp/bifid-test/contrast /tmp/bifid-test/src/tests/support/contrasttool.cpp
for scale in 1 1.5; do
    say "real-window test of the installed program, scale $scale"
    in_chroot "$root" /tmp/bifid-test/src/tests/realwindow.sh /usr/bin/bifid "$scale" /tmp/bifid-test/contrast || failed=1
done

say "building with warnings as errors, then the offscreen suites"
in_chroot "$root" sh -c 'cd /tmp/bifid-test/src && cmake --preset default >/dev/null &&
    cmake --build --preset default --parallel &&
    ctest --preset default --label-exclude "xvfb|package|bench" --parallel "$(nproc)"' || failed=1

[[ $failed -eq 0 ]] || die "failed on $suite"
say "passed on $suite"

#!/usr/bin/env bash
# The program on the next Debian release (13, trixie), in a chroot of it: the .deb made here
# installs there with apt and passes the real-window test, and the project builds there with
# warnings as errors and passes the offscreen suites, and the screen-reader test with that
# release's Orca. The chroot comes from debootstrap, from the archive that this machine's own apt
# sources name; it is kept under ~/.cache/bifid/ and made anew whenever its recipe changes
# (scripts/debian13/chroot.sh). Needs root, and mounts.
# Usage: tests/debian13.sh BUILD-DIR   (a built tree of this machine's, whose .deb is installed)
set -euo pipefail
build=$(realpath "$1")
source=$(cd "$(dirname "$0")/.." && pwd)

say() { echo "== debian13 (${SECONDS} s): $*"; }
die() { echo "debian13.sh: $*" >&2; exit 1; }

source "$source/scripts/debian13/chroot.sh"
work=$(mktemp -d)
cleanup() {
    local status=$?
    if [[ -n ${debian13_root:-} && -d $debian13_root/tmp/bifid-test ]]; then
        in_chroot dpkg --purge bifid >/dev/null 2>&1 || true
        rm -rf --one-file-system "$debian13_root/tmp/bifid-test"
    fi
    debian13_close
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
logged() { # logged WHAT COMMAND...: quiet unless it fails
    "${@:2}" >"$work/log" 2>&1 || { cat "$work/log" >&2; die "$1 failed"; }
}

debian13_open "$source"
root=$debian13_root
test=$root/tmp/bifid-test
rm -rf --one-file-system "$test"
mkdir "$test"
# Installing the same version again would leave a killed run's copy in place.
in_chroot dpkg --purge bifid >/dev/null

say "installing this machine's .deb"
logged cpack cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package"
cp "$work"/package/*.deb "$test/"
# The tree as git sees it, new files included; a file deleted but not yet committed is left out.
mkdir "$test/src"
(cd "$source" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -C "$test/src" -xf -
logged "apt-get install ./bifid_*.deb" in_chroot sh -c 'cd /tmp/bifid-test && apt-get install -y --no-install-recommends ./bifid_*.deb'

failed=0
# The real-window test measures contrast with a tool of the tree's; made here before the tree is.
in_chroot c++ -std=c++20 -O2 -o /tmp/bifid-test/contrast /tmp/bifid-test/src/tests/support/contrasttool.cpp
for scale in 1 1.5; do
    say "real-window test of the installed program, scale $scale"
    in_chroot /tmp/bifid-test/src/tests/realwindow.sh /usr/bin/bifid "$scale" /tmp/bifid-test/contrast || failed=1
done

say "building with warnings as errors, then the offscreen suites"
in_chroot sh -c 'cd /tmp/bifid-test/src && cmake --preset default >/dev/null &&
    cmake --build --preset default --parallel &&
    ctest --preset default --label-exclude "xvfb|package|bench" --parallel "$(nproc)"' || failed=1

# Qt 6.8 tells a result with its own announcement: what that release's Orca makes of it, heard.
# The chroot shares this machine's processes, so an Orca running here makes the test skip.
say "the screen-reader test of the program built there, with that release's Orca"
status=0
in_chroot /tmp/bifid-test/src/tests/orca.sh /tmp/bifid-test/src/build/default/app/bifid || status=$?
case $status in
0) ;;
77) say "screen-reader test skipped" ;;
*) failed=1 ;;
esac

[[ $failed -eq 0 ]] || die "failed on $debian13_suite"
say "passed on $debian13_suite"

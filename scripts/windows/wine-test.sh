#!/usr/bin/env bash
# Runs one Qt Test program under wine: CTest's emulator for the Windows build. Wine loses the
# program's standard output, so results go to a file and are printed from there. Wine does not
# hand QT_* variables on either: the platform is named on the command line of the programs that
# have one (those on Qt Gui), and the others (a scale factor, say) are set by cmd inside wine
# before the program starts.
# Usage: wine-test.sh DLL-DIRS PROGRAM.exe [QTEST-ARGS...]
#   DLL-DIRS: the Qt and MinGW runtime folders, colon-separated; run inside wine-env.sh
set -euo pipefail
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
dirs=()
IFS=: read -ra unix_dirs <<<"$1"
for dir in "${unix_dirs[@]}"; do dirs+=("$(windows_path "$dir")"); done
export WINEPATH
WINEPATH=$(IFS=';' && echo "${dirs[*]}")
program=$2
shift 2
results=$(mktemp --suffix=.txt)
trap 'rm -f "$results"' EXIT

# A Qt Test program writes its results to a file; a probe of the whole program (no Qt Test in
# it) prints the same PASS/FAIL lines as the real-window scripts, ending in "N passed, M failed".
dlls=$(x86_64-w64-mingw32-objdump -p "$program")
summary='^Totals: [0-9]+ passed, 0 failed'
options=(-o "$results,txt")
if ! grep -q 'DLL Name: Qt6Test.dll' <<<"$dlls"; then
    summary='^[0-9]+ passed, 0 failed'
    options=()
elif grep -q 'DLL Name: Qt6Gui.dll' <<<"$dlls"; then
    options=(-platform windows "${options[@]}")
fi
settings=
while IFS='=' read -r name value; do
    [[ $name == QT_QPA_PLATFORM ]] || settings+="set $name=$value&& "
done < <(env | grep '^QT_' || true)

# Now and then wine fails to start a program at all ("Application could not be started", by its
# own launcher, with nothing run): that start is tried again, twice at most. A program that ran
# and failed is never run again.
run() {
    if [[ -n $settings && ${#options[@]} -eq 0 ]]; then
        wine cmd /c "$settings$(windows_path "$program") $*" | tr -d '\r' >"$results"
    elif [[ -n $settings ]]; then
        wine cmd /c "$settings$(windows_path "$program") ${options[*]} $*"
    elif [[ ${#options[@]} -eq 0 ]]; then
        wine "$program" "$@" | tr -d '\r' >"$results"
    else
        wine "$program" "${options[@]}" "$@"
    fi
}
launch=$(mktemp)
trap 'rm -f "$results" "$launch"' EXIT
for attempt in 1 2 3; do
    set +e
    run "$@" 2>&1 | tee "$launch"
    status=${PIPESTATUS[0]}
    set -e
    if [[ $status -eq 0 ]] || grep -Eq '^(PASS|FAIL|Totals|[0-9]+ passed)' "$results" \
        || ! grep -q 'Application could not be started' "$launch" "$results"; then
        break
    fi
    echo "wine did not start $(basename "$program") (try $attempt of 3)"
done
cat "$results"
# A program that dies before its summary (or whose code wine loses) has not passed.
if [[ $status -eq 0 ]] && ! grep -Eq "$summary" "$results"; then
    status=1
fi
exit "$status"

# The pass/fail lines of the scripts that drive a real window from outside. Sourced, not run.
# check WHAT EXPECTED ACTUAL; expect WHAT EXPECTED COMMAND... (retries the command until it prints
# EXPECTED, for a few seconds at most, since the program answers X events in its own time, slower
# still under the sanitizers or wine); checks_done prints the count and fails if any check did.
failures=0
passes=0
# A command that stops the script, in a function too, says where, rather than leaving the checks
# to end unexplained. Inside a command substitution a failure stops nothing, and says nothing.
set -E
trap '((BASH_SUBSHELL)) || echo "FAIL!  : stopped at line $LINENO: $BASH_COMMAND"' ERR
check() {
    if [[ $2 == "$3" ]]; then
        echo "PASS   : $1"
        passes=$((passes + 1))
    else
        echo "FAIL!  : $1: expected '$2', got '$3'"
        failures=$((failures + 1))
    fi
}
expect() {
    local what=$1 expected=$2 actual=
    shift 2
    for _ in $(seq 30); do
        actual=$("$@")
        [[ $actual == "$expected" ]] && break
        sleep 0.2
    done
    check "$what" "$expected" "$actual"
}
checks_done() {
    echo "$passes passed, $failures failed"
    [[ $failures -eq 0 ]]
}

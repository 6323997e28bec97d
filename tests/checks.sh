# shellcheck shell=bash
# Sourced by the tests that run the program from outside: `check DESCRIPTION COMMAND...` runs the
# command, says PASS or FAIL with the description, and counts the failures in `failures`.
failures=0
check() {
    local what=$1
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

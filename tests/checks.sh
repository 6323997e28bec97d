# shellcheck shell=bash
# Sourced by the tests that run the program from outside: `check DESCRIPTION COMMAND...` runs the
# command, says PASS or FAIL with the description, and counts the failures in `failures`;
# `skip DESCRIPTION` says what is left out here, and adds it to the file BALLISTICS_SKIPPED names,
# for test.sh to list at its end.
failures=0
skip() {
    echo "SKIP: $1"
    if [ -n "${BALLISTICS_SKIPPED:-}" ]; then echo "$1" >>"$BALLISTICS_SKIPPED"; fi
}
check() {
    local what=$1
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

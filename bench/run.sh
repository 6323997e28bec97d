#!/usr/bin/env bash
# Runs the benchmarks of waiting, pacing and key latency in the real window, under one private
# Xvfb. Builds nothing: give it a build folder where ballistics and bench/timing_bench are built.
#
#   bench/run.sh BUILD
set -euo pipefail

if [[ $# -ne 1 || ! -x $1/ballistics || ! -x $1/bench/timing_bench ]]; then
    echo "usage: $0 BUILD (with BUILD/ballistics and BUILD/bench/timing_bench built)" >&2
    exit 2
fi
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

work=$(mktemp -d)
x_server=
cleanup() {
    if [[ -n $x_server ]]; then
        kill "$x_server" 2>/dev/null || true
        wait "$x_server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=scripts/x_session.sh
source "$here/../scripts/x_session.sh"
start_private_x "$work"

"$here/idle_cpu.sh" --display "$DISPLAY" "$build/ballistics"
echo
"$build/bench/timing_bench"

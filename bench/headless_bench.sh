#!/usr/bin/env bash
# The headless runner's figures: the tour of the whole lesson (title, menu, trials at 10.59 and
# 12, both statements, the solution, the closing screen and the stop report) against the lesson
# time it covers, the start-up, the memory, the same demonstration flight that window_bench.py
# times in the window, and the tour's instruction count under callgrind, which a noisy machine
# does not move.
#
#   bench/headless_bench.sh BUILD/ballistics [RUNS]
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 || ! -x $1 ]]; then
    echo "usage: $0 PATH/TO/ballistics [RUNS]" >&2
    exit 2
fi
program=$(realpath "$1")
runs=${2:-51}
here=$(dirname "$(realpath "$0")")

tour='Space wait:3 Down Enter wait:0.5 "10.59" Enter wait:4 Space wait:0.5 "12" Enter wait:4 Esc
      wait:0.5 Down Down Enter wait:0.5 Space wait:0.5 Down Down Down Enter wait:1 Space wait:0.5
      Up Enter wait:3 Enter'
tour_seconds=18
# Fifty demonstrations, run through their flights or stopped at the first step.
flights="Space wait:3$(for ((i = 0; i < 50; i++)); do printf ' Enter wait:2.4 Space wait:0.1'; done)"
stopped="Space wait:3$(for ((i = 0; i < 50; i++)); do printf ' Enter Space wait:0.1'; done)"

wall_us() { "$here/wall_time.py" "$runs" "$@"; }
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 |
        awk '/Collected :/ {print $NF}'
}

tour_us=$(wall_us "$program" --headless --keys "$tour")
start_us=$(wall_us "$program" --headless --settle 0)
nothing_us=$(wall_us /bin/true)
version_us=$(wall_us "$program" --version)
memory=$(/usr/bin/time -f %M "$program" --headless --keys "$tour" 2>&1 >/dev/null | tail -n 1)
# The flight alone: fifty demonstrations run through their flights, less fifty stopped at once,
# in time and in instructions, shared out over the fifty. The runner never sleeps, so its wall
# time is its CPU time; the kernel's CPU figures count in ticks, too coarse for a few ms.
flight_us=$(wall_us "$program" --headless --keys "$flights" --settle 0)
before_us=$(wall_us "$program" --headless --keys "$stopped" --settle 0)

echo "headless runner, medians of $runs runs:"
awk -v us="$tour_us" -v lesson="$tour_seconds" 'BEGIN {
    printf "  tour (%d s of lesson):       %.2f ms, %.0f times real time\n", lesson, us / 1000,
        lesson * 1e6 / us }'
awk -v us="$start_us" -v t="$nothing_us" -v v="$version_us" 'BEGIN {
    printf "  start-up to exit (--settle 0): %.2f ms (--version: %.2f ms, /bin/true: %.2f ms)\n",
        us / 1000, v / 1000, t / 1000 }'
echo "  memory of the tour:          $((memory / 1024)).$(((memory % 1024) * 10 / 1024)) MiB"
flight_instructions=$((($(instructions "$program" --headless --keys "$flights" --settle 0) -
    $(instructions "$program" --headless --keys "$stopped" --settle 0)) / 50))
tour_instructions=$(instructions "$program" --headless --keys "$tour")
awk -v f="$flight_us" -v b="$before_us" -v n="$flight_instructions" 'BEGIN {
    printf "  the demonstration flight:    %.2f ms for 2.19 s of lesson (%.3f %% of a core),",
        (f - b) / 50 / 1000, (f - b) / 50 / 1e6 / 2.19 * 100
    printf " %.2f M instructions\n", n / 1e6 }'
awk -v n="$tour_instructions" 'BEGIN { printf "  tour under callgrind:        %.1f M instructions\n", n / 1e6 }'

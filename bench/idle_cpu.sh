#!/usr/bin/env bash
# How much of one core the program takes while it waits: in the title scene, whose lamps change
# once a second, and at the menu, where nothing moves until a key comes.
#
#   bench/idle_cpu.sh [--display :N] BUILD/ballistics [SECONDS]
#
# Runs on a private Xvfb unless --display names a server to use; measures SECONDS (default 10)
# in each place, from utime + stime in /proc/PID/stat.
set -euo pipefail

display=
if [[ ${1-} == --display ]]; then
    display=${2-}
    shift 2
fi
if [[ $# -lt 1 || $# -gt 2 || ! -x $1 ]]; then
    echo "usage: $0 [--display :N] PATH/TO/ballistics [SECONDS]" >&2
    exit 2
fi
program=$(realpath "$1")
seconds=${2:-10}

work=$(mktemp -d)
pid=
x_server=
cleanup() {
    local started
    for started in $pid $x_server; do
        kill "$started" 2>/dev/null || true
        wait "$started" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=scripts/x_session.sh
source "$(dirname "$(realpath "$0")")/../scripts/x_session.sh"
if [[ -n $display ]]; then
    export DISPLAY=$display
else
    start_private_x "$work"
fi

# The menu as the program draws it without a window; the window's F12 screenshot of the menu
# is the same file.
"$program" --headless --keys Space --settle 4 --picture "$work/menu.png"

# The screenshots go to the pictures folder of a home of its own.
mkdir "$work/run" "$work/home"
(cd "$work/run" && HOME=$work/home XDG_CONFIG_HOME=$work/home/.config exec "$program") \
    2>"$work/run.err" &
pid=$!
window=$(timeout 10 xdotool search --sync --pid "$pid" | head -n 1)
timeout 5 xdotool windowfocus --sync "$window"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# The same to the nanosecond, summed over the threads (the renderer may have many).
cpu_nanoseconds() { cat /proc/"$pid"/task/*/schedstat | awk '{ns += $1} END {printf "%d", ns}'; }

# Prints the share of one core the program took over the next $2 seconds.
measure() {
    local label=$1 ticks ns start
    ticks=$(cpu_ticks)
    ns=$(cpu_nanoseconds)
    start=$(date +%s.%N)
    sleep "$2"
    awk -v ticks="$(($(cpu_ticks) - ticks))" -v ns="$(($(cpu_nanoseconds) - ns))" \
        -v hz="$(getconf CLK_TCK)" -v start="$start" -v end="$(date +%s.%N)" -v label="$label" '
        BEGIN {
            wall = end - start
            printf "  %-12s %5.2f %% of one core (%.2f s of CPU in %.1f s;", label ":",
                ticks / hz / wall * 100, ticks / hz, wall
            printf " by schedstat %.1f ms, %.3f %%)\n", ns / 1e6, ns / 1e9 / wall * 100
        }'
}

echo "CPU while waiting (goal at the menu: below 2 % of one core):"
# Past the start-up, into the lamp cycles.
sleep 1
measure "title scene" "$seconds"
timeout 5 xdotool key space
if ! window_shows "$work" "$work/menu.png" 10; then
    echo "the menu did not show after Space" >&2
    exit 1
fi
sleep 1
measure "menu" "$seconds"

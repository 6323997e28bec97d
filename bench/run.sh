#!/usr/bin/env bash
# Runs every benchmark of the lesson and prints its figures with the conditions they were
# measured under, once for the whole run and the load average again for each part: the real
# window under one private Xvfb, each figure beside its floor from the same rounds (start,
# memory, CPU while waiting and while a shell flies with the X server's share, the pace of
# frames, wake-ups, key latency), the same in full screen under openbox, 219 animation steps
# and key latency inside the process, the cost of drawing the picture in software, and the
# headless runner (speed, start-up, instructions).
# Builds nothing: give it a build folder where the program and the benchmarks are built.
#
#   bench/run.sh BUILD [RUNS]
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 || ! -x $1/ballistics || ! -x $1/bench/timing_bench ]]; then
    echo "usage: $0 BUILD [RUNS] (with BUILD/ballistics and BUILD/bench built)" >&2
    exit 2
fi
build=$(realpath "$1")
runs=${2:-5}
here=$(dirname "$(realpath "$0")")

work=$(mktemp -d)
x_server=
window_manager=
cleanup() {
    if [[ -n $window_manager ]]; then
        kill "$window_manager" 2>/dev/null || true
        wait "$window_manager" 2>/dev/null || true
    fi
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
export BALLISTICS_X_SERVER=$x_server

load() { echo "load $(cut -d' ' -f1-3 /proc/loadavg)"; }
echo "conditions: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores of" \
    "$(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo), $(load)"
echo "  build: $(awk -F= '/^CMAKE_BUILD_TYPE:/ {print $2}' "$build/CMakeCache.txt"), SDL" \
    "$(pkg-config --modversion sdl2 2>/dev/null || echo '?'), Xvfb" \
    "$(dpkg-query -W -f '${Version}' xvfb 2>/dev/null || echo '?') at 1280 x 1024 x 24, openbox" \
    "$(openbox --version 2>/dev/null | awk 'NR == 1 {print $2}')"
echo
echo "the window without a window manager, $(load):"
"$here/window_bench.py" "$build/ballistics" "$runs" | tee "$work/window.txt"
# Without a window manager nothing gives a full-screen window the screen.
openbox --sm-disable >/dev/null 2>&1 &
window_manager=$!
sleep 1
echo
echo "the window in full screen under openbox, $(load):"
"$here/window_bench.py" "$build/ballistics" "$runs" --fullscreen
kill "$window_manager"
wait "$window_manager" 2>/dev/null || true
window_manager=
echo
echo "the window's clock and keys inside the process, $(load):"
"$build/bench/timing_bench"
echo
load
"$build/bench/scale_bench"
echo
load
"$build/bench/key_bench" "$build/ballistics"
echo
load
"$here/headless_bench.sh" "$build/ballistics" | tee "$work/headless.txt"
echo
# The same flight side by side: what the window adds to the lesson's own work. The program's
# median is the 12th field of window_bench.py's line. No ratio: the headless flight's share is
# a difference of two medians of a few milliseconds, and scatters several times over between
# runs where its instructions do not move.
awk '/flight, the program alone/ { window = $12 }
    /the demonstration flight:/ { gsub(/[(]/, ""); headless = $(NF - 7); instructions = $(NF - 2) }
    END { printf "the flight side by side: the window %.2f %% of a core, headless %.3f %% (%s M" \
              " instructions)\n", window, headless, instructions }' \
    "$work/window.txt" "$work/headless.txt"
# The web page, when it has been built and the page's tests' packages are installed: chromium in
# a window on the same X server.
page=$here/../build-web/ballistics.html
if [[ -f $page && -d $here/../tests/web/node_modules ]]; then
    echo
    echo "the web page, $(chromium --version 2>/dev/null || echo chromium) in a window on the same" \
        "Xvfb, $(load):"
    node "$here/web_bench.mjs" "$page"
fi

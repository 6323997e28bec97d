#!/bin/sh
# Builds the lesson twice, plainly and with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test in both; the real-window test runs under its own Xvfb.
set -eu
cd "$(dirname "$0")"
scripts/install-packages.sh cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev \
    xvfb xauth xdotool openbox wmctrl
for variant in build:OFF build-sanitize:ON; do
    folder=${variant%%:*}
    sanitize=${variant##*:}
    # The benchmarks are built with the plain build, so they keep building; bench/run.sh runs them.
    bench=ON
    [ "$sanitize" = ON ] && bench=OFF
    cmake -S . -B "$folder" -G Ninja -DBALLISTICS_TESTS=ON -DBALLISTICS_SANITIZE="$sanitize" \
        -DBALLISTICS_BENCH="$bench" >/dev/null
    cmake --build "$folder"
    ctest --test-dir "$folder" --output-on-failure --no-tests=error -j "$(nproc)"
done
# The .deb and the .rpm, unpacked and checked.
tests/package_test.sh
# The web page, in Debian's chromium, against the plain build's headless runner.
tests/web/run.sh build/ballistics

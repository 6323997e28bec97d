#!/bin/sh
# Builds the lesson twice, plainly and with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test in both; the real-window test runs under its own Xvfb.
set -eu
cd "$(dirname "$0")"
scripts/install-packages.sh cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev \
    xvfb xauth xdotool openbox wmctrl chromium poppler-utils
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
# The .deb and the .rpm, unpacked and checked, and as root installed into Debian 11 and 13 and an
# empty rpm root; then built again in two fresh clones, with the page, to the same bytes.
tests/package_test.sh
tests/reproducible_test.sh
# The web page, in Debian's chromium, firefox-esr and WebKitGTK, against the plain build's
# headless runner.
tests/web/run.sh build/ballistics

# The fuzz targets, built with clang, from their seeds alone, so that every run takes the same
# minute: failing on any crash, sanitizer report, leak or time-out. bench/fuzz_campaign.sh runs
# them for longer.
scripts/install-packages.sh clang-14 libclang-rt-14-dev
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DBALLISTICS_FUZZ=ON \
    -DBALLISTICS_TESTS=OFF >/dev/null
cmake --build build-fuzz
rm -rf build-fuzz/fuzz/corpus
fuzz/run.sh build-fuzz 40 20

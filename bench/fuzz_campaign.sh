#!/bin/sh
# A long fuzzing campaign: builds the fuzz targets with clang and runs the lesson for MINUTES and
# the parsers for a quarter of that, on JOBS processes each (all cores unless given). Inputs that
# add coverage stay in build-fuzz/fuzz/campaign/ for the next campaign.
#
#   bench/fuzz_campaign.sh [MINUTES] [JOBS]
set -eu
cd "$(dirname "$0")/.."
minutes=${1:-60}
jobs=${2:-$(nproc)}
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
# shellcheck disable=SC2086 # one word a package
scripts/install-packages.sh cmake ninja-build pkg-config libsdl2-dev libpng-dev $fuzz_packages
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DBALLISTICS_FUZZ=ON \
    -DBALLISTICS_TESTS=OFF >/dev/null
cmake --build build-fuzz
CORPUS=build-fuzz/fuzz/campaign fuzz/run.sh build-fuzz $((minutes * 60)) $((minutes * 15)) -fork="$jobs"

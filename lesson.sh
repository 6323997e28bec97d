#!/bin/sh
# Builds the lesson and starts it. Options are passed on, e.g. ./lesson.sh --fullscreen
set -eu
cd "$(dirname "$0")"
scripts/install-packages.sh cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBALLISTICS_TESTS=OFF >/dev/null
cmake --build build
exec build/ballistics "$@"

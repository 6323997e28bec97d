#!/bin/sh
# Builds the lesson and starts it. Options are passed on, e.g. ./lesson.sh --fullscreen
set -eu
cd "$(dirname "$0")"
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
# shellcheck disable=SC2086 # one word a package
scripts/install-packages.sh $build_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBALLISTICS_TESTS=OFF >/dev/null
# The build is quiet unless it fails, so that what the program prints (--version, --help) stands
# alone; since the first build takes a minute, one line on stderr says that it is building.
if ! cmake --build build -- -n | grep -q '^ninja: no work to do'; then
    echo "Building the lesson in build/ ..." >&2
fi
cmake --build build >build/build.log 2>&1 || {
    cat build/build.log >&2
    exit 1
}
exec build/ballistics "$@"

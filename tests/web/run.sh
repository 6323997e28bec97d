#!/bin/sh
# The page's tests: builds build-web/ballistics.html, installs playwright-core from the lock file
# and runs the tests in Debian's chromium against the headless runner given as the argument.
#   tests/web/run.sh build/ballistics
set -eu
program=$(realpath "$1")
cd "$(dirname "$0")"
# A node of another origin brings its own npm, which Debian's npm package would conflict with.
packages=chromium
command -v node >/dev/null || packages="$packages nodejs"
command -v npm >/dev/null || packages="$packages npm"
# shellcheck disable=SC2086 # one word a package
../../scripts/install-packages.sh $packages
../../web.sh --build
npm ci --no-audit --no-fund --loglevel=error
export BALLISTICS_PROGRAM="$program" BALLISTICS_PAGE="$(realpath ../../build-web/ballistics.html)"
# One file after the other: at once, two browsers would race the tests' real-time pacing.
status=0
for file in lesson.test.mjs teacher.test.mjs; do node --test "$file" || status=1; done
exit "$status"

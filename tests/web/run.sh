#!/bin/sh
# The page's tests: builds build-web/ballistics.html and its SCORM zip, installs playwright-core
# and scorm-again from the lock file and runs the tests in Debian's chromium against the headless
# runner given as the argument.
#   tests/web/run.sh build/ballistics
set -eu
program=$(realpath "$1")
cd "$(dirname "$0")"
# A node of another origin brings its own npm, which Debian's npm package would conflict with.
packages="chromium libxml2-utils"
command -v node >/dev/null || packages="$packages nodejs"
command -v npm >/dev/null || packages="$packages npm"
# shellcheck disable=SC2086 # one word a package
../../scripts/install-packages.sh $packages
../../web.sh --build
# No package's install script runs: the tests need none.
npm ci --no-audit --no-fund --loglevel=error --ignore-scripts
BALLISTICS_PROGRAM=$program BALLISTICS_PAGE=$(realpath ../../build-web/ballistics.html) \
    node --test lesson.test.mjs teacher.test.mjs scorm.test.mjs

#!/bin/sh
# The page's tests: builds build-web/ballistics.html, installs playwright-core from the lock file
# and runs the tests in Debian's chromium against the headless runner given as the argument.
#   tests/web/run.sh build/ballistics
set -eu
program=$(realpath "$1")
cd "$(dirname "$0")"
# shellcheck source=scripts/packages.sh
. ../../scripts/packages.sh
# shellcheck disable=SC2086 # one word a package
../../scripts/install-packages.sh $web_packages $web_test_packages
../../web.sh --build
# npm's cache and logs go to the build folder rather than the home folder.
npm ci --no-audit --no-fund --no-update-notifier --loglevel=error \
    --cache "$(realpath ../../build-web)/npm-cache"
BALLISTICS_PROGRAM=$program BALLISTICS_PAGE=$(realpath ../../build-web/ballistics.html) \
    node --test lesson.test.mjs

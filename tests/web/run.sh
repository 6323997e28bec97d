#!/bin/bash
# The page's tests: builds build-web/ballistics.html and its SCORM zip, installs the npm clients,
# scorm-again and es-check from the lock file and runs the tests in Debian's chromium,
# firefox-esr and WebKitGTK (on a private Xvfb) against the headless runner given as the argument.
#   tests/web/run.sh build/ballistics
set -eu
program=$(realpath "$1")
cd "$(dirname "$0")"
# shellcheck source=scripts/packages.sh
. ../../scripts/packages.sh
# shellcheck disable=SC2086 # one word a package
../../scripts/install-packages.sh $web_packages $web_test_packages
../../web.sh --build
# The browsers are Debian's: no client may fetch one of its own. npm's cache and logs go to the
# build folder rather than the home folder.
export PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
# No package's install script runs either: the tests need none.
npm ci --no-audit --no-fund --no-update-notifier --loglevel=error --ignore-scripts \
    --cache "$(realpath ../../build-web)/npm-cache"

# shellcheck source=scripts/x_session.sh
source ../../scripts/x_session.sh
work=$(mktemp -d)
x_server=
trap '[ -n "$x_server" ] && kill "$x_server"; rm -rf "$work"' EXIT
start_private_x "$work"
BALLISTICS_PROGRAM=$program BALLISTICS_PAGE=$(realpath ../../build-web/ballistics.html) \
    node --test lesson.test.mjs chromium.test.mjs firefox.test.mjs webkit.test.mjs \
        old_browsers.test.mjs
# The teacher's dialogs, a class's lesson and the SCORM package after the others, one after the other: beside
# them, two browsers would race their real-time pacing.
BALLISTICS_PROGRAM=$program BALLISTICS_PAGE=$(realpath ../../build-web/ballistics.html) \
    node --test teacher.test.mjs
BALLISTICS_PROGRAM=$program BALLISTICS_PAGE=$(realpath ../../build-web/ballistics.html) \
    node --test class.test.mjs
BALLISTICS_PROGRAM=$program BALLISTICS_PAGE=$(realpath ../../build-web/ballistics.html) \
    node --test scorm.test.mjs

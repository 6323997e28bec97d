#!/bin/bash
# The page's tests: builds build-web/ballistics.html, installs the npm clients from the lock file
# and runs the tests in Debian's chromium, firefox-esr and WebKitGTK (on a private Xvfb) against
# the headless runner given as the argument. The engines' files run side by side.
#   tests/web/run.sh build/ballistics
set -eu
program=$(realpath "$1")
cd "$(dirname "$0")"
# A node of another origin brings its own npm, which Debian's npm package would conflict with.
packages="chromium firefox-esr webkit2gtk-driver xvfb xauth"
command -v node >/dev/null || packages="$packages nodejs"
command -v npm >/dev/null || packages="$packages npm"
# shellcheck disable=SC2086 # one word a package
../../scripts/install-packages.sh $packages
../../web.sh --build
# The browsers are Debian's: no client may fetch one of its own.
export PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
npm ci --no-audit --no-fund --loglevel=error

# shellcheck source=scripts/x_session.sh
source ../../scripts/x_session.sh
work=$(mktemp -d)
x_server=
trap '[ -n "$x_server" ] && kill "$x_server"; rm -rf "$work"' EXIT
start_private_x "$work"
BALLISTICS_PROGRAM=$program BALLISTICS_PAGE=$(realpath ../../build-web/ballistics.html) \
    node --test lesson.test.mjs chromium.test.mjs firefox.test.mjs webkit.test.mjs
# The teacher's dialogs after the others: beside them, two browsers would race its real-time
# pacing.
BALLISTICS_PROGRAM=$program BALLISTICS_PAGE=$(realpath ../../build-web/ballistics.html) \
    node --test teacher.test.mjs

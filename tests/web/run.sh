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
# The functions Asyncify instruments are those that can wait in the module this compiler makes.
version=$(NODE_PATH=/usr/share/nodejs emcc -dumpversion)
list=../../platform/browser/asyncify_only/$version.txt
if ! python3 ../../scripts/asyncify_only.py ../../build-web | diff -u "$list" - >&2; then
    echo "tests/web/run.sh: $list is not what scripts/asyncify_only.py finds (+) for" \
        "emscripten $version" >&2
    exit 1
fi
# The browsers are Debian's: no client may fetch one of its own. npm's cache and logs go to the
# build folder rather than the home folder.
export PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
# No package's install script runs either: the tests need none. A lock file that npm refuses is
# told in one line: which package, and why; one that a later publish would break is refused
# before npm is asked.
node lock_pins.mjs
cache=$(realpath ../../build-web)/npm-cache
if ! npm ci --no-audit --no-fund --no-update-notifier --loglevel=error --ignore-scripts \
    --cache "$cache" >"$cache.log" 2>&1; then
    reason=$(grep -m 1 -o "lock file's .*" "$cache.log" || grep -m 1 'npm error' "$cache.log")
    echo "tests/web/run.sh: npm ci refused tests/web/package-lock.json: ${reason:-see $cache.log}" >&2
    exit 1
fi

# shellcheck source=scripts/x_session.sh
source ../../scripts/x_session.sh
work=$(mktemp -d)
x_server=
trap '[ -n "$x_server" ] && kill "$x_server"; rm -rf "$work"' EXIT
start_private_x "$work"
page=$(realpath ../../build-web/ballistics.html)
export BALLISTICS_PROGRAM=$program BALLISTICS_PAGE=$page BALLISTICS_EMSCRIPTEN=$version
# Every file runs, whatever failed before it; the run fails after, naming the files that failed.
failed=()
run() { node --test "$@" || failed+=("$*"); }
run lesson.test.mjs chromium.test.mjs firefox.test.mjs webkit.test.mjs old_browsers.test.mjs
# The teacher's dialogs, a class's lesson and the SCORM package after the others, one after the
# other: beside them, two browsers would race their real-time pacing.
run teacher.test.mjs
run class.test.mjs
run scorm.test.mjs
if ((${#failed[@]})); then
    echo "tests/web/run.sh: failures in: $(IFS=';'; echo "${failed[*]}" | sed 's/;/; /g')" >&2
    exit 1
fi

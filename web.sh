#!/bin/sh
# Builds the lesson as one web page, build-web/ballistics.html, and serves it on this machine.
#   ./web.sh           build, then serve on http://127.0.0.1:8080/ (or PORT from the environment)
#   ./web.sh --build   only build
set -eu
cd "$(dirname "$0")"
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
# shellcheck disable=SC2086 # one word a package
scripts/install-packages.sh $web_packages
# Linking with Debian's emscripten needs its node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DBALLISTICS_TESTS=OFF \
    >/dev/null
cmake --build build-web
[ "${1:-}" = --build ] && exit 0
# Only the page is served, and only to this machine.
site=build-web/site
mkdir -p "$site"
cp build-web/ballistics.html "$site/index.html"
port=${PORT:-8080}
echo "Open http://127.0.0.1:$port/ in a browser; Ctrl+C stops the server."
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"

#!/bin/sh
# Builds the lesson twice, plainly and with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test in both; the real-window test runs under its own Xvfb.
set -eu
cd "$(dirname "$0")"
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
# Every stage's packages at once, before anything is built.
# shellcheck disable=SC2086 # one word a package
scripts/install-packages.sh $build_packages $test_packages $package_packages \
    $package_test_packages $web_packages $web_test_packages $fuzz_packages
# The tools the stages run (openbox, the browsers, rpm, npm) keep their settings and caches in a
# home of their own in the build folder, so that a run leaves nothing outside the clone. The
# user's own npm settings, such as a proxy, still hold.
if [ -n "${HOME:-}" ] && [ -z "${NPM_CONFIG_USERCONFIG:-}" ]; then
    export NPM_CONFIG_USERCONFIG="$HOME/.npmrc"
fi
home=$PWD/build/home
mkdir -p "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state"
# The checks that only root can run say so, and are listed again at the end.
BALLISTICS_SKIPPED=$home/skipped.txt
rm -f "$BALLISTICS_SKIPPED"
export BALLISTICS_SKIPPED
# Also when a stage fails: whoever reads its failure should know what did not run at all.
skipped() {
    if [ -s "$BALLISTICS_SKIPPED" ]; then
        echo "test.sh: skipped as not root: $(paste -sd ';' "$BALLISTICS_SKIPPED" | sed 's/;/; /g');" \
            "sudo ./test.sh runs them"
    fi
}
trap skipped EXIT
for variant in build:OFF build-sanitize:ON; do
    folder=${variant%%:*}
    sanitize=${variant##*:}
    # The benchmarks are built with the plain build, so they keep building; bench/run.sh runs them.
    bench=ON
    [ "$sanitize" = ON ] && bench=OFF
    cmake -S . -B "$folder" -G Ninja -DBALLISTICS_TESTS=ON -DBALLISTICS_SANITIZE="$sanitize" \
        -DBALLISTICS_BENCH="$bench" >/dev/null
    cmake --build "$folder"
    ctest --test-dir "$folder" --output-on-failure --no-tests=error -j "$(nproc)"
done
# The .deb and the .rpm, unpacked and checked, and as root installed into Debian 11 and 13 and an
# empty rpm root; then built again in two fresh clones, with the page, to the same bytes.
tests/package_test.sh
tests/reproducible_test.sh
# The web page, in Debian's chromium, firefox-esr and WebKitGTK, against the plain build's
# headless runner.
tests/web/run.sh build/ballistics

# The fuzz targets, built with clang, from their seeds alone, so that every run takes the same
# minute: failing on any crash, sanitizer report, leak or time-out. bench/fuzz_campaign.sh runs
# them for longer.
# shellcheck disable=SC2086 # one word a package
scripts/install-packages.sh $fuzz_packages
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DBALLISTICS_FUZZ=ON \
    -DBALLISTICS_TESTS=OFF >/dev/null
cmake --build build-fuzz
rm -rf build-fuzz/fuzz/corpus
fuzz/run.sh build-fuzz 40 20

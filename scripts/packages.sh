# shellcheck shell=sh disable=SC2034 # the lists are read by the scripts that source this
# The Debian packages of each stage, sourced by the scripts that run the stages. A script asks
# scripts/install-packages.sh for those of every stage it runs in one call, before it builds
# anything, so that whoever is not root gets one line naming all that is missing; a stage run on
# its own asks again, and finds them installed.
build_packages="cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev"
# The unit tests and the real window under Xvfb.
test_packages="libgtest-dev xvfb xauth xdotool openbox wmctrl x11-utils"
package_packages="dpkg-dev file rpm"
package_test_packages="lintian desktop-file-utils appstream man-db xvfb xauth xdotool"
web_packages="cmake ninja-build emscripten python3"
web_test_packages="chromium"
# A node of another origin brings its own npm, which Debian's npm package would conflict with.
command -v node >/dev/null || web_test_packages="$web_test_packages nodejs"
command -v npm >/dev/null || web_test_packages="$web_test_packages npm"
fuzz_packages="clang-14 libclang-rt-14-dev"

# shellcheck shell=sh disable=SC2034 # the lists are read by the scripts that source this
# The Debian packages of each stage, sourced by the scripts that run the stages. A script asks
# scripts/install-packages.sh for those of every stage it runs in one call, before it builds
# anything, so that whoever is not root gets one line naming all that is missing; a stage run on
# its own asks again, and finds them installed.
build_packages="cmake ninja-build g++ pkg-config libsdl2-dev libx11-dev libpng-dev"
# The unit tests, the real window under Xvfb, and the printed cards (in chromium, read back as
# text).
test_packages="libgtest-dev xvfb xauth xdotool openbox wmctrl x11-utils python3 chromium poppler-utils"
# The packages are built as root in a Debian 11 chroot made with debootstrap (this system's SDL
# headers give the functions the window calls); anyone else builds them on this system.
if [ "$(id -u)" -eq 0 ]; then
    package_packages="debootstrap libsdl2-dev"
else
    package_packages="$build_packages dpkg-dev file rpm"
fi
# The checks read the .rpm with rpm itself, which rpmlint does not bring; the packages are built
# again in two clones made with git.
package_test_packages="lintian rpmlint rpm file dpkg-dev libsdl2-dev desktop-file-utils appstream
    man-db xvfb xauth xdotool git"
web_packages="cmake ninja-build emscripten python3"
web_test_packages="chromium firefox-esr webkit2gtk-driver xvfb xauth libxml2-utils"
# A node of another origin brings its own npm, which Debian's npm package would conflict with.
command -v node >/dev/null || web_test_packages="$web_test_packages nodejs"
command -v npm >/dev/null || web_test_packages="$web_test_packages npm"
# The default clang of each release (14 on Debian 12, 19 on Debian 13): no versioned one is in both.
fuzz_packages="clang libclang-rt-dev"

#!/bin/sh
# Builds the .deb and the .rpm of the lesson into build-package/, with the compiler and linker
# flags of Debian's own packages (hardening included) and the program stripped.
set -eu
cd "$(dirname "$0")"
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
# shellcheck disable=SC2086 # one word a package
scripts/install-packages.sh $build_packages $package_packages
folder=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -fno-ident" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=None -DBALLISTICS_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$folder"
rm -f "$folder"/ballistics[-_]*.deb "$folder"/ballistics[-_]*.rpm
# rpmbuild keeps a database in the home folder: it gets one of its own in the build folder.
(cd "$folder" && HOME="$PWD/home" cpack -G "DEB;RPM" >cpack.log 2>&1) || {
    cat "$folder/cpack.log" >&2
    exit 1
}
ls "$folder"/ballistics[-_]*.deb "$folder"/ballistics[-_]*.rpm

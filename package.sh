#!/bin/sh
# Builds the .deb and the .rpm of the lesson into build-package/, with the compiler and linker
# flags of Debian's own packages (hardening included) and the program stripped.
set -eu
cd "$(dirname "$0")"
scripts/install-packages.sh cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev dpkg-dev file rpm
folder=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -fno-ident" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=None -DBALLISTICS_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$folder"
rm -f "$folder"/ballistics[-_]*.deb "$folder"/ballistics[-_]*.rpm
(cd "$folder" && cpack -G "DEB;RPM" >cpack.log 2>&1) || {
    cat "$folder/cpack.log" >&2
    exit 1
}
ls "$folder"/ballistics[-_]*.deb "$folder"/ballistics[-_]*.rpm

#!/bin/sh
# Builds the lesson afresh and packs the .deb and the .rpm into the folder given, with the
# compiler and linker flags of Debian's own packages (hardening included), the C++ library linked
# in and the program stripped. package.sh runs it in a Debian 11 chroot, whose glibc the package
# then needs at least, with SOURCE_DATE_EPOCH set and the commit the sources come from as its
# second argument.
set -eu
folder=$1
commit=$2
# The packages' folders and files are open to every account, and their bytes the same, whatever
# the umask of whoever builds them.
umask 022
# A folder configured before would keep its flags.
rm -rf "$folder"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Build paths are mapped to "." and the compiler's options are kept out of the debug data (which
# the build id covers), so that the program does not depend on the folder it was built in.
# libstdc++ is linked in, since systems with glibc 2.28 have an older one; libgcc's unwinder is
# the system's libgcc_s (the same since GCC 4.2), since the program and the window module each
# with a copy of their own could not pass the exception that ends the program from one to the
# other: the program's copy, never set up, aborts.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -fno-ident \
-gno-record-gcc-switches -include $PWD/packaging/glibc_2_28.h" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS) -static-libstdc++ -shared-libgcc" \
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=None -DBALLISTICS_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_STRIP="$PWD/packaging/strip.sh" \
    -DBALLISTICS_COMMIT="$commit" -DBALLISTICS_RPM_LAYOUT=OFF >/dev/null
cmake --build "$folder"
# The .rpm puts the window module and the licence where its family expects them: the same
# program, installed by other rules, so the second build compiles nothing.
# rpmbuild keeps a database in the home folder: it gets one of its own in the build folder.
for generator in DEB:OFF RPM:ON; do
    cmake "$folder" -DBALLISTICS_RPM_LAYOUT="${generator#*:}" >/dev/null
    cmake --build "$folder"
    (cd "$folder" && HOME="$PWD/home" cpack -G "${generator%:*}" >>cpack.log 2>&1) || {
        cat "$folder/cpack.log" >&2
        exit 1
    }
done

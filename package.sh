#!/bin/sh
# Builds the .deb and the .rpm of the lesson into build-package/ and prints their SHA-256.
# As root the build runs in a minimal Debian 11 chroot, made once with debootstrap and kept in
# build-package/chroots/ (or in the folder BALLISTICS_CHROOTS names), so that the packages
# install on every system with glibc 2.28 or later; anyone else gets packages built on this
# system, which need its libraries. The packages' times are the last commit's, so that two
# builds of one commit give the same files.
set -eu
cd "$(dirname "$0")"
# The packages' modes are their own, whatever the umask of whoever builds them.
umask 022
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
# shellcheck disable=SC2086 # one word a package
scripts/install-packages.sh $package_packages
folder=build-package
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    SOURCE_DATE_EPOCH=$(date +%s -d \
        "$(sed -n 's/^ -- .*>  //p' packaging/changelog.in | head -n 1)")
export SOURCE_DATE_EPOCH
# The metainfo's screenshots are named at this commit.
commit=$(git rev-parse HEAD 2>/dev/null) || commit=
rm -f "$folder"/ballistics[-_]*.deb "$folder"/ballistics[-_]*.rpm
if [ "$(id -u)" -eq 0 ]; then
    . packaging/chroot.sh
    chroot=${BALLISTICS_CHROOTS:-$folder/chroots}/bullseye-build
    make_chroot bullseye "$chroot" g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev \
        dpkg-dev file rpm
    # The SDL version the .deb asks for comes from the functions the window module calls.
    mkdir -p "$chroot/etc/dpkg/symbols"
    awk -f packaging/sdl_symbols.awk /usr/include/SDL2/*.h \
        >"$chroot/etc/dpkg/symbols/libsdl2-2.0-0:$(dpkg --print-architecture).symbols"
    # libgcc_s is libgcc1 on Debian 10 and the systems built on it (Astra Linux 1.7).
    sed '1s/.*/libgcc_s.so.1 libgcc-s1 #MINVER# | libgcc1 (>= 1:4.2)/' \
        "$chroot/var/lib/dpkg/info/libgcc-s1:$(dpkg --print-architecture).symbols" \
        >"$chroot/etc/dpkg/symbols/libgcc-s1:$(dpkg --print-architecture).symbols"
    tree=$folder/bullseye
    echo "package.sh: building the .deb and the .rpm in $chroot" >&2
    in_chroot "$chroot" "$PWD" sh -c 'cd /src && packaging/build.sh "$1" "$2"' sh "$tree" "$commit"
    mv "$tree"/ballistics[-_]*.deb "$tree"/ballistics[-_]*.rpm "$folder"/
    cd "$folder"
    sha256sum ballistics[-_]*.deb ballistics[-_]*.rpm
else
    tree=$folder/native
    echo "package.sh: building the .deb and the .rpm on this system" >&2
    packaging/build.sh "$tree" "$commit"
    # Built on this system, the packages need its glibc: their names say so, so that no one
    # takes them for the ones that install everywhere.
    glibc=$(getconf GNU_LIBC_VERSION | sed 's/.* //')
    for package in "$tree"/ballistics[-_]*.deb "$tree"/ballistics[-_]*.rpm; do
        name=$(basename "$package")
        mv "$package" "$folder/${name%.*}.glibc-$glibc.${name##*.}"
    done
    cd "$folder"
    sha256sum ballistics[-_]*.deb ballistics[-_]*.rpm
    echo "package.sh: not root, so these packages need glibc $glibc or newer, as this system" \
        "has, and are named so; as root it builds them for every system with glibc 2.28 or later" >&2
fi

#!/bin/bash
# The packages from the outside: package.sh builds them, lintian checks the .deb, which is then
# unpacked into a scratch folder (installing it would touch the machine the tests run on); the
# program found there runs, and the menu entry, icons, metainfo and manual pages are where the
# entry and the metainfo say they are, and pass their validators.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
# shellcheck disable=SC2086 # one word a package
scripts/install-packages.sh $package_packages $package_test_packages || exit 1
./package.sh >/dev/null || exit 1
deb=$(echo build-package/ballistics_*.deb)
rpm=$(echo build-package/ballistics-*.rpm)
work=$(mktemp -d)
x_server=
cleanup() {
    [[ -n $x_server ]] && kill "$x_server" 2>/dev/null && wait "$x_server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/checks.sh
source tests/checks.sh
export LC_ALL=C.UTF-8

# The one warning left is explained in the README: the package closes no Debian bug, since it
# is not uploaded to Debian.
# lintian leaves a file of its own in the temporary folder: in the scratch folder, it goes with it.
TMPDIR=$work lintian --fail-on none "$deb" >"$work/lintian.txt" 2>&1
check "lintian runs" test $? -eq 0
grep -E '^[EW]: ' "$work/lintian.txt" | grep -v ' initial-upload-closes-no-bugs ' >"$work/lintian-left.txt"
cat "$work/lintian-left.txt"
check "lintian finds no errors and no unexplained warnings" test ! -s "$work/lintian-left.txt"
control() { dpkg-deb -f "$deb" "$1"; }
check "the dependencies come from the program's libraries" \
    grep -q 'libpng16-16.*libsdl2-2.0-0' <<<"$(control Depends)"
check "the section is education" test "$(control Section)" = education
check "the description has both languages" \
    grep -q 'school physics.*Пушка стоит' <<<"$(control Description | tr '\n' ' ')"

root=$work/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/ballistics
"$program" --headless --keys 'Space wait:3' --settle 0 --dump-text >"$work/menu.txt"
check "the installed program runs headless" test $? -eq 0
check "and shows the menu" grep -q "^ *ДЕМОНСТРАЦИЯ$" "$work/menu.txt"
# The window is a module beside the installed program's library folder, not in the build tree.
# shellcheck source=scripts/x_session.sh
source scripts/x_session.sh
# Starts an installed program, checks that its window opens (saying the first words given), and
# that SIGTERM closes it with status 0 and nothing on stderr (saying the second).
window_opens_and_closes() { # program, stderr file, opens, closes
    HOME=$work "$1" 2>"$2" &
    window_program=$!
    check "$3" timeout 10 xdotool search --sync --pid "$window_program"
    kill -TERM "$window_program"
    wait "$window_program"
    check "$4" test $? -eq 0 -a ! -s "$2"
}
if start_private_x "$work"; then
    window_opens_and_closes "$program" "$work/window.err" \
        "the installed program opens its window" "and closes it on SIGTERM with status 0"
else
    check "a private X server starts" false
fi
version=$("$program" --version)
check "the program's version is the package's" test "$(control Version)" = "${version#ballistics }-1"

# The menu entry and what it names.
entries=("$root"/usr/share/applications/*.desktop)
entry=${entries[0]}
check "one menu entry" test ${#entries[@]} -eq 1 -a -f "$entry"
check "desktop-file-validate reports nothing, not even a hint" test -z "$(desktop-file-validate "$entry" 2>&1)"
# A key of the entry's main group, or of the group given second.
key() { sed -n "/^\[${2:-Desktop Entry}\]/,/^\[/ s/^$1=//p" "$entry"; }
check "the entry starts the installed program" test -x "$root/usr/bin/$(key Exec)"
check "the entry has one main category, Education" test "$(key Categories)" = "Education;Physics;"
check "its second action asks for a variant" \
    test "$(key Actions)/$(key Name 'Desktop Action variant')/$(key Exec 'Desktop Action variant')" = \
    "variant;class;/Баллистика: свой вариант/ballistics --ask-variant"
check "its third action asks for a class and a number" \
    test "$(key Name 'Desktop Action class')/$(key Exec 'Desktop Action class')" = \
    "Баллистика: работа класса/ballistics --ask-class"
check "the entry is Russian with an English name" test "$(key Name)/$(key 'Name\[en\]')" = Баллистика/Ballistics
icon=$(key Icon)
wrong=$(for size in 16 32 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ "$(od -An -tx1 -j16 -N8 "$png" 2>/dev/null | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
        echo "$size"
done | paste -sd' ')
check "the icon is there at every size, as wide and high as its folder says${wrong:+ (not $wrong)}" \
    test -z "$wrong"

# The metainfo and what it names.
id=$(basename "$entry" .desktop)
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
check "the metainfo is named after the entry" test -f "$metainfo"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1
check "appstreamcli validates the metainfo" test $? -eq 0
grep -E '^[EW]: ' "$work/appstream.txt"
tag() { sed -n "s|.*<$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo"; }
check "the metainfo has the entry's id" test "$(tag id)" = "$id"
check "the metainfo launches the entry" test "$(tag launchable)" = "$id.desktop"
check "the metainfo's program is installed" test -x "$root/usr/bin/$(tag binary)"
check "the newest release is this version" \
    test "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -1)" = "${version#ballistics }"
# Every address is under the project's home, the package's homepage, and each screenshot is named
# at the commit the package was built from, where it exists.
home=$(control Homepage)
check "the metainfo's home is the package's" test "$(tag url)" = "$home"
check "the copyright file names the same home" \
    grep -qx "Source: $home" "$root/usr/share/doc/ballistics/copyright"
commit=$(git rev-parse HEAD)
absent=$(tag image | while read -r image; do
    file=${image#"$home/raw/$commit/"}
    [ "$file" != "$image" ] && git cat-file -e "$commit:$file" 2>/dev/null || echo "$image"
done)
check "the screenshots are this commit's files${absent:+ (not $absent)}" test -z "$absent"
# Each screenshot is a 4:3 picture in docs/screenshots/, as wide and high as the metainfo says.
sizes='s|.*<image [^>]*width="\([0-9]*\)" height="\([0-9]*\)"[^>]*>\(.*\)</image>.*|\1 \2 \3|p'
strange=$(sed -n "$sizes" "$metainfo" | while read -r width height image; do
    png=docs/screenshots/$(basename "$image")
    size=$(od -An -tx1 -j16 -N8 "$png" 2>/dev/null | tr -d ' \n')
    [ "${image%/docs/screenshots/*}" != "$image" ] && [ "$((width * 3))" -eq "$((height * 4))" ] &&
        [ "$size" = "$(printf '%08x%08x' "$width" "$height")" ] || echo "$image"
done)
check "the screenshots are 4:3 pictures in docs/screenshots, as given${strange:+ (not $strange)}" \
    test "$(tag image | wc -l)" -eq "$(grep -c '<image [^>]*width=' "$metainfo")" -a -z "$strange"
check "the metainfo names the licence" test "$(tag project_license)" = GPL-3.0-or-later

# The manual pages render cleanly and cover every option the program lists in its help.
for page in man1/ballistics.1.gz ru/man1/ballistics.1.gz; do
    file=$root/usr/share/man/$page
    MANWIDTH=80 man --warnings -l "$file" >"$work/page.txt" 2>"$work/warnings.txt"
    check "$page renders" test $? -eq 0 -a -s "$work/page.txt"
    check "$page renders without warnings" test ! -s "$work/warnings.txt"
    cat "$work/warnings.txt"
    source=$(zcat "$file" | sed 's/\\-/-/g')
    missing=$(for option in $("$program" --help | grep -o -- '--[a-z-]*' | sort -u); do
        grep -q -- "$option" <<<"$source" || echo "$option"
    done | paste -sd' ')
    check "$page describes every option of --help${missing:+ (not $missing)}" test -z "$missing"
done

# Every account may read the packages' files and enter their folders, whatever the umask of
# whoever built them.
check "the .deb's folders are 0755 and its files 0644 or 0755" \
    test -z "$(dpkg-deb -c "$deb" | awk '!/^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) /')"

# The .rpm comes from the same settings: the same files and the same libraries, but for the
# window module in the rpm family's library folder and the licence's text, marked as the
# licence. rpm opens a database even to read a package file: a scratch one, not one in the home
# folder.
rpm_query() { rpm --dbpath "$work/rpmdb" "$@"; }
rpm_files=$(rpm_query -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$rpm")
check "the .rpm holds the files of the .deb, the module under /usr/lib64, and the licence" \
    test "$(awk '!/^d/ {print $2}' <<<"$rpm_files" | sort)" = \
    "$( (cd "$root" && find . ! -type d ! -name changelog.Debian.gz |
        sed 's|^\.||; s|^/usr/lib/[^/]*-linux-gnu/|/usr/lib64/|'
        echo /usr/share/licenses/ballistics/COPYING) | sort)"
check "its licence is marked as the licence" \
    test "$(rpm_query -qpL "$rpm")" = /usr/share/licenses/ballistics/COPYING
check "it owns only folders of its own" \
    test "$(awk '/^d/ {print $2}' <<<"$rpm_files" | grep -v '/ballistics$')" = ""
check "its folders are 0755 and its files 0644 or 0755" \
    test -z "$(grep -Ev '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) ' <<<"$rpm_files")"
requires=$(rpm_query -qpR "$rpm")
check "the .rpm requires the program's libraries" test -n "$(grep '^libSDL2-2.0.so.0' <<<"$requires")" \
    -a -n "$(grep '^libpng16.so.16' <<<"$requires")"

# What every system since 2019 has: libstdc++ inside, no glibc symbol newer than 2.28 in
# any file, and an SDL no newer than the functions called. Only a root build, made in the Debian
# 11 chroot, is meant to run elsewhere.
elf_files=$(find "$root" -type f -exec sh -c 'head -c4 "$1" | grep -q "ELF"' sh {} \; -print)
if [[ $(id -u) -eq 0 ]]; then
    newest=$(for file in $elf_files; do
        objdump -T "$file" | grep -o 'GLIBC_[0-9.]*' | sort -uV | tail -n 1 | sed "s|^|$file |"
    done)
    echo "$newest" | sed "s|$root||"
    check "no file needs a glibc newer than 2.28" \
        test -z "$(echo "$newest" | awk '{print $2}' | sed 's/GLIBC_//' |
            while read -r version; do
                dpkg --compare-versions "$version" gt 2.28 && echo "$version"
            done)"
    check "the program and the window module are both checked" \
        test "$(echo "$newest" | wc -l)" -eq 2
    check "the .deb takes libgcc_s under its names before and since Debian 11" \
        grep -q 'libgcc-s1 (>= [0-9.]*) | libgcc1 (>= 1:[0-9.]*)' <<<"$(control Depends)"
    # The SDL the .deb asks for is the newest "available since" version, in SDL's own headers,
    # of the functions the window module calls; and 2.0.9 or older, as Astra Linux 1.7 has.
    module=$(echo "$root"/usr/lib/*/ballistics/ballistics-window.so)
    since=$(objdump -T "$module" | awk '/UND/ && / SDL_/ {print $NF}' | while read -r function; do
        awk -v f="$function" '/\\since This function is available since SDL / {v = $NF}
            $0 ~ "SDLCALL " f "( *\\(|$)" {sub(/\.$/, "", v); print v; exit}' /usr/include/SDL2/*.h
    done | sort -V | tail -n 1)
    wanted=$(control Depends | grep -o 'libsdl2-2.0-0 (>= [^)]*)' | sed 's/.*>= //; s/)//')
    check "the .deb asks for SDL $wanted, the newest its functions need ($since), at most 2.0.9" \
        bash -c "[ -n '$since' ] && [ '$wanted' = '$since' ] &&
            dpkg --compare-versions '$wanted' le 2.0.9"
else
    skip "the glibc, libgcc and SDL versions (the portable packages are built as root only)"
fi
check "no file links libstdc++ dynamically" \
    test -z "$(for file in $elf_files; do readelf -d "$file" | grep -F 'libstdc++'; done)"
check "no file has a .comment section" \
    test -z "$(for file in $elf_files; do readelf -S "$file" | grep -F .comment; done)"
# The .rpm for ALT (p10, p11), RED OS and Fedora: only rpmlib features and a digest that the rpm of
# each has (ALT's is its own fork of rpm 4.13; packaging/README.md gives the sources).
allowed='CompressedFileNames FileDigests PayloadFilesHavePrefix PayloadIsXz VersionedDependencies
ExplicitPackageProvide'
strange=$(rpm_query -qpR "$rpm" | sed -n 's/^rpmlib(\([^)]*\)).*/\1/p' |
    grep -vxF -f <(tr ' ' '\n' <<<"$allowed"))
check "the .rpm needs only rpmlib features every target has${strange:+ (not $strange)}" \
    test -z "$strange"
requires=$(rpm_query -qpR "$rpm")
twice=$(sort <<<"$requires" | uniq -d | paste -sd' ')
check "the .rpm asks for each of its requirements once${twice:+ (not $twice)}" test -z "$twice"
absent=$(for library in 'libSDL2-2.0.so.0()(64bit)' 'libX11.so.6()(64bit)' \
    'libpng16.so.16()(64bit)' 'libc.so.6(GLIBC_2.28)(64bit)' 'libgcc_s.so.1()(64bit)'; do
    grep -qxF "$library" <<<"$requires" || echo "$library"
done | paste -sd' ')
check "and for the libraries of the program and its window module${absent:+ (not $absent)}" \
    test -z "$absent"
check "the .rpm has no scriptlets and needs no shell" \
    test -z "$(rpm_query -qp --scripts "$rpm")$(grep -x '/bin/sh' <<<"$requires")"
description() { LANGUAGE=$1 rpm_query -qp --qf '%{SUMMARY}/%{DESCRIPTION}' "$rpm" | head -n 1; }
check "the .rpm's summary and description are English, and Russian for a Russian reader" \
    grep -q '^Physics lesson: .*/A lesson on one .*|Урок физики: .*/Урок по одной ' \
    <<<"$(description C)|$(description ru)"
check "the .rpm's files have SHA-256 digests and its payload is gzip" \
    test "$(rpm_query -qp --qf '%{FILEDIGESTALGO} %{PAYLOADCOMPRESSOR}' "$rpm")" = "8 gzip"
check "the .rpm says its licence, packager and build host" \
    test "$(rpm_query -qp --qf '%{LICENSE}|%{PACKAGER}|%{BUILDHOST}' "$rpm")" = \
    "GPL-3.0-or-later|$(control Maintainer)|ballistics-build"
first_item=$(zcat "$root/usr/share/doc/ballistics/changelog.Debian.gz" | sed -n 's/^  \* //p' |
    head -n 1)
check "the .rpm's changelog is the .deb's" \
    test "$(rpm_query -qp --changelog "$rpm" | sed -n '2p')" = "- $first_item"
# rpmlint's one error is the missing signature: a repository signs what it takes in.
HOME=$work rpmlint "$rpm" >"$work/rpmlint.txt" 2>&1
grep ': E: ' "$work/rpmlint.txt" | grep -v ': E: no-signature' >"$work/rpmlint-left.txt"
cat "$work/rpmlint-left.txt"
check "rpmlint finds no error but the missing signature" test ! -s "$work/rpmlint-left.txt"

# Installed for real: the .rpm into an empty root, the .deb with apt into minimal Debian 11 and
# 13 systems, each program then run headless and in a window on the private X server.
if [[ $(id -u) -ne 0 ]]; then
    skip "the rpm's install, the .deb's into Debian 11 and 13, and Debian 13's validators (in chroots, as root)"
    exit $((failures > 0))
fi
rpm_root=$work/rpm-root
# Debian 12's rpm asks for alien instead of a direct install unless told that it is meant, as
# into a root of its own it is; Debian 13's asks nothing and knows no such option.
force_debian=()
rpm --help | grep -q -- --force-debian && force_debian=(--force-debian)
rpm --root "$rpm_root" --initdb &&
    rpm --root "$rpm_root" -i --nodeps --noscripts "${force_debian[@]}" "$rpm"
check "the .rpm installs into an empty root" test $? -eq 0
"$rpm_root/usr/bin/ballistics" --headless --keys 'Space wait:3' --settle 0 --dump-text \
    >"$work/rpm-menu.txt"
check "and runs from there" grep -q "^ *ДЕМОНСТРАЦИЯ$" "$work/rpm-menu.txt"
window_opens_and_closes "$rpm_root/usr/bin/ballistics" "$work/rpm-window.err" \
    "and opens its window, the module found under /usr/lib64" \
    "which closes on SIGTERM with status 0"

# shellcheck source=packaging/chroot.sh
source packaging/chroot.sh
chroots=${BALLISTICS_CHROOTS:-build-package/chroots}
for suite in bullseye:11 trixie:13; do
    release=${suite#*:}
    suite=${suite%:*}
    if ! make_chroot "$suite" "$chroots/$suite"; then
        check "a minimal Debian $release is made" false
        continue
    fi
    echo "package_test: installing the .deb into Debian $release and running it there" >&2
    system=$work/$suite
    cp -a "$chroots/$suite" "$system"
    cp "$deb" "$system/tmp/ballistics.deb"
    in_chroot "$system" - sh -c 'apt-get update -q && apt-get install -y -q /tmp/ballistics.deb' \
        >"$work/$suite-apt.txt" 2>&1
    check "Debian $release installs the .deb with apt-get" test $? -eq 0 ||
        tail -n 20 "$work/$suite-apt.txt"
    in_chroot "$system" - ballistics --headless --keys 'Space wait:3' --settle 0 --dump-text \
        >"$work/$suite-menu.txt" 2>&1
    check "and runs it headless" grep -q "^ *ДЕМОНСТРАЦИЯ$" "$work/$suite-menu.txt"
    in_chroot "$system" - ballistics 2>"$work/$suite-window.err" &
    starter=$!
    window=$(timeout 15 xdotool search --sync --class '^ballistics$' | head -n 1)
    check "and in a window" test -n "$window"
    pid=$(xdotool getwindowpid "$window" 2>/dev/null)
    [[ -n $pid ]] && kill -TERM "$pid"
    wait "$starter"
    check "which closes on SIGTERM with status 0" test $? -eq 0 -a -n "$pid"
    cat "$work/$suite-window.err"
    # Everything the README's test command installs, as root would, exists in Debian 13.
    if [[ $release == 13 ]]; then
        cp scripts/packages.sh "$system/tmp/packages.sh"
        # shellcheck disable=SC2016 # expanded in the chroot
        in_chroot "$system" - sh -c '. /tmp/packages.sh && apt-get install -s -q $build_packages \
            $test_packages $package_packages $package_test_packages $web_packages \
            $web_test_packages $fuzz_packages' >"$work/$suite-simulated.txt" 2>&1
        check "Debian $release has every package ./test.sh installs" test $? -eq 0 ||
            grep -E '^E: ' "$work/$suite-simulated.txt"
    fi
done

# Inside a plain chroot, where / is no mount point, the chroots cannot be made, and the reason
# says so before any debootstrap.
if [[ -d $work/trixie ]]; then
    cp packaging/chroot.sh "$work/trixie/tmp/chroot.sh"
    chroot "$work/trixie" /bin/sh -c '. /tmp/chroot.sh && make_chroot trixie /tmp/nested' \
        >"$work/nested.txt" 2>&1
    check "a chroot inside a chroot is refused, naming / as no mount point" \
        test $? -ne 0 -a -n "$(grep -F '/ is not a mount point' "$work/nested.txt")" \
        -a ! -e "$work/trixie/tmp/nested.log"
fi

# The newest Debian's validators: its appstreamcli and lintian, in a Debian 13 root of their own.
tools=$chroots/trixie-tools
# Its rpmlint checks each language of the description with its own dictionary.
if make_chroot trixie "$tools" appstream lintian desktop-file-utils rpmlint rpm hunspell-en-us \
    hunspell-ru; then
    mkdir "$work/newest"
    cp "$deb" "$rpm" "$metainfo" "$entry" "$work/newest/"
    in_chroot "$tools" "$work/newest" sh -c 'appstreamcli validate --no-net /src/*.metainfo.xml' \
        >"$work/newest-appstream.txt" 2>&1
    check "Debian 13's appstreamcli validates the metainfo" test $? -eq 0 ||
        cat "$work/newest-appstream.txt"
    grep -E '^[EW]: ' "$work/newest-appstream.txt"
    in_chroot "$tools" "$work/newest" sh -c 'desktop-file-validate /src/*.desktop' \
        >"$work/newest-desktop.txt" 2>&1
    check "and its desktop-file-validate reports nothing" \
        test $? -eq 0 -a ! -s "$work/newest-desktop.txt" || cat "$work/newest-desktop.txt"
    in_chroot "$tools" "$work/newest" sh -c 'lintian --fail-on none /src/*.deb' \
        >"$work/newest-lintian.txt" 2>&1
    check "Debian 13's lintian runs" test $? -eq 0
    grep -E '^[EW]: ' "$work/newest-lintian.txt" | grep -v ' initial-upload-closes-no-bugs ' \
        >"$work/newest-lintian-left.txt"
    cat "$work/newest-lintian-left.txt"
    check "and finds no errors and no unexplained warnings" test ! -s "$work/newest-lintian-left.txt"
    in_chroot "$tools" "$work/newest" sh -c 'HOME=/tmp rpmlint /src/*.rpm' \
        >"$work/newest-rpmlint.txt" 2>&1
    grep ': E: ' "$work/newest-rpmlint.txt" | grep -v ': E: no-signature' \
        >"$work/newest-rpmlint-left.txt"
    cat "$work/newest-rpmlint-left.txt"
    check "Debian 13's rpmlint finds no error but the missing signature, spelling included" \
        test ! -s "$work/newest-rpmlint-left.txt" -a -s "$work/newest-rpmlint.txt"
else
    check "a Debian 13 root with its validators is made" false
fi

exit $((failures > 0))

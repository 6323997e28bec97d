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
scripts/install-packages.sh $build_packages $package_packages $package_test_packages || exit 1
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
failures=0
check() { # description, then the test command
    local what=$1
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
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
if start_private_x "$work"; then
    HOME=$work "$program" 2>"$work/window.err" &
    window_program=$!
    check "the installed program opens its window" \
        timeout 10 xdotool search --sync --pid "$window_program"
    kill -TERM "$window_program"
    wait "$window_program"
    check "and closes it on SIGTERM with status 0" test $? -eq 0 -a ! -s "$work/window.err"
else
    check "a private X server starts" false
fi
version=$("$program" --version)
check "the program's version is the package's" test "$(control Version)" = "${version#ballistics }-1"

# The menu entry and what it names.
entries=("$root"/usr/share/applications/*.desktop)
entry=${entries[0]}
check "one menu entry" test ${#entries[@]} -eq 1 -a -f "$entry"
check "desktop-file-validate reports nothing" test -z "$(desktop-file-validate --no-hints "$entry" 2>&1)"
key() { sed -n "s/^$1=//p" "$entry"; }
check "the entry starts the installed program" test -x "$root/usr/bin/$(key Exec)"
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
strange=$(for image in $(tag image); do
    [ "${image%/docs/*}" != "$image" ] && [ -f "docs/$(basename "$image")" ] || echo "$image"
done)
check "the screenshots are the README's pictures" test -n "$(tag image)" -a -z "$strange"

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

# The .rpm comes from the same settings: the same files and the same libraries. rpm opens a
# database even to read a package file: a scratch one, not one in the home folder.
rpm_query() { rpm --dbpath "$work/rpmdb" "$@"; }
check "the .rpm holds the files of the .deb" test "$(rpm_query -qpl "$rpm" | grep -v '/\.build-id' |
    while read -r f; do [ -d "$root$f" ] || echo "$f"; done | sort)" = \
    "$(cd "$root" && find . ! -type d | sed 's/^\.//' | sort)"
requires=$(rpm_query -qpR "$rpm")
check "the .rpm requires the program's libraries" test -n "$(grep '^libSDL2-2.0.so.0' <<<"$requires")" \
    -a -n "$(grep '^libpng16.so.16' <<<"$requires")"

exit $((failures > 0))

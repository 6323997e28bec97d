#!/bin/bash
# Two builds of one commit, in two clones in folders of different names and depths and under
# different umasks, give the same .deb, .rpm and page to the byte: what a school downloads can be
# checked against a build of its own. Whatever else web.sh --build leaves in build-web/ as
# ballistics*.html or *.zip is compared too. The packages are meant to be the same only as root builds them, in the Debian 11 chroot.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=tests/checks.sh
source tests/checks.sh
if [[ $(id -u) -ne 0 ]]; then
    skip "reproducible packages (they are built in a chroot, as root only)"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The clones share this clone's chroot, which is not part of what is compared.
export BALLISTICS_CHROOTS=$PWD/build-package/chroots
# The second clone is made and built under umask 077, as on a hardened server: its files are
# then private to root, and what is built from them must not be.
for clone in first:022 second/one/level/deeper:077; do
    mask=${clone#*:}
    clone=${clone%:*}
    (
        umask "$mask"
        git clone -q . "$work/$clone" || exit 1
        "$work/$clone/package.sh" >"$work/${clone%%/*}-package.txt" 2>&1 ||
            { cat "$work/${clone%%/*}-package.txt"; exit 1; }
        "$work/$clone/web.sh" --build >"$work/${clone%%/*}-web.txt" 2>&1 ||
            { cat "$work/${clone%%/*}-web.txt"; exit 1; }
    ) || exit 1
done
first=$work/first
second=$work/second/one/level/deeper
for artefact in "$first"/build-package/ballistics[-_]*.{deb,rpm} \
    "$first"/build-web/ballistics*.html "$first"/build-web/*.zip; do
    [[ -e $artefact ]] || continue
    name=${artefact#"$first"/}
    check "$name is the same in both clones" cmp -s "$artefact" "$second/$name"
done
check "package.sh prints each package's SHA-256" test "$(grep -c '^[0-9a-f]\{64\}  ballistics' \
    "$work/first-package.txt")" -eq 2
exit $((failures > 0))

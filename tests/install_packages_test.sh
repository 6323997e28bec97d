#!/bin/bash
# The line the set-up commands print for a user who is not root: through sudo where sudo exists,
# through su where it does not. The machine's own sudo is kept out of sight by a PATH of only
# the tools the script needs, with an `id` that answers for an ordinary user.
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
mkdir "$work/bin"
for tool in sh dpkg-query grep; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
chmod +x "$work/bin/id"
missing=ballistics-no-such-package
for case in "no sudo:  su -c 'apt-get install -y $missing'" "sudo:  sudo apt-get install -y $missing"; do
    name=${case%%:*}
    expected=${case#*:}
    if [ "$name" = sudo ]; then cp "$work/bin/id" "$work/bin/sudo"; fi
    PATH=$work/bin "$work/bin/sh" "$script" "$missing" 2>"$work/out.txt"
    status=$?
    if [ "$status" -ne 0 ] && [ "$(tail -1 "$work/out.txt")" = "$expected" ]; then
        echo "PASS: with $name"
    else
        echo "FAIL: with $name (status $status):"
        cat "$work/out.txt"
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))

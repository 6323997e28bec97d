#!/bin/bash
# The line the set-up commands print for a user who is not root: through sudo where sudo exists,
# through su where it does not. The machine's own sudo is kept out of sight by a PATH of only
# the tools the script needs, with an `id` that answers for an ordinary user. Then the top-level
# scripts, with nothing installed: one line naming the packages of every stage they run, before
# they build anything.
set -uo pipefail
script=$1
root=$(dirname "$(realpath "$script")")/..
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

# Nothing is installed, and every build tool notes that it was started.
mkdir "$work/bare"
cp "$work/bin/id" "$work/bare/id"
for tool in sh dirname grep; do ln -s "$(command -v "$tool")" "$work/bare/$tool"; done
printf '#!/bin/sh\nexit 1\n' >"$work/bare/dpkg-query"
for tool in cmake emcmake ctest cpack ninja c++ g++ npm node python3; do
    printf '#!/bin/sh\necho %s >>"%s"\nexit 1\n' "$tool" "$work/started" >"$work/bare/$tool"
done
chmod +x "$work/bare"/*
# Each script, and a package of each stage it runs that must be in its line.
while read -r top wanted; do
    rm -f "$work/started"
    PATH=$work/bare sh "$root/$top" 2>"$work/out.txt"
    status=$?
    line=$(tail -1 "$work/out.txt")
    line=${line%\'}
    absent=$(for package in $wanted; do [[ " $line " == *" $package "* ]] || echo "$package"; done |
        paste -sd' ')
    if [ "$status" -ne 0 ] && [ "$(wc -l <"$work/out.txt")" -eq 2 ] && [ -z "$absent" ] &&
        [ ! -e "$work/started" ]; then
        echo "PASS: $top names every stage's packages in one line, before any build"
    else
        echo "FAIL: $top (status $status${absent:+, without $absent}):"
        cat "$work/out.txt"
        [ -e "$work/started" ] && echo "and it started: $(paste -sd' ' "$work/started")"
        failures=$((failures + 1))
    fi
done <<'EOF'
test.sh libgtest-dev x11-utils rpm lintian emscripten chromium firefox-esr clang libclang-rt-dev
lesson.sh libsdl2-dev
package.sh libsdl2-dev rpm
web.sh emscripten
EOF
exit $((failures > 0))

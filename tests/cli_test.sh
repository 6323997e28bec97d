#!/bin/bash
# The headless runner from the outside: what it writes, what it prints and how it exits.
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, then the test command
    local what=$1
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

# A screenshot of the menu: a 640 x 350 PNG, and the text dump of the same screen.
"$program" --headless --keys 'Space wait:3' --settle 0 --screenshot "$work/menu.png" --dump-text >"$work/menu.txt"
status=$?
check "the menu run exits 0" test "$status" -eq 0
check "the screenshot is a 640 x 350 PNG" \
    test "$(od -An -tx1 -j16 -N8 "$work/menu.png" | tr -d ' \n')" = "000002800000015e"
check "the dump has 25 lines" test "$(wc -l <"$work/menu.txt")" -eq 25
check "the dump shows the menu" grep -q "^ *ДЕМОНСТРАЦИЯ$" "$work/menu.txt"
check "the dump shows the arrows" grep -q "клавиши ↑ и ↓," "$work/menu.txt"
check "no blanks at line ends" bash -c "! grep -q ' $' '$work/menu.txt'"

# The program ends by itself: the last screen is the stop report, and the status is 0.
"$program" --headless --keys 'Space wait:3 Up Enter wait:3 Enter' --dump-text >"$work/stop.txt"
status=$?
check "ending through the stop report exits 0" test "$status" -eq 0
check "the last screen is the stop report" grep -q "^Hit any key to return to system$" "$work/stop.txt"

# The same script gives the same picture every time.
"$program" --headless --keys 'Space wait:2.5 Enter' --settle 3 --screenshot "$work/a.png"
"$program" --headless --keys 'Space wait:2.5 Enter' --settle 3 --screenshot "$work/b.png"
check "runs are deterministic" cmp -s "$work/a.png" "$work/b.png"

# The 4:3 picture for a worksheet: 1280 x 960; the projector palette changes it and nothing
# else, not the 640 x 350 screenshot and not the text.
for palette in usual projector; do
    extra=()
    [[ $palette == projector ]] && extra=(--projector)
    "$program" --headless --keys 'Space wait:2.5 Enter' --settle 1 "${extra[@]}" \
        --screenshot "$work/$palette-shot.png" --picture "$work/$palette-picture.png" \
        --dump-text >"$work/$palette.txt"
done
check "the picture is a 1280 x 960 PNG" \
    test "$(od -An -tx1 -j16 -N8 "$work/usual-picture.png" | tr -d ' \n')" = "00000500000003c0"
check "the projector palette changes the picture" \
    bash -c "! cmp -s '$work/usual-picture.png' '$work/projector-picture.png'"
check "the projector palette leaves the screenshot" \
    cmp -s "$work/usual-shot.png" "$work/projector-shot.png"
check "the projector palette leaves the text" cmp -s "$work/usual.txt" "$work/projector.txt"
"$program" --headless --settle 0 --picture "$work/no/such/folder.png" 2>"$work/error.txt"
check "an unwritable picture fails" test $? -ne 0

# Mistakes get one line on stderr and status 2.
for args in "--keys Space" "--headless --keys Jump" "--headless --keys \"open" "--headless --settle x" "--colour"; do
    eval "\"$program\" $args" >/dev/null 2>"$work/error.txt"
    status=$?
    check "'$args' exits 2" test "$status" -eq 2
    check "'$args' says why in one line" test "$(wc -l <"$work/error.txt")" -eq 1
done
check "the bad token is named" grep -q "Jump" <("$program" --headless --keys 'Space Jump' 2>&1)
"$program" --headless --settle 0 --screenshot "$work/no/such/folder.png" 2>"$work/error.txt"
check "an unwritable screenshot fails" test $? -ne 0
check "help exits 0" bash -c "\"$program\" --help >/dev/null"
check "version exits 0" bash -c "\"$program\" --version >/dev/null"

exit $((failures > 0))

#!/bin/bash
# The headless runner from the outside: what it writes, what it prints and how it exits.
set -uo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/checks.sh"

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

# A variant's numbers on the brief statement, in the text dump as on the screen.
"$program" --headless --variant 17 --keys 'Space wait:2.5 Down Enter' --settle 0.5 --dump-text \
    >"$work/variant.txt"
check "the dump names the variant" grep -q "^ДАНО: *вариант 17$" "$work/variant.txt"
check "the dump gives the variant's numbers" grep -q "^  сн=18 м/с$" "$work/variant.txt"

# A class's pupil 7 misses at 12 m/s, then hits at the answer of the variant the class gives
# them: the code shown after the hit reads back as that, and the closing screen shows the same.
key=$("$program" --class 4821 --answer-key 7 --csv | tail -n 1)
variant=$(cut -d';' -f2 <<<"$key")
# Typed with the point the lesson takes, not the spreadsheet's comma.
answer=$(cut -d';' -f10 <<<"$key" | tr , .)
play="\"7\" Enter wait:1 Space wait:3 Down Enter wait:0.5 \"12\" Enter wait:6 Space wait:1"
play+=" \"$answer\" Enter"
"$program" --headless --class 4821 --keys "$play" --settle 5 --dump-text >"$work/hit.txt"
code=$(sed -n 's/^ *Код для учителя: \([0-9A-Z-]*\)$/\1/p' "$work/hit.txt")
check "the brief statement names the pupil and the variant" \
    grep -q "^ДАНО: *№ 7 · вариант $variant  *попал$" "$work/hit.txt"
check "the code shows after the hit" test -n "$code"
check "--read-codes reads the hit back" test "$(printf '[14:05] Петя: %s\n' "$code" |
    "$program" --read-codes 4821 - --csv | tail -n +2)" = "7;$variant;да;2;12,00;${answer/./,};0;"
"$program" --headless --class 4821 --keys "$play wait:5 Space Esc wait:1 Up Enter" --settle 1 \
    --dump-text >"$work/closing.txt"
check "the closing screen shows the same code" \
    grep -q "^ *Код для учителя: $code$" "$work/closing.txt"
check "another class's --read-codes refuses it" \
    grep -q ";;;;;;;\"код другого класса: $code\"" <("$program" --read-codes 4822 - --csv <<<"$code")
# What Windows' Notepad saves as "Unicode", in either byte order, reads as the UTF-8 text does;
# a file that is no text is refused in one line.
for encoding in UTF-16LE UTF-16BE; do
    { [ $encoding = UTF-16LE ] && printf '\xff\xfe' || printf '\xfe\xff'; } >"$work/$encoding.txt"
    printf 'Петя: %s\r\n' "$code" | iconv -f UTF-8 -t $encoding >>"$work/$encoding.txt"
    check "--read-codes reads $encoding with its byte order mark" \
        test "$("$program" --read-codes 4821 "$work/$encoding.txt" --csv | tail -n +2)" = \
        "7;$variant;да;2;12,00;${answer/./,};0;"
done
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR %s' "$code" >"$work/picture.png"
"$program" --read-codes 4821 "$work/picture.png" >"$work/out.txt" 2>"$work/error.txt"
check "--read-codes refuses a file that is no text with status 2" test $? -eq 2
# The file's name is shown cut short where it is long, as a temporary folder's may be.
check "and says so in one line" grep -qx 'ballistics: --read-codes "[^"]*": not plain text.*' \
    "$work/error.txt"
# Pasted at a terminal: the program says how to end the paste, and one Ctrl+D ends it. The
# terminal stays open after it, so that only the reader can end the run.
{
    printf '%s\n\004' "$code"
    sleep 10
} | timeout 5 script -qfec "'$program' --read-codes 4821 - --csv" /dev/null >"$work/pty.txt"
check "--read-codes at a terminal ends on one Ctrl+D" test $? -eq 0
check "and says first how to end the paste" grep -q "press Ctrl+D at the start of a line" "$work/pty.txt"
check "and reads the code" grep -q "^7;$variant;да;" "$work/pty.txt"

# Mistakes get one line on stderr and status 2.
for args in "--keys Space" "--headless --keys Jump" "--headless --keys \"open" "--headless --settle x" "--colour" \
    "--headless --settle 1 --settle 2" "--headless --picture a.png --picture b.png" "''" \
    "--variant 0" "--headless --variant 100" "--variant 1.5" "--headless --variant x" "--variant" \
    "--variant 3 --variant 4" "--class 482" "--class 0999" "--class 1234567" "--pupil 7" \
    "--class 4821 --pupil 100" "--class 4821 --variant 3" "--ask-class --class 4821" \
    "--read-codes 4821" "--class 4821 --read-codes 4821 -"; do
    eval "\"$program\" $args" </dev/null >/dev/null 2>"$work/error.txt"
    status=$?
    check "'$args' exits 2" test "$status" -eq 2
    check "'$args' says why in one line" test "$(wc -l <"$work/error.txt")" -eq 1
done
check "the bad token is named" grep -q "Jump" <("$program" --headless --keys 'Space Jump' 2>&1)
check "a repeated option is named" grep -q "^ballistics: --screenshot is given more than once$" \
    <("$program" --headless --screenshot a.png --screenshot b.png 2>&1)
check "an empty option is shown quoted" grep -q '^ballistics: unknown option "" (see --help)$' \
    <("$program" '' 2>&1)
check "a value is shown quoted, its blanks visible" \
    grep -qx 'ballistics: --variant takes a whole number from 1 to 99: "5 "' <("$program" --variant '5 ' 2>&1)
# Every option is checked before any input is read: standard input that never ends is not waited for.
sleep 30 | timeout 5 "$program" --answer-key-for - --variant 3 >/dev/null 2>"$work/error.txt"
check "options are refused before standard input is read" test "${PIPESTATUS[1]}" -eq 2
sleep 30 | timeout 5 "$program" --headless --keys-file - --fullscreen 2>"$work/error.txt"
check "and so for a script on standard input" test "${PIPESTATUS[1]}" -eq 2
"$program" --headless --settle 0 --screenshot "$work/no/such/folder.png" 2>"$work/error.txt"
check "an unwritable screenshot fails" test $? -ne 0
# Scripts that once ran for ever or far too long end by themselves within seconds, with the
# status they should: keys due while the buffer is full, and waits far beyond an hour.
ends_with() { # status, then the options after --headless
    local want=$1 status what
    shift
    what=$(printf '%.60s' "$*" | tr -c '[:print:]' '?')
    timeout 10 "$program" --headless "$@" >/dev/null 2>"$work/error.txt"
    status=$?
    check "$what ends with status $want" test "$status" -eq "$want"
    if [ "$want" -eq 2 ]; then
        check "$what says why in one line" test "$(wc -l <"$work/error.txt")" -eq 1
    fi
}
tabs=$(printf 'Tab %.0s' {1..65})
ends_with 0 --keys "$tabs"
ends_with 0 --keys "Space wait:3 Enter wait:0.5 $tabs"
ends_with 0 --keys "Space wait:3 Down Enter wait:0.5 \"5\" Enter wait:0.5 $tabs"
ends_with 0 --keys "$(printf 'Tab wait:0.5 %.0s' {1..100})"
ends_with 2 --keys wait:1e12
ends_with 2 --keys wait:1e300
ends_with 2 --settle 1e300
# A day of lesson time at most, however it is made of waits: a thousand hours once took 17 s.
ends_with 2 --keys "$(printf 'wait:3600 %.0s' {1..1000})"
ends_with 2 --keys "$(printf 'wait:3600 %.0s' {1..24})" --settle 0.5
ends_with 2 --keys "$(printf '"\xc0\xaf"')"
ends_with 2 --keys "$(printf 'Space\nJump\033[2J')"

# Output that cannot be written is an error with one line saying so, and status 1.
"$program" --headless --settle 0 --dump-text >/dev/full 2>"$work/error.txt"
check "a text dump into a full disk exits 1" test $? -eq 1
check "a full disk is reported" grep -q "standard output: No space left on device" "$work/error.txt"
"$program" --headless --settle 0 --dump-text >&- 2>"$work/error.txt"
check "a text dump into a closed stdout exits 1" test $? -eq 1
check "a closed stdout is reported in one line" test "$(wc -l <"$work/error.txt")" -eq 1
"$program" --headless --settle 0 --screenshot /dev/full 2>"$work/error.txt"
check "a screenshot onto a device exits 1" test $? -eq 1
check "the device stays a device" test -c /dev/full
check "the error names the path" grep -q "^ballistics: /dev/full: " "$work/error.txt"

# A screenshot that cannot be written whole leaves the file it would replace as it was, and
# nothing else beside it.
mkdir "$work/shots"
"$program" --headless --settle 0 --screenshot "$work/shots/keep.png"
cp "$work/shots/keep.png" "$work/before.png"
(
    ulimit -f 1
    "$program" --headless --keys 'Space wait:3' --settle 0 --screenshot "$work/shots/keep.png" \
        2>"$work/error.txt"
)
check "a screenshot beyond the file-size limit exits 1" test $? -eq 1
check "the older screenshot is byte for byte the same" cmp -s "$work/shots/keep.png" "$work/before.png"
check "no half-written file is left" test "$(ls -A "$work/shots")" = keep.png
check "the error names the file" grep -q "keep.png: File too large" "$work/error.txt"

# A script from a file or from standard input, longer than one argument may be.
{
    printf 'wait:0 %.0s' {1..20000}
    printf 'Space\r\nwait:3\r\n'
} >"$work/keys.txt"
check "the script file is longer than 128 KiB" test "$(wc -c <"$work/keys.txt")" -gt 131072
"$program" --headless --keys-file "$work/keys.txt" --settle 0 --dump-text >"$work/file.txt"
check "a script file reaches the menu" grep -q "^ *ДЕМОНСТРАЦИЯ$" "$work/file.txt"
"$program" --headless --keys-file - --settle 0 --dump-text <"$work/keys.txt" >"$work/stdin.txt"
check "a script on stdin does the same" cmp -s "$work/file.txt" "$work/stdin.txt"
printf 'Space\nwait:3\nJump\n' >"$work/bad.txt"
# By a short name: a long one is cut short in the error, and the scratch folder may be deep.
(cd "$work" && "$program" --headless --keys-file bad.txt 2>error.txt)
check "a bad script file exits 2" test $? -eq 2
check "its error names the file, the line and the token" \
    grep -q '"bad.txt": line 3: bad token Jump' "$work/error.txt"

# The window's module is looked for beside the program; a folder whose name holds a terminal
# command and a line end is shown escaped in the one line saying it is missing.
odd=$work/p$'\e]0;X\a\nq'
mkdir "$odd" && cp "$program" "$odd/ballistics"
"$odd/ballistics" 2>"$work/error.txt"
check "a program without its window module exits 2" test $? -eq 2
check "the missing module is reported in one line" test "$(wc -l <"$work/error.txt")" -eq 1
check "the module's folder is shown escaped" grep -qF 'p\x1b]0;X\x07\nq/' "$work/error.txt"

check "help exits 0" bash -c "\"$program\" --help >/dev/null"
check "-h prints the same help, which names it" \
    bash -c "\"$program\" -h | cmp -s - <(\"$program\" --help) && \"$program\" -h | grep -q -- '--help, -h '"
check "version exits 0" bash -c "\"$program\" --version >/dev/null"

# A reader that stops reading ends the program by SIGPIPE, as any Unix filter, with no message.
# The pipe's reader is gone before the program writes, so there is no race. A shell that was
# started with SIGPIPE ignored passes that on, and the program then reports the write instead.
ignored=$(awk '/^SigIgn:/ { print $2 }' /proc/$$/status)
if ((0x$ignored & (1 << 12))); then
    echo "SKIP: SIGPIPE is ignored here"
else
    for args in "--help" "--version" "--headless --settle 0 --dump-text"; do
        exec {gone}> >(:)
        wait $!
        # shellcheck disable=SC2086 # the options are words
        "$program" $args 1>&"$gone" 2>"$work/error.txt"
        status=$?
        exec {gone}>&-
        check "'$args' into a closed pipe ends by SIGPIPE" test "$status" -eq $((128 + 13))
        check "'$args' into a closed pipe says nothing" test ! -s "$work/error.txt"
    done
fi

exit $((failures > 0))

#!/bin/bash
# The teacher's cards from the outside: written by the program, printed to PDF by Debian's
# chromium and read back as text; and the answer key's and the cards' failures in one line.
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/checks.sh"

"$program" --cards 1-6 "$work/cards.html"
check "the cards are written" test $? -eq 0
# A profile of its own, so that the browser leaves the user's alone.
chromium --headless --disable-gpu --no-sandbox --no-first-run --disable-background-networking \
    --user-data-dir="$work/profile" --no-pdf-header-footer --print-to-pdf="$work/cards.pdf" \
    "file://$work/cards.html" >/dev/null 2>&1
check "chromium prints them" test -s "$work/cards.pdf"
check "two sheets of cards and one of the key" \
    bash -c "pdfinfo '$work/cards.pdf' | grep -Eq '^Pages: +3$'"
check "on A4" bash -c "pdfinfo '$work/cards.pdf' | grep -q '(A4)'"
# Each card's numbers, as the key gives them, on its sheet; the key on the last.
"$program" --answer-key 1-6 --csv >"$work/key.csv"
check "the key's file starts with the byte order mark" \
    test "$(head -c 3 "$work/key.csv" | od -An -tx1 | tr -d ' ')" = efbbbf
for variant in 2 5; do
    # The spreadsheet's decimal commas as the cards' points.
    IFS=';' read -r _ hill speed angle distance peak time path answer lowest highest \
        < <(grep "^$variant;" "$work/key.csv" | tr , .)
    # The card's quarter of its sheet alone, in points of the 595 x 842 page.
    sheet=$(((variant - 1) / 4 + 1))
    x=$(((variant - 1) % 2 * 297))
    y=$(((variant - 1) % 4 / 2 * 421))
    pdftotext -f "$sheet" -l "$sheet" -x "$x" -y "$y" -W 297 -H 421 "$work/cards.pdf" "$work/card.txt"
    text=$(tr -s ' \n' '  ' <"$work/card.txt")
    check "card $variant has its number" grep -q "Вариант $variant" <<<"$text"
    check "card $variant has its data" grep -q "V0 = $speed м/с, УГОЛ α = $angle°, ВЫСОТА ХОЛМА H = $hill м, РАССТОЯНИЕ S = $distance м, ДЛИНА ТЕПЛОВОЗА L = 2.5 м" <<<"$text"
    check "card $variant says what the answer is" grep -q "снаряд должен упасть на середину тепловоза" <<<"$text"
    # The drawing's own words, printed with it.
    for label in "H = $hill м" "V0 = $speed м/с" "α = $angle°" "S = $distance м" "L = 2.5 м" "g = 10 м/с²" "середина"; do
        check "card $variant's drawing has $label" grep -qF "$label" <<<"$(tr -d '\n' <<<"$text" | sed 's/V 0/V0/g')"
    done
    pdftotext -f 3 -l 3 -layout "$work/cards.pdf" "$work/key.txt"
    check "the key has variant $variant's answer and hits" \
        grep -Eq "^ *$variant +$hill +$speed +$angle +$distance +$peak +$time +$path +$answer +$lowest +$highest *$" "$work/key.txt"
done

# Every word of every sheet at least 10 mm (28.35 pt) inside the paper's edge, the key's sheets
# after the first included, and every variant's row in the key.
"$program" --cards 1-99 "$work/all.html"
chromium --headless --disable-gpu --no-sandbox --no-first-run --disable-background-networking \
    --user-data-dir="$work/profile" --no-pdf-header-footer --print-to-pdf="$work/all.pdf" \
    "file://$work/all.html" >/dev/null 2>&1
check "all 99 print on 25 sheets of cards and 3 of the key" \
    bash -c "pdfinfo '$work/all.pdf' | grep -Eq '^Pages: +28$'"
pdftotext -bbox "$work/all.pdf" "$work/boxes.html"
awk -F'"' '
    /<page / { page++; width = $2; height = $4 }
    /<word / {
        words++
        if ($2 < 28.35 || $4 < 28.35 || width - $6 < 28.35 || height - $8 < 28.35) {
            print "page " page ": \"" $0 "\" is within 10 mm of the edge"; outside++
        }
    }
    END { exit !(words > 0 && outside == 0) }' "$work/boxes.html" >"$work/outside.txt"
check "every word stays 10 mm inside the edge" test $? -eq 0
head -n 3 "$work/outside.txt"
pdftotext -f 26 -l 28 -layout "$work/all.pdf" "$work/all-key.txt"
check "the key has a row for each of the 99" \
    test "$(grep -Ec '^ *[0-9]+ +[0-9]+ +[0-9]+ +(30|45|60) +[0-9]+ ' "$work/all-key.txt")" -eq 99

# The page takes an older file's place, never a link's.
ln -s "$work/cards.html" "$work/link.html"
"$program" --cards 1-2 "$work/link.html" 2>"$work/error.txt"
check "a link is not written through" test $? -eq 1
check "and that is said in one line" test "$(wc -l <"$work/error.txt")" -eq 1
"$program" --cards 1-2 "$work/no/such/cards.html" 2>"$work/error.txt"
check "an unwritable file fails in one line" test "$(wc -l <"$work/error.txt")" -eq 1
# A file kept read-only stays as it is; one replaced keeps its mode.
cp "$work/cards.html" "$work/kept.html" && chmod 0444 "$work/kept.html"
cp "$work/cards.html" "$work/shared.html" && chmod 0640 "$work/shared.html"
"$program" --cards 3-4 "$work/kept.html" 2>"$work/error.txt"
check "a read-only file is not replaced" \
    test $? -eq 1 -a "$(stat -c %a "$work/kept.html")" = 444 -a -n "$(grep -F 'read-only' "$work/error.txt")"
check "and stays as it was" cmp -s "$work/kept.html" "$work/cards.html"
"$program" --cards 3-4 "$work/shared.html"
check "a replaced file keeps its mode" \
    test $? -eq 0 -a "$(stat -c %a "$work/shared.html")" = 640 -a -n "$(grep -F '<html' "$work/shared.html")"
# A forgotten file name is no licence to write a file named after the next option.
(cd "$work" && "$program" --cards 1-2 --csv 2>error.txt)
check "'--cards 1-2 --csv' exits 2" test $? -eq 2
check "and writes no file named --csv" test ! -e "$work/--csv"
(cd "$work" && "$program" --cards 1-2 -- --csv)
check "'--cards 1-2 -- --csv' writes the file named --csv" test $? -eq 0 -a -s "$work/--csv"
for args in "--answer-key 0-100" "--cards 0-5 a.html" "--answer-key 5-1" "--cards 1-100 a.html" "--answer-key 1-5 --projector"; do
    eval "\"$program\" $args" >/dev/null 2>"$work/error.txt"
    status=$?
    check "'$args' exits 2" test "$status" -eq 2
    check "'$args' says why in one line" test "$(wc -l <"$work/error.txt")" -eq 1
done
"$program" --answer-key 1-99 >/dev/full 2>/dev/null
check "a key that cannot be written fails" test $? -eq 1

echo "$failures failures"
test "$failures" -eq 0

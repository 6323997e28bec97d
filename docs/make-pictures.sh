#!/bin/sh
# Makes the README's pictures with the headless runner: ./docs/make-pictures.sh build/ballistics
# Each screen three times: as the program draws it, 640 x 350 in the EGA palette; as a software
# centre shows it (the metainfo's screenshots), at 4:3 in the EGA palette; and as a projector
# shows it, at 4:3 in the projector palette.
set -eu
program=$(realpath "${1:-build/ballistics}")
cd "$(dirname "$0")"
mkdir -p screenshots projector
shot() { # name, key script, settle seconds
    "$program" --headless --keys "$2" --settle "$3" --screenshot "$1.png" \
        --picture "screenshots/$1.png"
    "$program" --headless --keys "$2" --settle "$3" --projector --picture "projector/$1.png"
}
shot title '' 0.5
shot menu 'Space' 3
shot demonstration 'Space wait:2.5 Enter' 3
shot brief-statement 'Space wait:2.5 Down Enter' 1
shot trial-hit 'Space wait:2.5 Down Enter wait:0.5 "10.59" Enter' 4
shot trial-miss 'Space wait:2.5 Down Enter wait:0.5 "12" Enter' 2.6
shot full-statement 'Space wait:2.5 Down Down Enter' 1
shot solution 'Space wait:2.5 Down Down Down Enter' 1
shot closing 'Space wait:2.5 Up Enter wait:2.5' 1
# Two variants' screens, as the program draws them.
variant_shot() { # variant, name, key script, settle seconds
    "$program" --headless --variant "$1" --keys "$3" --settle "$4" --screenshot "variant-$1-$2.png"
}
variant_shot 17 full-statement 'Space wait:2.5 Down Down Enter' 1
variant_shot 17 trial-hit 'Space wait:2.5 Down Enter wait:0.5 "6.88" Enter' 5
variant_shot 3 demonstration 'Space wait:2.5 Enter' 6
variant_shot 3 solution 'Space wait:2.5 Down Down Down Enter' 1

# The prompt of --ask-variant, and the first sheet of the teacher's cards as Debian's chromium
# prints it (chromium and poppler-utils).
"$program" --headless --ask-variant --settle 0.5 --screenshot variant-prompt.png
# A class's lesson: pupil 7's prompt, the code after the hit, and on the closing screen.
"$program" --headless --class 4821 --settle 0.5 --screenshot class-prompt.png
"$program" --headless --class 4821 --pupil 7 --settle 5 --screenshot class-hit.png \
    --keys 'Space wait:2.5 Down Enter wait:0.5 "12" Enter wait:6 Space wait:1 "16.61" Enter'
"$program" --headless --class 4821 --pupil 7 --settle 1 --screenshot class-closing.png --keys \
    'Space wait:2.5 Down Enter wait:0.5 "12" Enter wait:6 Space wait:1 "16.61" Enter wait:5 Esc Up Enter'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" --cards 1-8 "$work/cards.html"
chromium --headless --disable-gpu --no-sandbox --no-first-run --user-data-dir="$work/profile" \
    --no-pdf-header-footer --print-to-pdf="$work/cards.pdf" "file://$work/cards.html" \
    >/dev/null 2>&1
pdftoppm -f 1 -l 1 -r 60 -png -singlefile "$work/cards.pdf" cards

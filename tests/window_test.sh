#!/usr/bin/env bash
# Runs the program in a real window on a private X server, drives it with xdotool and wmctrl,
# and checks how it starts, takes keys and ends.
#
#   tests/window_test.sh BUILD/ballistics
#
# Needs Xvfb, xdotool, openbox, wmctrl, xprop and Python 3 (tests/window_pixels.py).
set -euo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 PATH/TO/ballistics" >&2
    exit 2
fi
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

work=$(mktemp -d)
started=()
failures=0

cleanup() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
        wait "${started[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Collects the exit status of program $1 into status, and keeps the cleanup off its pid.
reap() {
    local kept=() p
    status=0
    # Quietly: bash reports a job ended by a signal.
    { wait "$1"; } 2>/dev/null || status=$?
    for p in "${started[@]}"; do [[ $p == "$1" ]] || kept+=("$p"); done
    started=("${kept[@]}")
}

pass() { echo "PASS: $1"; }
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

# shellcheck source=scripts/x_session.sh
source "$here/../scripts/x_session.sh"
if ! start_private_x "$work"; then
    echo "FAIL: Xvfb did not start" >&2
    exit 1
fi
started+=("$x_server")

# The screens the window should show, made by the same program without a window at 4:3. The
# F12 screenshots of the window (1280 x 960 on this screen) come from the same scaling and PNG
# writer, so equal pictures give equal files.
headless_screen() {
    local name=$1 keys=$2 settle=$3
    shift 3
    "$program" --headless --keys "$keys" --settle "$settle" --picture "$work/$name.png" "$@"
}
headless_screen menu 'Space' 4
headless_screen menu_projector 'Space' 4 --projector
headless_screen last_item 'Space wait:3.5 Up' 1
headless_screen closing 'Space wait:3.5 Up Enter' 1
headless_screen stop_report 'Space wait:3.5 Up Enter' 3
headless_screen variant_prompt '' 1 --ask-variant
headless_screen class_prompt '' 1 --ask-class
headless_screen pupil_prompt '' 1 --class 4821

# Starts the program in a window, in a folder and with a home of its own, and sets pid and
# window. Its F12 screenshots go to the pictures folder that $work/config/user-dirs.dirs names,
# if there is one, else to ~/Pictures.
start_program() {
    rm -rf "${work:?}/run" "${work:?}/home"
    mkdir "$work/run" "$work/home"
    (cd "$work/run" && HOME=$work/home XDG_CONFIG_HOME=$work/config exec "$program" "$@") \
        >"$work/run.out" 2>"$work/run.err" &
    pid=$!
    started+=("$pid")
    window=$(timeout 10 xdotool search --sync --pid "$pid" | head -n 1) || window=
    [[ -n $window ]]
}

# Gives the window the keyboard, through the window manager when one runs.
focus_window() {
    if wmctrl -m >/dev/null 2>&1; then
        timeout 5 xdotool windowactivate --sync "$window" >/dev/null
    else
        timeout 5 xdotool windowfocus --sync "$window" >/dev/null
    fi
}

press() { timeout 5 xdotool key --delay 50 "$@"; }

# Waits up to $2 seconds for the program to end, then sets status to its exit status.
ends_within() {
    local tenths
    for ((tenths = 0; tenths < $1 * 10; tenths++)); do
        # Bash may have collected it already, and keeps its status for wait.
        if [[ ! -e /proc/$pid || $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) == Z ]]; then
            reap "$pid"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Ends the program of a case that failed, so the next case starts afresh.
abandon() {
    kill -KILL "$pid" 2>/dev/null || true
    reap "$pid"
}

# Runs one step of the case called $name; if it fails, says why ($1) and ends the program.
step() {
    local why=$1
    shift
    "$@" && return 0
    fail "$name: $why"
    abandon
    return 1
}

press_then_shows() { press "$1" && window_shows "$work" "$2" "$3"; }

# The window's own pixels on the X server come to be those of the picture $1 within 2 s: what
# the program sent there, where F12 only shows what it would send.
pixels_are() {
    local tries
    for ((tries = 0; tries < 20; tries++)); do
        "$here/window_pixels.py" "$window" "$1" >"$work/pixels.out" && return 0
        sleep 0.1
    done
    cat "$work/pixels.out"
    return 1
}

# Makes the window smaller and then as large as before, which gives it new pixels twice.
resize_and_back() {
    timeout 5 xdotool windowsize --sync "$window" 800 600 &&
        timeout 5 xdotool windowsize --sync "$window" 1280 960
}

# Unmaps and maps the window again, which loses what it showed.
hide_and_show() {
    timeout 5 xdotool windowunmap --sync "$window" && timeout 5 xdotool windowmap --sync "$window"
}

# The window's title holds $1.
title_says() { [[ $(timeout 5 xdotool getwindowname "$window") == *"$1"* ]]; }
# Whether the title comes to say it within 6 s: after a choice it first shows the screenshot's
# own words for a few seconds.
title_comes_to_say() {
    local tries
    for ((tries = 0; tries < 60; tries++)); do
        title_says "$1" && return 0
        sleep 0.1
    done
    return 1
}

# Some F12 screenshot is in the folder $1.
saved_in() { compgen -G "$1/ballistics-*.png" >/dev/null; }

# Closes the window as a user would, through the window manager, which may not list a new
# window at once.
close_window() {
    local tries
    for ((tries = 0; tries < 20; tries++)); do
        timeout 5 wmctrl -c Баллистика && return 0
        sleep 0.1
    done
    return 1
}

# The 48-pixel map of the menu entry's icon as _NET_WM_ICON holds it: width, height, then one
# ARGB pixel a number, 0 where transparent. The EGA colours are written out here rather than
# taken from the program, so that a wrong colour shows too.
ega=(0x000000 0x0000AA 0x00AA00 0x00AAAA 0xAA0000 0xAA00AA 0xAA5500 0xAAAAAA
    0x555555 0x5555FF 0x55FF55 0x55FFFF 0xFF5555 0xFF55FF 0xFFFF55 0xFFFFFF)
icon_map=$here/../packaging/icons/48.txt
expected_icon() {
    local rows row i c values
    mapfile -t rows <"$icon_map"
    values="${#rows[@]}, ${#rows[@]}"
    for row in "${rows[@]}"; do
        for ((i = 0; i < ${#row}; i++)); do
            c=${row:i:1}
            if [[ $c == . ]]; then values+=", 0"; else values+=", $((0xFF000000 | ega[16#$c]))"; fi
        done
    done
    echo "$values"
}

# The window shows the locomotive of the menu entry; SDL may set it just after the window appears.
has_locomotive_icon() {
    local expected tries
    expected=$(expected_icon)
    for ((tries = 0; tries < 20; tries++)); do
        [[ $(xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON) == \
            "_NET_WM_ICON = $expected" ]] && return 0
        sleep 0.1
    done
    return 1
}

# a. A whole session from the keyboard: Space, Up to the last item, Enter, then any key. The
# screenshots go to the pictures folder of user-dirs.dirs, and the title says so.
session() {
    local name=keys
    mkdir -p "$work/config"
    # shellcheck disable=SC2016 # the program, not the shell, reads $HOME here
    printf '# the pictures folder\nXDG_PICTURES_DIR="$HOME/Снимки"\n' >"$work/config/user-dirs.dirs"
    step "no window appeared" start_program || return 0
    step "the window's icon is not the locomotive" has_locomotive_icon || return 0
    step "the window did not get the focus" focus_window || return 0
    step "Space did not lead to the menu" press_then_shows space "$work/menu.png" 6 || return 0
    step "F12 did not save into the pictures folder of user-dirs.dirs" \
        saved_in "$work/home/Снимки" || return 0
    step "the title did not say where the screenshot went" \
        title_says "Баллистика — снимок сохранён: $work/home/Снимки/ballistics-" || return 0
    step "Up did not move to the last item" press_then_shows Up "$work/last_item.png" 2 ||
        return 0
    step "Enter did not show the closing screen" press_then_shows Return "$work/closing.png" 1 ||
        return 0
    step "the stop report did not follow" window_shows "$work" "$work/stop_report.png" 4 || return 0
    # The stop report drops keys pressed before it; give it a moment to reach its wait.
    sleep 0.5
    step "the last key was not pressed" press x || return 0
    step "the program went on after the last key" ends_within 3 || return 0
    if [[ $status -eq 0 ]]; then pass "$name: icon, title, menu, closing screen, stop report, exit 0"
    else fail "$name: exit status $status after the last key"; fi
}

# b and c. Ending from outside, in the title scene and at the menu: the window manager closes
# the window, or the program gets SIGTERM.
end_from_outside() {
    local way=$1 scene=$2 name="$1 in the $2"
    step "no window appeared" start_program || return 0
    if [[ $scene == menu ]]; then
        step "the window did not get the focus" focus_window || return 0
        step "the menu did not show" press_then_shows space "$work/menu.png" 6 || return 0
        step "without user-dirs.dirs F12 did not save into ~/Pictures" \
            saved_in "$work/home/Pictures" || return 0
    else
        sleep 0.5
    fi
    case $way in
    close) step "wmctrl found no window" close_window || return 0 ;;
    SIGTERM) kill -TERM "$pid" ;;
    SIGHUP) kill -HUP "$pid" ;;
    esac
    step "the program did not end" ends_within 3 || return 0
    if [[ $status -eq 0 ]]; then pass "$name ends with status 0"
    else fail "$name ends with status $status"; fi
}

# e and f. Runs without a window: $1 names the case, $2 the exit status it must give, $3 what
# stdout must hold (a grep pattern, or empty for nothing), $4 what the one line on stderr must
# hold (or empty for no line), and the rest is the command.
without_window() {
    local name=$1 want_status=$2 want_out=$3 want_err=$4 status=0 lines
    shift 4
    timeout 10 "$@" >"$work/out" 2>"$work/err" || status=$?
    lines=$(wc -l <"$work/err")
    if [[ $status -ne $want_status ]]; then
        fail "$name: exit status $status, not $want_status"
    elif [[ -n $want_out ]] && ! grep -q -e "$want_out" "$work/out"; then
        fail "$name: stdout lacks '$want_out'"
    elif [[ -z $want_out && -s $work/out ]]; then
        fail "$name: unexpected output on stdout"
    elif [[ -n $want_err ]] && { [[ $lines -ne 1 ]] || ! grep -q -e "$want_err" "$work/err"; }; then
        fail "$name: stderr should be one line naming '$want_err', is:"
        cat "$work/err"
    elif [[ -z $want_err && -s $work/err ]]; then
        fail "$name: unexpected output on stderr"
    else
        pass "$name"
    fi
}

# d. The projector palette from the start, and F9 back to the usual one and again; F12 saves
# the picture in the palette shown. The window itself shows the same pictures, pixel for pixel:
# after the change of screen, after F9, after new pixels for a new size, and after it lost them.
projector() {
    local name=projector
    step "no window appeared" start_program --projector || return 0
    step "the window did not get the focus" focus_window || return 0
    step "the menu did not show in the projector palette" \
        press_then_shows space "$work/menu_projector.png" 6 || return 0
    step "the window's pixels are not the menu in the projector palette" \
        pixels_are "$work/menu_projector.png" || return 0
    step "F9 did not bring back the usual palette" press_then_shows F9 "$work/menu.png" 2 ||
        return 0
    step "after F9 the window's pixels are not the menu" pixels_are "$work/menu.png" || return 0
    step "the window was not resized" resize_and_back || return 0
    step "after a resize the window's pixels are not the menu" pixels_are "$work/menu.png" ||
        return 0
    step "the window was not hidden and shown" hide_and_show || return 0
    step "shown again, the window's pixels are not the menu" pixels_are "$work/menu.png" ||
        return 0
    step "a second F9 did not bring the projector palette back" \
        press_then_shows F9 "$work/menu_projector.png" 2 || return 0
    step "after a second F9 the window's pixels are not the menu in the projector palette" \
        pixels_are "$work/menu_projector.png" || return 0
    kill -TERM "$pid"
    step "the program did not end" ends_within 3 || return 0
    pass "$name: F12 saves in the palette shown, F9 switches it, the window shows the same"
}

# The desktop entry's second action: the prompt for a variant, whose number the title then shows.
ask_variant() {
    local name=ask-variant
    step "no window appeared" start_program --ask-variant || return 0
    step "the window did not get the focus" focus_window || return 0
    step "the prompt did not show" window_shows "$work" "$work/variant_prompt.png" 6 || return 0
    step "the title named a variant before one was chosen" title_says Баллистика || return 0
    step "the number was not typed" press 1 7 Return || return 0
    step "the title did not name variant 17" title_comes_to_say "Баллистика — вариант 17" ||
        return 0
    kill -TERM "$pid"
    step "the program did not end" ends_within 3 || return 0
    pass "$name: the prompt, then variant 17 in the title"
}

# The desktop entry's third action: the class code, then the pupil's number, whose variant in
# the class the title then shows with the number.
ask_class() {
    local name=ask-class title
    title="Баллистика — № 7 · вариант $("$program" --class 4821 --answer-key 7 --csv |
        tail -n 1 | cut -d';' -f2)"
    step "no window appeared" start_program --ask-class || return 0
    step "the window did not get the focus" focus_window || return 0
    step "the class code's prompt did not show" window_shows "$work" "$work/class_prompt.png" 6 ||
        return 0
    step "the code was not typed" press 4 8 2 1 Return || return 0
    step "the number's prompt did not show" window_shows "$work" "$work/pupil_prompt.png" 4 ||
        return 0
    step "the title named a variant before the number was given" title_says Баллистика ||
        return 0
    step "the number was not typed" press 7 Return || return 0
    step "the title did not say '$title'" title_comes_to_say "$title" || return 0
    kill -TERM "$pid"
    step "the program did not end" ends_within 3 || return 0
    pass "$name: the class code, the number, then the pupil and the variant in the title"
}

# A pictures folder whose name holds a terminal command (ESC ] 0 ; ... BEL sets a terminal's
# title): F12 saves into it, and the line on stderr and the title show the name escaped.
hostile_folder() {
    local name="a folder named with a terminal command" folder line
    mkdir -p "$work/config"
    # shellcheck disable=SC2016 # the program, not the shell, reads $HOME here
    printf 'XDG_PICTURES_DIR="$HOME/p\033]0;X\007"\n' >"$work/config/user-dirs.dirs"
    folder=$work/home/p$'\e]0;X\a'
    step "no window appeared" start_program || return 0
    step "the window did not get the focus" focus_window || return 0
    step "F12 was not pressed" press F12 || return 0
    for ((line = 0; line < 40; line++)); do
        [[ -s $work/run.err ]] && break
        sleep 0.05
    done
    step "F12 did not save into the folder" saved_in "$folder" || return 0
    step "stderr is not one line" test "$(wc -l <"$work/run.err")" -eq 1 || return 0
    step "stderr does not name the folder escaped" \
        grep -qF "ballistics: saved $work/home/p\\x1b]0;X\\x07/ballistics-" "$work/run.err" ||
        return 0
    step "stderr holds a control character" bash -c "! grep -q '[[:cntrl:]]' '$work/run.err'" ||
        return 0
    step "the title does not show the folder escaped" title_says 'p\x1b]0;X\x07/ballistics-' ||
        return 0
    kill -TERM "$pid"
    step "the program did not end" ends_within 3 || return 0
    pass "$name: saved there, shown escaped on stderr and in the title"
}


session
ask_variant
ask_class
hostile_folder
# The cases from here on have no user-dirs.dirs.
rm -rf "$work/config"
projector
openbox --sm-disable >"$work/openbox.log" 2>&1 &
started+=($!)
for ((tries = 0; tries < 50; tries++)); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
done
if ! wmctrl -m >/dev/null 2>&1; then
    fail "openbox did not start"
else
    for way in close SIGTERM SIGHUP; do
        for scene in title menu; do end_from_outside "$way" "$scene"; done
    done
fi

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
session_dir=$work/runtime
mkdir -m 700 "$session_dir"
without_window "no display, in a login session" 2 "" "--headless" \
    "${no_display[@]}" XDG_RUNTIME_DIR="$session_dir" "$program"
without_window "no display, outside any session" 2 "" "--headless" \
    "${no_display[@]}" -u XDG_RUNTIME_DIR "$program"
without_window "a display that is not there" 2 "" "display" \
    env -u WAYLAND_DISPLAY DISPLAY=:65000 "$program"
without_window "--help" 0 "--headless" "" "${no_display[@]}" "$program" --help
without_window "--version" 0 "^ballistics [0-9]" "" "${no_display[@]}" "$program" --version
without_window "unknown option" 2 "" "--frobnicate" "${no_display[@]}" "$program" --frobnicate

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all window checks passed"

# shellcheck shell=bash
# Sourced by the real-window test and the benchmarks, which run the program on an X server of
# their own and look at its window through F12 screenshots.

# start_private_x FOLDER starts an Xvfb on a free display, exports DISPLAY and sets x_server to
# its pid; the caller ends it.
start_private_x() {
    local folder=$1 number
    # Xvfb picks a free display number itself and writes it to the pipe.
    mkfifo "$folder/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" \
        2>"$folder/xvfb.log" &
    # shellcheck disable=SC2034 # the caller ends it
    x_server=$!
    if ! read -r -t 10 number <"$folder/display"; then
        echo "Xvfb did not start:" >&2
        cat "$folder/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=:$number
}

# window_shows FOLDER REFERENCE SECONDS asks for an F12 screenshot every quarter second until
# one equals the picture REFERENCE (the headless runner's --picture), for up to SECONDS. The
# program runs in FOLDER/run with its stderr, where it names the files it saves, in
# FOLDER/run.err; give it a HOME of its own, since it saves them in the user's pictures folder.
window_shows() {
    local folder=$1 reference=$2 tries=$(($3 * 4)) saved shot
    for ((; tries > 0; tries--)); do
        saved=$(grep -c '^ballistics: saved ' "$folder/run.err" || true)
        timeout 5 xdotool key F12
        for ((shot = 0; shot < 40; shot++)); do
            (($(grep -c '^ballistics: saved ' "$folder/run.err" || true) > saved)) && break
            sleep 0.05
        done
        shot=$(grep '^ballistics: saved ' "$folder/run.err" | tail -n 1 | cut -d' ' -f3-)
        [[ -n $shot && $shot != /* ]] && shot=$folder/run/$shot
        [[ -n $shot ]] && cmp -s "$shot" "$reference" && return 0
        sleep 0.25
    done
    return 1
}

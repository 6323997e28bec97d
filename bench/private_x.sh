# shellcheck shell=bash
# Sourced by the bench scripts. start_private_x FOLDER starts an Xvfb of its own on a free
# display, exports DISPLAY and sets x_server to its pid; the caller ends it.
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

#!/usr/bin/env bash
# F11 on a bare X server, with no window manager to grant full screen: the
# editor screen stays whole, centred and crisp in the window as it really
# is, clicks still land on the cell under the pointer, and F11 again gives
# back the window as it was, still whole and crisp.
#
# Usage: test_fullscreen.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display 1920x1080
start_pixmora fullscreen
pass_title

placement() {
    # shellcheck disable=SC2034 # xdotool sets them all
    local WIDTH=0 HEIGHT=0 X=0 Y=0 SCREEN=0 WINDOW=0
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
before="$(placement)"

# The editor's fixed points, and mode pixels that differ from their
# neighbours each covering exactly their own square of window pixels.
whole_and_crisp() {
    read_geometry
    shoot && editor_shown && rect_only 640 0 0 0 0 35 && rect_only 640 1 1 1 1 36 &&
        rect_only 640 3 3 3 3 126 && rect_only 640 639 479 639 479 36 && rect_only 640 5 5 5 5 32 &&
        rect_only 640 63 15 63 15 34 && check_cells "${drawn[@]}"
}

paint 30 20 1 31
drawn=("30 20 31" "31 20 0")
park_pointer
wait_until 10 "the editor screen" whole_and_crisp

press F11
sleep 0.3
wait_until 10 "the editor screen whole, centred and crisp after F11" whole_and_crisp
paint 40 30 1 31
drawn+=("40 30 31" "41 30 0" "40 31 0")
park_pointer
wait_until 10 "a click after F11 to paint its cell" whole_and_crisp

press F11
sleep 0.3
wait_until 10 "the editor screen whole, centred and crisp after F11 again" whole_and_crisp
[ "$(placement)" = "$before" ] || fail "the window is at $(placement) after F11 twice, not $before"
paint 50 40 1 31
drawn+=("50 40 31" "49 40 0")
park_pointer
wait_until 10 "a click after F11 twice to paint its cell" whole_and_crisp

end_by_sigterm
echo "PASS"

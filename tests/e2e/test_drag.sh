#!/usr/bin/env bash
# The real program in a real window: dragging the pointer quickly across a
# row of the zoom box with the left button held paints every cell along the
# way, with no gap, in the zoom box and in the Actual Picture Box; so does a
# single motion across the whole box after the button has been held still.
# Only the zoom box follows a held button's way: a stroke out over the
# palette strip picks nothing there, and a press on Brush moved straight to
# Help opens the help, not the preview on the way.
#
# Usage: test_drag.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display
start_pixmora drag
pass_title

# Row 37 of the picture lies at screen y 198..201 in the zoom box; x 60 to
# 300 crosses cells 2 to 62.
read -r wx wy <<<"$(to_window 640 60 200)"
xdotool mousemove --window "$window" "$wx" "$wy"
sleep 0.1
xdotool mousedown 1
# A quick stroke: the window system reports it in jumps of three cells.
for x in $(seq 60 12 300); do
    # The middle of screen pixel x, worked out here rather than through
    # to_window, so that the pointer moves as fast as a hand's.
    xdotool mousemove --window "$window" $((view_x0 + x * scale + scale / 2)) "$wy"
    sleep 0.002
done
sleep 0.1
xdotool mouseup 1
park_pointer

dragged() {
    shoot && rect_only 640 502 87 562 87 31 && rect_only 640 58 198 301 201 31 &&
        check_pixels 640 "501 87 0" "563 87 0" "57 200 0" "302 200 0" &&
        rect_only 640 500 86 599 86 0 && rect_only 640 50 194 449 197 0
}
wait_until 10 "an unbroken row of cells 2 to 62" dragged

# One motion of 396 pixels along row 50 (screen y 250..253), reported as a
# single jump after the program has idled with the button down.
read -r wx wy <<<"$(to_window 640 52 251)"
xdotool mousemove --window "$window" "$wx" "$wy"
sleep 0.1
xdotool mousedown 1
sleep 0.5
read -r wx wy <<<"$(to_window 640 448 251)"
xdotool mousemove --window "$window" "$wx" "$wy"
sleep 0.5
xdotool mouseup 1
park_pointer

jumped() {
    shoot && rect_only 640 500 100 599 100 31 && rect_only 640 50 250 449 253 31 &&
        rect_only 640 500 99 599 99 0 && rect_only 640 500 101 599 101 0
}
wait_until 10 "an unbroken row of all 100 cells" jumped

# Only the zoom box follows a held button's way. One motion up column 50
# from row 40 over the palette strip to y 27: the cells on the way are
# painted, and no colour of the strip is picked.
point_at 640 "$(cell_x 50)" "$(cell_y 40)"
sleep 0.1
xdotool mousedown 1
sleep 0.3
point_at 640 "$(cell_x 50)" 27
sleep 0.3
xdotool mouseup 1
park_pointer
stroke_up() {
    shoot && rect_only 640 550 50 550 90 31 && rect_only 640 250 50 253 213 31 &&
        check_pixels 640 "503 153 31" "503 197 0" "550 91 0"
}
wait_until 10 "column 50 painted from row 40 up, the foreground still 31" stroke_up

# A press on Brush moved, held, in one motion to Help: the help opens, not
# the preview whose button lay on the way.
read -r brush_x brush_y <<<"$(button_point Brush)"
read -r help_x help_y <<<"$(button_point Help)"
point_at 640 "$brush_x" "$brush_y"
sleep 0.1
xdotool mousedown 1
sleep 0.3
point_at 640 "$help_x" "$help_y"
help_open() { shoot && check_pixels 640 "528 328 33" "503 153 31"; }
wait_until 10 "the help, and no preview" help_open
xdotool mouseup 1
sleep 0.3
click_at 640 300 420 3
wait_until 10 "the help to close" shows check_pixels 640 "528 328 126"

end_by_sigterm

echo "PASS"

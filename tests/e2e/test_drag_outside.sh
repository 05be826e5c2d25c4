#!/usr/bin/env bash
# The real program in a real window: a drag that leaves the window with the
# button held and comes back keeps its stroke. The way outside is followed
# and paints nothing, and painting resumes, without a gap, where the
# pointer comes back into the zoom box, down to the cell where the button
# is let go. A
# release outside the window ends the stroke: coming back without the
# button paints nothing.
#
# Usage: test_drag_outside.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display
start_pixmora drag_outside
pass_title

# SDL's own capture of the pointer while a button is held is switched off:
# the program follows the pointer outside the window itself.
export SDL_MOUSE_AUTO_CAPTURE=0

# Window pixels of mode pixel x (or y), and where the window lies on the
# screen, for the way around it.
wx_of() { echo $((view_x0 + $1 * scale + scale / 2)); }
wy_of() { echo $((view_y0 + $1 * scale + scale / 2)); }
eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y)=')"
left=$((X - 30))
right=$((X + win_w + 30))
below=$((Y + win_h + 30))

# Moves the pointer in steps of 4 screen pixels from (x1, y1) to (x2, y2),
# as a hand does.
glide() { # x1 y1 x2 y2
    local steps dx dy i
    dx=$(($3 - $1))
    dy=$(($4 - $2))
    steps=$(((${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-}) / 4 + 1))
    for ((i = 1; i <= steps; i++)); do
        xdotool mousemove $(($1 + dx * i / steps)) $(($2 + dy * i / steps))
        sleep 0.002
    done
}

# From cell (3, 37) left out of the window, around it below, in again from
# the right along the same row, and let go on cell (73, 37). The straight
# line between where the pointer left and where it came back would cross
# the whole row; the way it took paints only cells 0 to 3 and 73 to 99.
row=$((Y + $(wy_of 200)))
start_x=$((X + $(wx_of 62)))
end_x=$((X + $(wx_of 342)))
xdotool mousemove "$start_x" "$row"
sleep 0.1
xdotool mousedown 1
glide "$start_x" "$row" "$left" "$row"
glide "$left" "$row" "$left" "$below"
glide "$left" "$below" "$right" "$below"
glide "$right" "$below" "$right" "$row"
glide "$right" "$row" "$end_x" "$row"
sleep 0.1
xdotool mouseup 1
park_pointer

stroke_kept() {
    shoot && rect_only 640 500 87 503 87 31 && rect_only 640 573 87 599 87 31 &&
        rect_only 640 504 87 572 87 0 && rect_only 640 500 50 599 86 0 &&
        rect_only 640 500 88 599 124 0 && rect_only 640 50 198 65 201 31 &&
        rect_only 640 342 198 449 201 31 && rect_only 640 66 198 341 201 0
}
wait_until 10 "the stroke's way inside the window, and only that" stroke_kept

# Pressed on cell (20, 10), out through the bottom and let go there, then
# back in over row 10 without the button: only the way down is painted.
column=$((X + $(wx_of 130)))
row=$((Y + $(wy_of 92)))
xdotool mousemove "$column" "$row"
sleep 0.1
xdotool mousedown 1
glide "$column" "$row" "$column" "$below"
sleep 0.2
xdotool mouseup 1
sleep 0.2
glide "$column" "$below" "$column" "$row"
glide "$column" "$row" "$((X + $(wx_of 230)))" "$row"
park_pointer

released_outside() {
    shoot && rect_only 640 520 60 520 124 31 && rect_only 640 521 60 562 60 0 &&
        rect_only 640 130 90 133 349 31 && rect_only 640 134 90 230 93 0
}
wait_until 10 "the stroke ended by the release outside" released_outside

end_by_sigterm

echo "PASS"

#!/usr/bin/env bash
# The real program in a real window: a modal action leaves no mouse history
# behind, and a click is one click inside it. The left button pressed on
# Exit and held while the pointer crosses the palette strip into the zoom
# box, the quit prompt answered N, then the button let go: the prompt does
# not come back, no colour is picked on the way, and nothing but the cell
# under the pointer is painted. A click xdotool sends at once (press and
# release together) on the help's down arrow scrolls by one entry.
#
# Usage: test_modal_mouse.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display

# --- A button held through the quit prompt -------------------------------------
start_pixmora quit-held
pass_title
point_at 640 30 20
sleep 0.1
xdotool mousedown 1
wait_until 10 "the quit prompt" shows rect_has 640 10 355 130 366 31
for x in $(seq 60 40 540); do
    point_at 640 "$x" 37
    sleep 0.02
done
for step in 1 2 3 4 5 6 7 8; do
    point_at 640 $((540 - step * 30)) $((37 + step * 33))
    sleep 0.02
done
# The pointer now stands on zoom cell (62, 62).
sleep 0.2
press n
wait_until 10 "the prompt to be blanked" shows rect_only 640 10 355 140 368 126
sleep 0.3
xdotool mouseup 1
park_pointer
sleep 0.5
held_through() {
    shoot && rect_only 640 10 355 140 368 126 &&
        check_pixels 640 "503 153 31" "503 197 0" &&
        rect_only 640 500 50 599 111 0 && rect_only 640 500 113 599 124 0 &&
        rect_only 640 500 112 561 112 0 && rect_only 640 563 112 599 112 0 &&
        rect_only 640 50 50 449 297 0 && rect_only 640 50 302 449 349 0
}
wait_until 10 "one blank prompt row, the colours 31 and 0 and no cell painted but (62, 62)" \
    held_through
end_by_sigterm

# --- A click that comes and goes at once on the help's down arrow ----------------
start_pixmora help-click
pass_title
press F1
# Entry 1, a rule in colour 43, on the first row; entry 3 in colour 46 on
# the third.
help_at_top() {
    shoot && check_pixels 640 "528 328 33" && rect_has 640 10 352 540 366 43 &&
        rect_has 640 10 382 540 396 46
}
wait_until 10 "the help at its first entry" help_at_top
point_at 640 560 340
sleep 0.5
xdotool click 1
park_pointer
# One entry down: entry 2, blank, on the first row and entry 3 on the second.
scrolled_once() {
    shoot && rect_only 640 10 352 540 366 126 && rect_has 640 10 367 540 381 46
}
wait_until 10 "the help scrolled by one entry" scrolled_once
sleep 0.5
shows scrolled_once || fail "the help scrolled on: $problem"
click_at 640 300 420 3
wait_until 10 "the help to close" shows check_pixels 640 "528 328 126"
end_by_sigterm

echo "PASS"

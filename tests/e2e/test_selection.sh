#!/usr/bin/env bash
# The real program in a real window: an L of a filled rectangle and a
# line, selected with M and a drag, copied with Ctrl+C, pasted with Ctrl+V,
# dragged away and placed with Enter; H flips the placed copy. Both views
# are checked after each step, and Ctrl+Z takes back the flip, then the
# placing.
#
# Usage: test_selection.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display
start_pixmora selection
pass_title

# The screen point inside zoom cell (c, r).
cell_x() { echo $((50 + 4 * $1 + 1)); }
cell_y() { echo $((50 + 4 * $1 + 1)); }

# The L: cells (2, 2) to (7, 3) filled, and the leg (2, 4) to (2, 7).
original_shown() {
    shoot && check_cells "2 2 31" "7 3 31" "2 7 31" "3 5 0" "7 5 0" &&
        rect_only 640 502 52 507 53 31 && rect_only 640 502 54 502 57 31
}
# The copy at (32, 22) as it was cut, its leg on the left (32, 24..27);
# checked on cells inside the frame while the piece floats.
copy_floating() {
    shoot && check_cells "34 23 31" "35 23 31" "33 24 0" "36 25 0" &&
        rect_only 640 533 73 536 73 31 && rect_only 640 533 74 536 76 0 && original_shown
}
# The copy placed and flipped left-right: its leg on the right.
copy_flipped() {
    shoot && check_cells "32 22 31" "37 23 31" "37 25 31" "37 27 31" "32 25 0" "33 24 0" &&
        rect_only 640 532 72 537 73 31 && rect_only 640 537 74 537 77 31 &&
        rect_only 640 532 74 536 77 0 && original_shown
}
copy_placed() {
    shoot && check_cells "32 22 31" "37 23 31" "32 25 31" "32 27 31" "37 25 0" &&
        rect_only 640 532 74 532 77 31 && rect_only 640 533 74 537 77 0 && original_shown
}
copy_gone() {
    shoot && check_cells "32 22 0" "34 23 0" "32 25 0" && rect_only 640 530 70 540 80 0 &&
        original_shown
}

press shift+u
drag_left "$(cell_x 2)" "$(cell_y 2)" "$(cell_x 7)" "$(cell_y 3)"
press l
drag_left "$(cell_x 2)" "$(cell_y 4)" "$(cell_x 2)" "$(cell_y 7)"
park_pointer
wait_until 10 "the L in both views" original_shown

press m
drag_left "$(cell_x 2)" "$(cell_y 2)" "$(cell_x 7)" "$(cell_y 7)"
press ctrl+c ctrl+v
drag_left "$(cell_x 4)" "$(cell_y 4)" "$(cell_x 34)" "$(cell_y 24)"
park_pointer
wait_until 10 "the pasted piece dragged to (32, 22)" copy_floating

press Return h Escape
wait_until 10 "Enter to place the piece and H to flip it" copy_flipped

press ctrl+z
wait_until 10 "Ctrl+Z to take back the flip" copy_placed
press ctrl+z
wait_until 10 "the second Ctrl+Z to take back the placing" copy_gone

end_by_sigterm

echo "PASS"

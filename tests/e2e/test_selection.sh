#!/usr/bin/env bash
# The real program in a real window: an L of a filled rectangle and a
# line, selected with M and a drag, copied with Ctrl+C, pasted with Ctrl+V,
# dragged away and placed with Enter; H flips the placed copy. Both views
# are checked after each step, and Ctrl+Z takes back the flip, then the
# placing. The eye-dropper on the frame takes the colour under it; a save,
# and the save Load's offer makes, place a floating piece first, and an
# ending with nothing unsaved keeps nothing.
#
# Usage: test_selection.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display
start_pixmora selection
pass_title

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

# The L selected, copied, pasted and the piece dragged to (32, 22).
paste_copy_at_32_22() {
    press m
    drag_left "$(cell_x 2)" "$(cell_y 2)" "$(cell_x 7)" "$(cell_y 7)"
    press ctrl+c ctrl+v
    drag_left "$(cell_x 4)" "$(cell_y 4)" "$(cell_x 34)" "$(cell_y 24)"
    park_pointer
    wait_until 10 "the pasted piece dragged to (32, 22)" copy_floating
}

press shift+u
drag_left "$(cell_x 2)" "$(cell_y 2)" "$(cell_x 7)" "$(cell_y 3)"
press l
drag_left "$(cell_x 2)" "$(cell_y 4)" "$(cell_x 2)" "$(cell_y 7)"
park_pointer
wait_until 10 "the L in both views" original_shown

paste_copy_at_32_22

press Return h Escape
wait_until 10 "Enter to place the piece and H to flip it" copy_flipped

press ctrl+z
wait_until 10 "Ctrl+Z to take back the flip" copy_placed
press ctrl+z
wait_until 10 "the second Ctrl+Z to take back the placing" copy_gone

# The eye-dropper on the frame's dark dashes, in the zoom box along cell
# (2, 2) and in the Actual Picture Box at cell (3, 2), takes the colour
# under the frame, 31, never the dash's 0.
press m
drag_left "$(cell_x 2)" "$(cell_y 2)" "$(cell_x 7)" "$(cell_y 3)"
park_pointer
wait_until 10 "the frame's dark dashes" shows check_pixels 640 "60 58 0" "$((picture_x + 3)) $((picture_y + 2)) 0"
press F2
sleep 0.3
click_at 640 60 58 1
park_pointer
wait_until 10 "the pick on the zoom box's frame" shows check_pixels 640 "503 153 31" "60 58 0"
press equal
wait_until 10 "= to raise the foreground to 32" shows check_pixels 640 "503 153 32"
press F2
sleep 0.3
click_at 640 $((picture_x + 3)) $((picture_y + 2)) 1
park_pointer
wait_until 10 "the pick on the Actual Picture Box's frame" shows check_pixels 640 "503 153 31"
press Escape

# What the views show is what is written: the L copied and floating at
# (32, 22) is placed by Ctrl+S before the save, and another copy floating
# at (62, 42) by the save that Load's offer makes; the picture is then
# saved, so the ending keeps nothing.
l_at() { # c r: the L's cells with its top-left corner at (c, r)
    local c r
    for c in $(seq "$1" $(($1 + 5))); do
        for r in "$2" $(($2 + 1)); do echo "$c $r 31"; done
    done
    for r in $(seq $(($2 + 2)) $(($2 + 5))); do echo "$1 $r 31"; done
}
mapfile -t with_copy < <(l_at 2 2; l_at 32 22)
mapfile -t with_two_copies < <(l_at 2 2; l_at 32 22; l_at 62 42)
paste_copy_at_32_22
press ctrl+s
wait_until 10 "the save prompt" shows rect_has 640 263 355 270 368 36
type_text piece.dat
press Return
wait_until 10 "PIECE.DAT to be saved" test -f "$run_dir/PIECE.DAT"
same_picture "$run_dir/PIECE.DAT" "${with_copy[@]}"

press ctrl+v
drag_left "$(cell_x 34)" "$(cell_y 24)" "$(cell_x 64)" "$(cell_y 44)"
park_pointer
wait_until 10 "the second copy floating at (62, 42)" shows check_cells "64 43 31" "65 43 31" "63 44 0" "66 45 0"
press ctrl+l
wait_until 10 "the offer to save first" shows rect_has 640 258 355 273 368 43
press y
wait_until 10 "the save prompt" shows rect_has 640 263 355 270 368 36
type_text offer.dat
press Return
wait_until 10 "the load prompt" shows rect_has 640 263 355 270 368 36
[ -f "$run_dir/OFFER.DAT" ] || fail "the offer's save wrote no OFFER.DAT"
same_picture "$run_dir/OFFER.DAT" "${with_two_copies[@]}"
press Escape
wait_until 10 "the load prompt to go" shows rect_only 640 10 355 140 368 126

end_by_sigterm
folder_holds OFFER.DAT PIECE.DAT VUZAZU.FNT
[ "$(cat "$work/selection.err")" = "PIXMORA: nothing unsaved, no picture kept" ] ||
    fail "standard error: $(cat -A "$work/selection.err" | paste -sd ' ' -)"

echo "PASS"

#!/usr/bin/env bash
# The real program in a real window: Ctrl+Z takes a stroke out of both
# views and Ctrl+Y brings it back; F3 and a click fill a closed shape; the
# window's title names the picture after a save and marks a change.
#
# Usage: test_undo_fill.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display
start_pixmora undo
pass_title

stroke_is() { # colour: cells 2 to 20 of row 37 in both views
    shoot && rect_only 640 502 87 520 87 "$1" && rect_only 640 58 198 133 201 "$1"
}

# A stroke with the left button along row 37, cells 2 to 20 (screen x 60
# to 132 in the zoom box).
drag_left "$(cell_x 2)" "$(cell_y 37)" "$(cell_x 20)" "$(cell_y 37)"
park_pointer
wait_until 10 "the stroke in both views" stroke_is 31

press ctrl+z
wait_until 10 "Ctrl+Z to take the stroke out of both views" stroke_is 0
press ctrl+y
wait_until 10 "Ctrl+Y to bring the stroke back" stroke_is 31

# A closed square of cells (10, 10)-(20, 20) in colour 31, then F3 and a
# click inside it in colour 32: the inside takes 32, the outline and the
# outside keep theirs.
drag_left "$(cell_x 10)" "$(cell_y 10)" "$(cell_x 20)" "$(cell_y 10)"
drag_left "$(cell_x 10)" "$(cell_y 20)" "$(cell_x 20)" "$(cell_y 20)"
drag_left "$(cell_x 10)" "$(cell_y 10)" "$(cell_x 10)" "$(cell_y 20)"
drag_left "$(cell_x 20)" "$(cell_y 10)" "$(cell_x 20)" "$(cell_y 20)"
park_pointer
outline_drawn() {
    shoot && rect_only 640 510 60 520 60 31 && rect_only 640 510 70 520 70 31 &&
        rect_only 640 510 60 510 70 31 && rect_only 640 520 60 520 70 31
}
wait_until 10 "the square's outline" outline_drawn
press equal F3
click_at 640 "$(cell_x 15)" "$(cell_y 15)" 1
park_pointer
filled() {
    shoot && rect_only 640 511 61 519 69 32 && rect_only 640 94 94 129 129 32 &&
        rect_only 640 510 60 520 60 31 && check_pixels 640 "509 65 0" "521 65 0" "505 55 0" "502 87 31"
}
wait_until 10 "the fill of the square's inside in both views" filled

# The title after a save, and after a change, with the Fill tool chosen.
wait_until 10 "the title before any save" title_is "PIXMORA — Fill"
press ctrl+s
wait_until 10 "the save prompt's entry field" shows rect_has 640 263 355 270 368 36
type_text "sq.pic"
press Return
wait_until 10 "the title after the save" title_is "PIXMORA — SQ.PIC — Fill"
[ -f "$run_dir/SQ.PIC" ] || fail "no SQ.PIC after the save"
paint 50 50 1 32
park_pointer
wait_until 10 "the title after a change" title_is "PIXMORA — SQ.PIC * — Fill"
press ctrl+z
wait_until 10 "the title after the change is undone" title_is "PIXMORA — SQ.PIC — Fill"

end_by_sigterm

echo "PASS"

#!/usr/bin/env bash
# The real program in a real window: a stroke with a round brush of 4, a
# line drawn with the vertical mirror axis on, and a piece pasted with
# transparent paste over a drawn body. Both views are checked after each,
# and Ctrl+Z takes each back.
#
# Usage: test_drawing_options.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display
start_pixmora drawing-options
pass_title

# A stroke along row 10 from cell 10 to cell 20 with a round tip of 4:
# rows 9 and 12 from column 10 to 21, rows 10 and 11 from 9 to 22.
stroke_is() { # colour
    shoot && check_cells "10 9 $1" "21 9 $1" "9 10 $1" "22 11 $1" "15 12 $1" "21 12 $1" &&
        check_cells "9 9 0" "22 9 0" "8 10 0" "23 11 0" "9 12 0" "15 13 0" &&
        rect_only 640 "$((picture_x + 9))" "$((picture_y + 10))" "$((picture_x + 22))" \
            "$((picture_y + 11))" "$1"
}
press bracketright bracketright bracketright braceright
drag_left "$(cell_x 10)" "$(cell_y 10)" "$(cell_x 20)" "$(cell_y 10)"
park_pointer
wait_until 10 "the round stroke of size 4 in both views" stroke_is 31
wait_until 10 "the title with the brush's size" title_is "PIXMORA — Brush 4"
press ctrl+z
wait_until 10 "Ctrl+Z to take the stroke back" stroke_is 0

# Back to one cell; S, and a line from cell (10, 30) to (30, 30): its
# mirror image runs from (69, 30) to (89, 30).
mirrored_line_is() { # colour
    shoot && check_cells "10 30 $1" "30 30 $1" "69 30 $1" "89 30 $1" "31 30 0" "68 30 0" \
        "90 30 0" && rect_only 640 "$((picture_x + 10))" "$((picture_y + 30))" \
        "$((picture_x + 30))" "$((picture_y + 30))" "$1" &&
        rect_only 640 "$((picture_x + 69))" "$((picture_y + 30))" "$((picture_x + 89))" \
            "$((picture_y + 30))" "$1"
}
# The axis: the first pixel column of column 50, white over black.
axis_shown() {
    shoot && rect_only 640 "$((zoom_x + zoom_size * 50))" "$((zoom_y + 1))" \
        "$((zoom_x + zoom_size * 50))" "$((zoom_y + zoom_size * 75 - 2))" 15 &&
        rect_only 640 "$((picture_x + 50))" "$picture_y" "$((picture_x + 50))" \
            "$((picture_y + 74))" 0
}
press bracketleft bracketleft bracketleft s l
drag_left "$(cell_x 10)" "$(cell_y 30)" "$(cell_x 30)" "$(cell_y 30)"
park_pointer
wait_until 10 "the line and its mirror image in both views" mirrored_line_is 31
wait_until 10 "the mirror axis in the zoom box" axis_shown
press ctrl+z
wait_until 10 "Ctrl+Z to take the line and its mirror image back" mirrored_line_is 0
press s

# A body: a filled rectangle of colour 32 from (40, 40) to (50, 50). An
# arm: a line of colour 31 from (5, 60) to (8, 63) on black. The arm
# selected, copied, T, pasted, dragged onto the body at (42, 42) and
# placed: its black cells leave the body's colour.
press equal shift+u
drag_left "$(cell_x 40)" "$(cell_y 40)" "$(cell_x 50)" "$(cell_y 50)"
press minus l
drag_left "$(cell_x 5)" "$(cell_y 60)" "$(cell_x 8)" "$(cell_y 63)"
press m
drag_left "$(cell_x 5)" "$(cell_y 60)" "$(cell_x 8)" "$(cell_y 63)"
press ctrl+c t ctrl+v
# The piece is pasted where the selection stood; grabbed inside it.
drag_left "$(cell_x 6)" "$(cell_y 61)" "$(cell_x 43)" "$(cell_y 43)"
park_pointer
# Inside the piece's frame: its diagonal in 31, its black cells showing
# the body; the body around it as it was.
arm_on_body() {
    shoot && check_cells "43 43 31" "44 44 31" "44 43 32" "43 44 32" "41 41 32" "47 47 32" &&
        check_pixels 640 "$((picture_x + 43)) $((picture_y + 44)) 32" \
            "$((picture_x + 44)) $((picture_y + 43)) 32" "$((picture_x + 44)) $((picture_y + 44)) 31"
}
wait_until 10 "the floating arm over the body, its black cells clear" arm_on_body
press Return Escape
wait_until 10 "the arm placed on the body" arm_on_body
body_alone() {
    shoot && check_cells "43 43 32" "44 44 32" "44 43 32" "42 42 32" "5 60 31" "8 63 31" &&
        rect_only 640 "$((picture_x + 40))" "$((picture_y + 40))" "$((picture_x + 50))" \
            "$((picture_y + 50))" 32
}
press ctrl+z
wait_until 10 "Ctrl+Z to take the placed arm back" body_alone

end_by_sigterm

echo "PASS"

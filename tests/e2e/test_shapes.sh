#!/usr/bin/env bash
# The real program in a real window: L and a drag draw a line, Shift+U and
# a drag a filled rectangle, each shown in both views once released; Ctrl+Z
# takes each back, the last one first.
#
# Usage: test_shapes.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display
start_pixmora shapes
pass_title

# Cells (5, 10) to (45, 10): a row of the line, and a cell just past it.
line_is() { # colour
    shoot && check_cells "5 10 $1" "25 10 $1" "45 10 $1" "46 10 0" "25 11 0" &&
        rect_only 640 505 60 545 60 "$1"
}
# Cells (10, 30) to (30, 50), filled.
rectangle_is() { # colour
    shoot && check_cells "10 30 $1" "30 50 $1" "20 40 $1" "31 40 0" "20 51 0" &&
        rect_only 640 510 80 530 100 "$1" && rect_only 640 90 170 173 253 "$1"
}

press l
drag_left 71 91 231 91
park_pointer
wait_until 10 "the line in both views" line_is 31

press shift+u
drag_left 91 171 171 251
park_pointer
wait_until 10 "the filled rectangle in both views" rectangle_is 31
line_is 31 || fail "the line is gone after the rectangle: $problem"

press ctrl+z
wait_until 10 "Ctrl+Z to take the rectangle back" rectangle_is 0
line_is 31 || fail "the first Ctrl+Z took the line as well: $problem"
press ctrl+z
wait_until 10 "the second Ctrl+Z to take the line back" line_is 0

end_by_sigterm

echo "PASS"

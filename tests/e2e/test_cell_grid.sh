#!/usr/bin/env bash
# The zoom box's cell grid in a real window at scale 2: off at first, Ctrl+G
# draws one window pixel wide lines on the cells' boundaries with every
# other window pixel of the cells as it was, the next run starts with it,
# at scale 1 no line shows, and Ctrl+G takes it away. The window's title
# ends with the zoom cell under the pointer and its colour while the
# pointer is in the zoom box.
#
# Usage: test_cell_grid.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display 1920x1080
start_pixmora grid
[ "$scale" -eq 2 ] || fail "the window is at scale $scale, not 2"
pass_title

# A line over white (colour 31) and over black (colour 0): three eighths
# of the way to black, and to white.
line_over_white="160 160 160"
line_over_black="95 95 95"

# window_only <wx1> <wy1> <wx2> <wy2> <r g b>: every window pixel of the
# rectangle shows the colour.
window_only() {
    local colours
    colours="$(rect_colours window "$1" "$2" "$3" "$4")"
    [ "$colours" = "$5" ] || {
        problem="window ($1, $2)-($3, $4) shows $(echo "$colours" | paste -sd ',' -), not only $5"
        return 1
    }
}

# Cell (30, 20) white with black cells around it: at scale 2 it covers
# window pixels (340, 260)-(347, 267).
paint 30 20 1 31
park_pointer
wait_until 10 "cell (30, 20) painted" shows check_cells "30 20 31" "31 20 0" "30 21 0"

# The zoom box shows only the colours of its cells, black and white.
no_lines() {
    shoot && editor_shown && check_cells "30 20 31" "31 20 0" "30 21 0" || return 1
    local colours
    colours="$(rect_colours 640 50 50 449 349 | sort | paste -sd ',' -)"
    [ "$colours" = "$(printf '%s\n' "$(colour_rgb 0)" "$(colour_rgb 31)" | sort | paste -sd ',' -)" ] || {
        problem="the zoom box shows $colours"
        return 1
    }
}
wait_until 10 "the editor without a grid" no_lines

# With the grid: the white cell's first window column and row are a line,
# the rest of it white; the black cell right of it starts with a line over
# black, and so does the one below; the zoom box's first column and row
# are no line, the lines of its second ones are.
grid_lines() {
    shoot && editor_shown && check_cells "30 20 31" "31 20 0" "30 21 0" &&
        window_only 341 261 347 267 "$(colour_rgb 31)" &&
        window_only 340 260 340 267 "$line_over_white" &&
        window_only 341 260 347 260 "$line_over_white" &&
        window_only 348 261 348 267 "$line_over_black" &&
        window_only 349 261 355 267 "$(colour_rgb 0)" &&
        window_only 341 268 347 268 "$line_over_black" &&
        window_only 100 100 107 107 "$(colour_rgb 0)" &&
        window_only 108 100 108 107 "$line_over_black" &&
        window_only 100 108 107 108 "$line_over_black"
}
cp "$shot_file" "$work/plain.rgb"
press ctrl+g
wait_until 10 "Ctrl+G to draw the grid" grid_lines
grep -qx "cell-grid = on" "$XDG_CONFIG_HOME/pixmora/settings" ||
    fail "the settings file does not keep the grid: $(cat "$XDG_CONFIG_HOME/pixmora/settings" 2>&1)"

# Against the screen without the grid, only the lines' window pixels
# differ: 99 lines down the zoom box's 600 window rows and 74 across its
# 800 columns, one window pixel wide, where they cross counted once, all
# within the zoom box's window pixels (100, 100)-(899, 699).
image() { echo "-size ${win_w}x${win_h} -depth 8 rgb:$1"; }
# shellcheck disable=SC2046 # image gives several words on purpose
differing="$(compare -metric AE $(image "$work/plain.rgb") $(image "$shot_file") null: 2>&1 || true)"
[ "$differing" = $((99 * 600 + 74 * 800 - 99 * 74)) ] ||
    fail "$differing window pixels differ with the grid, not only the lines' $((99 * 600 + 74 * 800 - 99 * 74))"
# shellcheck disable=SC2046
box="$(convert $(image "$work/plain.rgb") $(image "$shot_file") -compose difference -composite \
    -fill white +opaque black -format %@ info:)"
[ "$box" = "800x600+100+100" ] || fail "the grid's pixels lie in $box, not in 800x600+100+100"

# Wherever the pointer was, every line is drawn once it has gone. The
# zoom box is drawn whole (Ctrl+G twice) with the pointer over black
# cells, where its own black pixels leave the screen as it was and the
# lines under them are not drawn; then it goes off them. At (251, 251)
# its left column and bottom row lie on a line down and a line across.
cp "$shot_file" "$work/lines.rgb"
# shellcheck disable=SC2046 # image gives several words on purpose
zoom_box() { convert $(image "$1") -crop 800x600+100+100 +repage rgb:-; }
zoom_box_as_with_the_grid() {
    shoot || return 1
    # shellcheck disable=SC2046 # image gives several words on purpose
    cmp -s <(zoom_box "$work/lines.rgb") <(zoom_box "$shot_file") || {
        problem="the zoom box differs from the grid's: $(compare -metric AE $(image "$work/lines.rgb") \
            $(image "$shot_file") null: 2>&1 || true) window pixels"
        return 1
    }
}
line_over_white_at() { shoot && window_only 340 260 340 267 "$1"; }
point_at 640 251 251
press ctrl+g
wait_until 10 "Ctrl+G to take the grid away under the pointer" line_over_white_at "$(colour_rgb 31)"
press ctrl+g
wait_until 10 "Ctrl+G to draw the grid under the pointer" line_over_white_at "$line_over_white"
park_pointer
wait_until 10 "every line where the pointer was" zoom_box_as_with_the_grid

# The next run starts with the grid.
end_by_sigterm
start_pixmora grid-again
pass_title
paint 30 20 1 31
park_pointer
wait_until 10 "the grid in the next run" grid_lines

# The title ends with the pointer's cell and its colour while it is in the
# zoom box.
point_at 640 $((50 + 4 * 12 + 1)) $((50 + 4 * 40 + 2))
wait_until 10 "the title with cell (12, 40)" title_is "PIXMORA — Brush — 12,40 #0"
point_at 640 449 349
wait_until 10 "the title with cell (99, 74)" title_is "PIXMORA — Brush — 99,74 #0"
point_at 640 $((50 + 4 * 30 + 1)) $((50 + 4 * 20 + 1))
wait_until 10 "the title with cell (30, 20)" title_is "PIXMORA — Brush — 30,20 #31"
park_pointer
wait_until 10 "the title without a cell" title_is "PIXMORA — Brush"

# At scale 1 the screen fills its window pixels and no line shows.
xdotool windowsize --sync "$window" 1000 700
read_geometry
[ "$scale" -eq 1 ] || fail "the window is at scale $scale after resizing, not 1"
wait_until 10 "no lines at scale 1" no_lines

# Back at scale 2 the lines are there again, and Ctrl+G takes them away.
xdotool windowsize --sync "$window" 1280 960
read_geometry
wait_until 10 "the grid at scale 2 again" grid_lines
press ctrl+g
wait_until 10 "Ctrl+G to take the grid away" no_lines
grep -qx "cell-grid = off" "$XDG_CONFIG_HOME/pixmora/settings" ||
    fail "the settings file does not say the grid is off"

end_by_sigterm

echo "PASS"

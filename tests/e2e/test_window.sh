#!/usr/bin/env bash
# The real program's window: titled PIXMORA, at the largest integer scale of
# 640 x 480 that fits the screen; the title screen shown as a VGA text
# screen with its border; the window's icon; the editor after a key; and
# after the window is made smaller, the screen at the scale that fits,
# centred with black around it, with clicks still landing on the cell under
# the pointer.
#
# Usage: test_window.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display 1920x1080
start_pixmora window

# 1920 x 1080 holds two times 640 x 480 with room for decorations, not three.
[[ "$win_w" -eq 1280 && "$win_h" -eq 960 ]] || fail "the window is ${win_w}x${win_h}, not 1280x960"

# The window carries its own icon: 64 x 64, the grid's frame (0x555555,
# opaque) in the top-left corner, the brush's orange (0xFF8200) below it.
icon="$(xprop -id "$window" -notype -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON)"
read -r width height first <<<"$(echo "$icon" | sed -n 's/^_NET_WM_ICON = \([0-9]*\), \([0-9]*\), \([0-9]*\),.*/\1 \2 \3/p')"
if [[ "${width:-}" != 64 || "${height:-}" != 64 || "${first:-}" != $((0xFF555555)) ]]; then
    fail "the window's icon: $(echo "$icon" | cut -c1-80)"
fi
orange_at=$((2 + (11 * 4) * 64 + 6 * 4)) # row 11, column 6 of the sprite
[ "$(echo "$icon" | tr -d ' ' | cut -d= -f2 | cut -d, -f$((orange_at + 1)))" = $((0xFFFF8200)) ] ||
    fail "the window's icon has no brush where the sprite has it"

# The title screen: the shade pattern green on blue, the credits line yellow
# on blue from column 18 with plain blue before it, the logo's top row in
# white, and the border in colour 3 above and below the text.
title_screen() {
    local top bottom
    read -r _ _ _ th _ top <<<"$(mode_axes text)"
    bottom=$((top + th))
    title_shown && rect_has text 0 0 7 15 2 && rect_has text 0 0 7 15 1 &&
        rect_only text 0 16 135 31 1 && rect_has text 136 16 495 31 14 &&
        rect_has text 144 128 487 143 15 &&
        rect_only window 0 0 $((win_w - 1)) $((top - 1)) 3 &&
        rect_only window 0 "$bottom" $((win_w - 1)) $((win_h - 1)) 3
}
wait_until 20 "the title screen" title_screen
park_pointer
press space
wait_until 20 "the editor screen" shows editor_shown

# Smaller: 1000 x 700 holds the screen once, from (180, 110).
xdotool windowsize --sync "$window" 1000 700
read_geometry
[[ "$scale" -eq 1 && "$view_x0" -eq 180 && "$view_y0" -eq 110 ]] ||
    fail "unexpected geometry after resizing: ${win_w}x${win_h}, scale $scale at ($view_x0, $view_y0)"
resized() {
    shoot && editor_shown &&
        rect_only window 0 0 999 109 0 && rect_only window 0 590 999 699 0 &&
        rect_only window 0 0 179 699 0 && rect_only window 820 0 999 699 0
}
wait_until 10 "the editor screen centred at scale 1 with black around" resized

paint 30 20 1 31
park_pointer
wait_until 10 "a click after resizing to paint its cell" shows check_cells "30 20 31" "31 20 0" "29 20 0" "30 19 0" "30 21 0"

end_by_sigterm
same_picture "$run_dir/PIXMORA.REC" "30 20 31"

echo "PASS"

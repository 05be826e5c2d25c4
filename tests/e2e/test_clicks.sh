#!/usr/bin/env bash
# The real program in a real window: quick clicks each count where they were
# made. A thousand clicks on distinct cells at the fastest rate xdotool sends
# paint a thousand cells, and a double-click on the Idrop button leaves the
# eye-dropper waiting for the click that picks.
#
# Usage: test_clicks.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display

# The window pixel in the middle of mode pixel x or y, worked out here
# rather than through to_window, so that a thousand of them are quick.
wx() { echo $((view_x0 + $1 * scale + scale / 2)); }
wy() { echo $((view_y0 + $1 * scale + scale / 2)); }

# --- A thousand clicks in one burst ------------------------------------------
start_pixmora burst
pass_title
# Cells of ten picture rows, one xdotool run moving and clicking without a
# pause, so that many clicks reach the program between two of its passes.
cells=()
args=()
for ((i = 0; i < 1000; i++)); do
    c=$(((i * 37) % 100))
    r=$(((i / 100) * 7 + 3))
    cells+=("$c $r 31")
    args+=(mousemove --window "$window" "$(wx $((52 + 4 * c)))" "$(wy $((52 + 4 * r)))" mousedown 1 mouseup 1)
done
xdotool "${args[@]}"
park_pointer
wait_until 30 "the last cell clicked to be painted" shows check_cells "${cells[999]}"
end_by_sigterm
same_picture "$run_dir/PIXMORA.REC" "${cells[@]}"

# --- A double-click on Idrop ---------------------------------------------------
start_pixmora idrop
pass_title
# Colour 50 (palette column 150) on cell (10, 10), then colour 40 (column
# 130) in front.
click_at 640 150 37 1
paint 10 10 1 50
click_at 640 130 37 1
wait_until 10 "the foreground swatch to show colour 40" shows check_pixels 640 "503 153 40"
# The first click starts the pick; the second comes and goes inside its wait
# and is not the pick, whatever colour of the Idrop button lies under it.
point_at 640 280 15
sleep 0.1
xdotool click --repeat 2 --delay 100 1
sleep 0.5
shows check_pixels 640 "503 153 40" || fail "the double-click took a colour: $problem"
click_at 640 $((52 + 4 * 10)) $((52 + 4 * 10)) 1
park_pointer
wait_until 10 "the pick of cell (10, 10) to set the foreground to 50" \
    shows check_pixels 640 "503 153 50"
shows check_cells "10 10 50" || fail "the pick changed the picture: $problem"
end_by_sigterm

echo "PASS"

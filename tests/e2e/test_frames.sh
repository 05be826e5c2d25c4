#!/usr/bin/env bash
# Frames in a real window at scale 2: a cell drawn in frame 1, Insert makes
# frame 2 a copy of it and the cell is taken away there, "," shows frame 1
# again; K shows frame 1 faintly over frame 2, in the window's pixels of
# that cell alone, and a save is the same with it as without it; a file
# of three frames loads showing the first, and the frame keys step
# through them.
#
# Usage: test_frames.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display 1920x1080
start_pixmora frames
[ "$scale" -eq 2 ] || fail "the window is at scale $scale, not 2"
pass_title

# Cell (30, 20) white in frame 1; at scale 2 it covers window pixels
# (340, 260)-(347, 267).
paint 30 20 1 31
park_pointer
wait_until 10 "the title of one frame" title_is "PIXMORA — Brush"
press Insert
wait_until 10 "frame 2 of 2" title_is "PIXMORA — Brush — 2/2"
wait_until 10 "frame 2, a copy" shows check_cells "30 20 31"
# The right button paints the background colour, 0.
paint 30 20 3 0
park_pointer
press comma
wait_until 10 "frame 1 of 2" title_is "PIXMORA — Brush — 1/2"
wait_until 10 "frame 1 with its cell" shows check_cells "30 20 31"
press period
wait_until 10 "frame 2 without it" shows check_cells "30 20 0"
wait_until 10 "the title of frame 2" title_is "PIXMORA — Brush — 2/2"

# The frame before over frame 2: the white cell, tinted towards red, three
# eighths over black. Against the screen without it only the cell's 8 x 8
# window pixels differ, all inside the zoom box.
image() { echo "-size ${win_w}x${win_h} -depth 8 rgb:$1"; }
onion_over_black="95 47 47"
shoot
cp "$shot_file" "$work/plain.rgb"
# The Actual Picture Box shows frame 2 as it is.
onion_shown() {
    shoot && check_pixels 640 "$((picture_x + 30)) $((picture_y + 20)) 0" || return 1
    local colours
    colours="$(rect_colours window 340 260 347 267)"
    [ "$colours" = "$onion_over_black" ] || {
        problem="the cell shows $(echo "$colours" | paste -sd ',' -), not $onion_over_black"
        return 1
    }
}
press k
wait_until 10 "K to show the frame before" onion_shown
# shellcheck disable=SC2046 # image gives several words on purpose
differing="$(compare -metric AE $(image "$work/plain.rgb") $(image "$shot_file") null: 2>&1 || true)"
[ "$differing" = 64 ] || fail "$differing window pixels differ with the onion skin, not the cell's 64"
# shellcheck disable=SC2046
box="$(convert $(image "$work/plain.rgb") $(image "$shot_file") -compose difference -composite \
    -fill white +opaque black -format %@ info:)"
[ "$box" = "8x8+340+260" ] || fail "the onion skin's pixels lie in $box, not in 8x8+340+260"
grep -qx "onion-skin = before" "$XDG_CONFIG_HOME/pixmora/settings" ||
    fail "the settings file does not keep the onion skin: $(cat "$XDG_CONFIG_HOME/pixmora/settings" 2>&1)"

# Saved with the onion skin showing, the file holds the two frames alone.
write_picture "$work/frame1.dat" "30 20 31"
write_picture "$work/frame2.dat"
cat "$work/frame1.dat" "$work/frame2.dat" >"$work/two.dat"
press ctrl+s
wait_until 10 "the save prompt" shows rect_has 640 263 355 270 368 36
type_text "TWO.DAT"
press Return
wait_until 10 "the saved name in the title" title_is "PIXMORA — TWO.DAT — Brush — 2/2"
cmp -s "$work/two.dat" "$run_dir/TWO.DAT" ||
    fail "TWO.DAT is not the two frames drawn ($(stat -c %s "$run_dir/TWO.DAT") bytes)"
press k
wait_until 10 "K for the frames before and after" shows onion_shown
press k
wait_until 10 "K to take the onion skin away" shows check_cells "30 20 0"
wait_until 10 "the window as without the onion skin" shows rect_only 640 170 130 177 137 0

# A file of three frames, each with a cell of its own colour: the load
# shows the first, and the keys go through them.
write_picture "$work/w1.dat" "10 10 40"
write_picture "$work/w2.dat" "10 10 46"
write_picture "$work/w3.dat" "10 10 54"
cat "$work/w1.dat" "$work/w2.dat" "$work/w3.dat" >"$run_dir/WALK.DAT"
load_by_keys WALK.DAT
wait_until 10 "frame 1 of the loaded file" title_is "PIXMORA — WALK.DAT — Brush — 1/3"
wait_until 10 "its first frame" shows check_cells "10 10 40" "30 20 0"
steps=("period 46 2/3" "period 54 3/3" "period 40 1/3" "comma 54 3/3" "Home 40 1/3" "End 54 3/3")
for step in "${steps[@]}"; do
    read -r key colour frame <<<"$step"
    press "$key"
    wait_until 10 "$key to frame $frame" title_is "PIXMORA — WALK.DAT — Brush — $frame"
    wait_until 10 "$key to the cell of colour $colour" shows check_cells "10 10 $colour"
done
press ctrl+s
wait_until 10 "the save prompt" shows rect_has 640 263 355 270 368 36
press Return
wait_until 10 "the saved file" title_is "PIXMORA — WALK.DAT — Brush — 3/3"
cat "$work/w1.dat" "$work/w2.dat" "$work/w3.dat" | cmp -s - "$run_dir/WALK.DAT" ||
    fail "WALK.DAT saved again is not its three frames"

end_by_sigterm

echo "PASS"

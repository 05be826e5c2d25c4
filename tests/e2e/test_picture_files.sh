#!/usr/bin/env bash
# The real program in a real window with picture files: a name typed in
# capitals finds a file in a lower-case folder, the picture loaded saves
# back byte for byte, and what is on the screen after a change is kept in
# PIXMORA.REC when the program is sent SIGTERM.
#
# Usage: test_picture_files.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display
start_pixmora files
pass_title

# Colour 5 everywhere but the first pixel, 0, and the last, 255.
ship=("0 0 0" "99 74 255")
mkdir "$run_dir/sprites"
picture_fill=5 write_picture "$run_dir/sprites/Ship.dat" "${ship[@]}"

load_by_keys 'sprites\ship.dat'
loaded() {
    shoot && check_pixels 640 "500 50 0" "501 50 5" "550 90 5" "598 124 5" "599 124 255" &&
        rect_only 640 25 360 632 373 126 && rect_has 640 21 27 34 100 43
}
wait_until 10 "SPRITES\\SHIP.DAT to load sprites/Ship.dat" loaded

press ctrl+s
wait_until 10 "the save prompt" shows rect_has 640 263 355 270 368 36
type_text copy.dat
press Return
wait_until 10 "COPY.DAT to be saved" test -f "$run_dir/COPY.DAT"
cmp -s "$run_dir/COPY.DAT" "$run_dir/sprites/Ship.dat" ||
    fail "the picture loaded from SPRITES\\SHIP.DAT did not save back unchanged"

paint 10 20 1 31
end_by_sigterm
picture_fill=5 same_picture "$run_dir/PIXMORA.REC" "${ship[@]}" "10 20 31"
[ "$(cat "$work/files.err")" = "PIXMORA: picture kept in PIXMORA.REC" ] ||
    fail "standard error: $(cat -A "$work/files.err" | paste -sd ' ' -)"

echo "PASS"

#!/usr/bin/env bash
# A whole session in the real window, as a user has it: past the title
# screen with a key; the editor screen; cells drawn with both buttons and a
# colour stepped with "="; the picture saved with Ctrl+S under a typed name
# and the file compared byte for byte; a prepared file loaded with Ctrl+L
# and seen in both views; the help opened with F1 and closed with the right
# button; the 320x200 preview and back; Exit and Y, status 0.
#
# Usage: test_session.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display
start_pixmora session
pass_title

# --- Drawing ---------------------------------------------------------------
paint 0 0 1 31
paint 10 5 1 31
park_pointer
wait_until 10 "left clicks to paint in colour 31" shows check_cells "0 0 31" "10 5 31" "1 0 0" "0 1 0" "11 5 0"

# "=" steps the foreground to 32; its swatch follows, with the number in the
# background colour on it.
press equal
wait_until 10 "the foreground swatch to show colour 32" shows check_pixels 640 "503 153 32" "548 174 32"
rect_has 640 518 155 541 168 0 || fail "the foreground number: $problem"

paint 20 30 1 32
paint 21 30 1 32
paint 99 74 1 32
park_pointer
wait_until 10 "left clicks to paint in colour 32" shows check_cells "20 30 32" "21 30 32" "99 74 32" "0 0 31"
# The right button paints in the background colour, 0.
paint 21 30 3 0
park_pointer
wait_until 10 "a right click to paint in colour 0" shows check_cells "21 30 0" "20 30 32"

drawn=("0 0 31" "10 5 31" "20 30 32" "99 74 32")

# --- Save ---------------------------------------------------------------------
press ctrl+s
# The prompt, and the entry field's cursor in colour 36 after it.
wait_until 10 "the save prompt" shows rect_has 640 10 355 257 368 43
wait_until 10 "the entry field" shows rect_has 640 263 355 270 368 36
type_text pic1.dat
press Return
saved() { [ -f "$run_dir/PIC1.DAT" ] && shoot && rect_has 640 21 27 34 90 43 && rect_only 640 25 360 632 373 126; }
wait_until 10 "the save to end with the name down the left side" saved
same_picture "$run_dir/PIC1.DAT" "${drawn[@]}"

# --- Load -------------------------------------------------------------------
# The name typed comes out in capitals and finds the file whatever its case.
loaded=("5 5 4" "50 40 40" "99 0 100" "0 74 200" "60 60 14" "98 73 46")
write_picture "$run_dir/Sprite.dat" "${loaded[@]}"
load_by_keys sprite.dat
on_screen=("${loaded[@]}" "0 0 0" "10 5 0" "20 30 0" "99 74 0" "65 49 0")
loaded_shown() { shoot && check_cells "${on_screen[@]}" && rect_only 640 25 360 632 373 126; }
wait_until 10 "the loaded picture in both views" loaded_shown

# --- Help -------------------------------------------------------------------
press F1
help_shown() {
    shoot && rect_has 640 10 352 400 365 43 && rect_has 640 10 382 105 395 46 &&
        rect_has 640 10 397 400 410 14 && rect_has 640 10 330 41 343 43 &&
        check_pixels 640 "529 329 34" "528 328 33" "540 340 32" "560 340 32"
}
wait_until 10 "the help text and its arrow box" help_shown
# Closed with the right button held over a cell of colour 40: the click is
# used up by the closing and paints nothing.
click_at 640 252 212 3 0.3
help_closed() {
    shoot && rect_only 640 10 352 620 470 126 && rect_only 640 10 330 41 343 126 &&
        rect_only 640 528 328 572 352 126 && check_pixels 640 "550 90 40"
}
wait_until 10 "the help rows, label and box painted back in 126" help_closed
park_pointer
wait_until 10 "cell (50, 40) to keep its colour" shows check_cells "50 40 40"

# --- Preview ------------------------------------------------------------------
# The picture at (c, 50 + r) of the 320 x 200 screen, with "Click To
# Continue" below it.
preview_points=("5 55 4" "50 90 40" "99 50 100" "0 124 200" "60 110 14" "98 123 46"
    "0 125 0" "100 50 0" "4 55 0" "5 54 0")
preview_shown() { shoot && check_pixels 320 "${preview_points[@]}" && rect_has 320 1 150 136 163 31; }
# A click as long as a hand makes it does not end the preview at once.
click_button "320 Res" 1 0.3
wait_until 10 "the 320x200 preview" preview_shown
sleep 0.5
shows preview_shown || fail "the preview did not stay: $problem"
# The click that ends it, held while the pointer is put back in the zoom
# box over cell (65, 49), paints nothing there either.
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
# Parked again on every look, as the return puts the pointer in the middle.
back() {
    park_pointer && shoot && editor_shown && check_cells "${on_screen[@]}" &&
        rect_only 640 21 27 34 200 126 && rect_only 640 25 360 632 373 126
}
wait_until 15 "the editor screen with the picture painted back" back
# The foreground is 31 again, as the swatch shows.
paint 70 10 1 31

# --- Exit --------------------------------------------------------------------
click_button Exit
wait_until 10 "the quit prompt" shows rect_has 640 10 355 145 368 31
press y
wait_for_end
[ "$status" -eq 0 ] || fail "Exit and Y gave exit status $status"

# Nothing is kept or left behind on this ending, and the font file is as
# shipped.
folder_holds PIC1.DAT Sprite.dat VUZAZU.FNT
cmp -s "$source_dir/data/VUZAZU.FNT" "$run_dir/VUZAZU.FNT" || fail "VUZAZU.FNT changed"
[ ! -s "$work/session.out" ] || fail "Exit and Y printed: $(cat "$work/session.out")"
[ ! -s "$work/session.err" ] || fail "Exit and Y printed on standard error: $(cat "$work/session.err")"

echo "PASS"

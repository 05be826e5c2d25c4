#!/usr/bin/env bash
# The real program's command line: --help and --version print and end with
# status 0 and a wrong option with the usage and status 2, all before any
# window; `pixmora NAME` opens the window with that picture loaded, its
# name on the strip and in the title.
#
# Usage: test_command_line.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display

ends_with() { # want-status want-stdout-start want-stderr-start argument...
    local want="$1" out="$2" err="$3"
    shift 3
    status=0
    "$binary" "$@" >"$work/args.out" 2>"$work/args.err" || status=$?
    [ "$status" -eq "$want" ] || fail "pixmora $* ended with status $status, not $want"
    [ "$(head -n 1 "$work/args.out")" = "$out" ] || fail "pixmora $*: standard output $(cat "$work/args.out")"
    [ "$(head -n 1 "$work/args.err")" = "$err" ] || fail "pixmora $*: standard error $(cat "$work/args.err")"
}
ends_with 0 "Usage: pixmora [NAME]" "" --help
ends_with 0 "pixmora $(sed -n 's/^project(pixmora VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")" "" --version
ends_with 2 "" "pixmora: unknown option --bogus" --bogus
ends_with 2 "" "pixmora: one picture at a time, not TWO.DAT as well" ONE.DAT TWO.DAT

folder="$work/named"
mkdir -p "$folder/sprites"
cp "$source_dir/data/VUZAZU.FNT" "$folder/"
picture_fill=40 write_picture "$folder/sprites/Ship.dat" "0 0 14" "99 74 1"
pixmora_args=(sprites/ship.dat)
start_pixmora named "$folder"
pass_title
loaded() {
    shoot && check_pixels 640 "500 50 14" "501 50 40" "550 90 40" "599 124 1" && rect_has 640 21 27 34 100 43
}
wait_until 10 "sprites/ship.dat to be loaded" loaded
# The editor puts the pointer in the middle of the zoom box; off it, the
# title shows no cell.
park_pointer
wait_until 10 "the title to name the picture" title_is "PIXMORA — SPRITES/SHIP.DAT — Brush"
echo "PASS"

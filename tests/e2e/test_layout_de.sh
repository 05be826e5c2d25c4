#!/usr/bin/env bash
# The real program in a real window under a German keyboard layout: Alt
# with the key that types "-" lowers the background and Alt with "=" (Shift
# and the 0 key) raises it, while Alt with the key where the US "-" sits
# (ß) does nothing; AltGr+Z, which types an arrow that code page 437 keeps
# at the code of Esc, does not cancel a file name.
#
# Usage: test_layout_de.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display_with_layout de
start_pixmora layout-de
pass_title

background_is() { check_pixels 640 "503 197 $1"; }
press alt+minus
wait_until 10 "Alt+- to step the background down from 0 to 247" shows background_is 247
press alt+ssharp alt+equal
wait_until 10 "Alt+ß to leave the background and Alt+= to step it up to 0" shows background_is 0

press ctrl+s
wait_until 10 "the save prompt" shows rect_has 640 263 355 270 368 36
type_text ab
press ISO_Level3_Shift+z
type_text c
press Return
wait_until 10 "AB, AltGr+Z and C to save the picture as ABC" test -f "$run_dir/ABC"
same_picture "$run_dir/ABC"
folder_holds ABC VUZAZU.FNT

echo "PASS"

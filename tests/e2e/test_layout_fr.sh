#!/usr/bin/env bash
# The real program in a real window under a French keyboard layout: Alt
# and Shift with the key that types "-" alone (the 6 key, which types 6
# with Shift) lowers the background, and Alt and Shift with the key that
# types "=" raises it: Shift does not make them other keys.
#
# Usage: test_layout_fr.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display_with_layout fr
start_pixmora layout-fr
pass_title

background_is() { check_pixels 640 "503 197 $1"; }
press alt+shift+minus
wait_until 10 "Alt+Shift+- to step the background down from 0 to 247" shows background_is 247
press alt+shift+equal
wait_until 10 "Alt+Shift+= to step it up to 0" shows background_is 0
end_by_sigterm

echo "PASS"

#!/usr/bin/env bash
# Ended from outside while a picture is on the screen: the window's close
# button, every signal that ends a desktop program (SIGTERM, SIGINT, SIGHUP
# as when the terminal closes, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM) and the X
# server going away each end the real program with status 0 and keep the
# picture in PIXMORA.REC, named by one line on standard error.
#
# Usage: test_close.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display

# The window manager's close button: a WM_DELETE_WINDOW message.
end_by_close() { python3 "$e2e_dir/close_window.py" "$window" || fail "the close message was not sent"; }
end_by_signal() { kill -"$1" "$pid"; }
# The X server ends under the window (the session closed); the next case
# gets a server of its own. Killed outright, as lib.sh ends every test's
# server: the program meets a connection that is simply gone.
end_by_xserver() {
    kill -KILL "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}

# ending, then the cells drawn before it: left clicks in colour 31, then
# after "=" in colour 32.
cases=(
    "close|12 34|56 7"
    "signal TERM|0 0|99 74"
    "signal INT|50 37|51 37"
    "signal HUP|3 4|5 6"
    "signal QUIT|7 8|9 10"
    "signal USR1|11 12|13 14"
    "signal USR2|15 16|17 18"
    "signal ALRM|19 20|21 22"
    "xserver|23 24|25 26"
)
for case in "${cases[@]}"; do
    IFS='|' read -r ending white blue <<<"$case"
    read -r how what <<<"$ending"
    ending="$how${what:+-$what}"
    [ -n "$xvfb_pid" ] || start_display
    start_pixmora "$ending"
    pass_title
    read -r c r <<<"$white"
    paint "$c" "$r" 1 31
    press equal
    wait_until 10 "the foreground swatch to show colour 32" shows check_pixels 640 "503 153 32"
    read -r c2 r2 <<<"$blue"
    paint "$c2" "$r2" 1 32
    park_pointer
    drawn=("$c $r 31" "$c2 $r2 32")
    wait_until 10 "the cells drawn" shows check_cells "${drawn[@]}"

    "end_by_$how" ${what:+"$what"}
    wait_for_end
    [ "$status" -eq 0 ] || fail "$ending gave exit status $status"
    [ "$(cat "$work/$ending.err")" = "PIXMORA: picture kept in PIXMORA.REC" ] ||
        fail "$ending: standard error: $(cat -A "$work/$ending.err" | paste -sd ' ' -)"
    same_picture "$run_dir/PIXMORA.REC" "${drawn[@]}"
    folder_holds PIXMORA.REC VUZAZU.FNT
    [ ! -s "$work/$ending.out" ] || fail "$ending: standard output: $(cat "$work/$ending.out")"
done

echo "PASS"

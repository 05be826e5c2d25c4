#!/usr/bin/env bash
# The real program in a real window: it opens a window titled PIXMORA that
# shows the title screen, passes on to the editor at a key, saves a picture
# under a typed name, quits through the Exit button and Y with status 0, and
# also ends with status 0 when it is sent SIGTERM.
#
# Usage: test_window.sh <pixmora binary> <source dir>
set -euo pipefail

binary="$(realpath "$1")"
source_dir="$(realpath "$2")"

# A display of its own, so that windows of tests running alongside can
# neither be taken for the program's nor get its keys and clicks.
if [ -z "${PIXMORA_E2E_DISPLAY:-}" ]; then
    export PIXMORA_E2E_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/stderr.txt" ] && sed 's/^/  pixmora stderr: /' "$work/stderr.txt" >&2
    exit 1
}

[ -f "$source_dir/data/VUZAZU.FNT" ] && cp "$source_dir/data/VUZAZU.FNT" "$work/"

start_program() {
    (cd "$work" && exec "$binary" >"$work/stdout.txt" 2>"$work/stderr.txt") &
    pid=$!
    window=""
    for _ in $(seq 100); do
        window="$(xdotool search --onlyvisible --pid "$pid" --name '^PIXMORA$' 2>/dev/null | head -n 1 || true)"
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "pixmora ended before its window showed"
        sleep 0.05
    done
    fail "no window titled PIXMORA appeared"
}

# Waits for the program to end and leaves its exit status in $status.
wait_for_end() {
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && fail "pixmora did not end"
    status=0
    wait "$pid" || status=$?
    pid=""
}

# The window's picture as a checksum and its brightest channel value.
shot() { import -window "$window" "$work/$1.png"; }
brightest() { convert "$work/$1.png" -format '%[fx:int(255*maxima)]' info:; }
checksum() { convert "$work/$1.png" -format '%#' info:; }

# --- The title, the editor and the quit prompt -----------------------------
start_program
sleep 0.3
shot title
[ "$(brightest title)" -gt 0 ] || fail "the title screen is all black"

width="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
scale=$((width / 640))
[ "$scale" -ge 1 ] || fail "window narrower than 640 pixels: $width"

# Any key ends the title's wait; the pointer is put over the window first so
# that the key goes to it.
xdotool mousemove --window "$window" $((width / 2)) 100
xdotool key space
editor_seen=""
for _ in $(seq 60); do
    sleep 0.05
    shot editor
    if [ "$(checksum editor)" != "$(checksum title)" ]; then
        editor_seen=yes
        break
    fi
done
[ -n "$editor_seen" ] || fail "the screen did not change after a key"
[ "$(brightest editor)" -gt 0 ] || fail "the editor screen is all black"

# Typed keys reach the program once each: Ctrl+S, then a name typed
# through the keyboard layout, saves the picture under exactly that name.
xdotool key ctrl+s
sleep 0.2
xdotool type --delay 30 pic1.dat
xdotool key Return
for _ in $(seq 100); do
    [ -s "$work/PIC1.DAT" ] && break
    sleep 0.05
done
[ -s "$work/PIC1.DAT" ] || fail "saving with Ctrl+S and the name pic1.dat made no PIC1.DAT: $(ls "$work")"
sleep 0.3

# The Exit button lies at x 5..61, y 5..25 of the 640 x 480 screen.
xdotool mousemove --window "$window" $((30 * scale + scale / 2)) $((15 * scale + scale / 2))
sleep 0.1
xdotool click 1
sleep 0.2
xdotool key y
wait_for_end
[ "$status" -eq 0 ] || fail "quitting with Y gave exit status $status"

# --- Ended from outside ------------------------------------------------------
start_program
sleep 0.3
kill -TERM "$pid"
wait_for_end
[ "$status" -eq 0 ] || fail "SIGTERM gave exit status $status"

echo "PASS"

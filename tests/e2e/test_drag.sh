#!/usr/bin/env bash
# The real program in a real window: dragging the pointer across a row of
# the zoom box with the left button held, one screen pixel every few
# milliseconds as a hand does, paints every cell along the way, with no
# gap, in the zoom box and in the Actual Picture Box.
#
# Usage: test_drag.sh <pixmora binary> <source dir>
set -euo pipefail

binary="$(realpath "$1")"
source_dir="$(realpath "$2")"

# A display of its own, so that no other window takes the pointer.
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

(cd "$work" && exec "$binary" >"$work/stdout.txt" 2>"$work/stderr.txt") &
pid=$!
window=""
for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --pid "$pid" --name '^PIXMORA$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "pixmora ended before its window showed"
    sleep 0.05
done
[ -n "$window" ] || fail "no window titled PIXMORA appeared"

shot() { import -window "$window" "$work/$1.png"; }
checksum() { convert "$work/$1.png" -format '%#' info:; }

width="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
scale=$((width / 640))
[ "$scale" -ge 1 ] || fail "window narrower than 640 pixels: $width"

# Window coordinates of the middle of screen pixel (x, y).
wx() { echo $(($1 * scale + scale / 2)); }
wy() { echo $(($1 * scale + scale / 2)); }

# Past the title screen with a key, the pointer over the window first.
sleep 0.3
shot title
xdotool mousemove --window "$window" "$(wx 320)" "$(wy 440)"
xdotool key space
editor=""
for _ in $(seq 60); do
    sleep 0.05
    shot editor
    if [ "$(checksum editor)" != "$(checksum title)" ]; then
        editor=yes
        break
    fi
done
[ -n "$editor" ] || fail "the editor did not come up after a key"
sleep 0.2

# Row 37 of the picture lies at screen y 198..201 in the zoom box; x 60 to
# 300 crosses cells 2 to 62.
y=200
xdotool mousemove --window "$window" "$(wx 60)" "$(wy $y)"
sleep 0.1
xdotool mousedown 1
# A quick stroke: the window system reports it in jumps of three cells.
for x in $(seq 60 12 300); do
    xdotool mousemove --window "$window" "$(wx "$x")" "$(wy $y)"
    sleep 0.002
done
sleep 0.1
xdotool mouseup 1
# Off the pictures, so that the cursor hides nothing that is checked.
xdotool mousemove --window "$window" "$(wx 320)" "$(wy 440)"
sleep 0.3
shot drawn

# The brightest and the darkest value over a rectangle of screen pixels.
span() { # x1 y1 x2 y2 -> "min max" in 0..255
    local w=$((($3 - $1 + 1) * scale)) h=$((($4 - $2 + 1) * scale))
    convert "$work/drawn.png" -crop "${w}x${h}+$(($1 * scale))+$(($2 * scale))" +repage \
        -format '%[fx:int(255*minima+0.5)] %[fx:int(255*maxima+0.5)]' info:
}

# Colour 31 is white and the blank picture black in the default palette.
read -r lo hi <<<"$(span 502 87 562 87)"
[ "$lo" -eq 255 ] || fail "a gap in the drawn row of the picture (darkest $lo)"
read -r lo hi <<<"$(span 58 198 301 201)"
[ "$lo" -eq 255 ] || fail "a gap in the drawn row of the zoom box (darkest $lo)"
read -r lo hi <<<"$(span 501 87 501 87)"
[ "$hi" -eq 0 ] || fail "the cell before the drag was painted"
read -r lo hi <<<"$(span 563 87 563 87)"
[ "$hi" -eq 0 ] || fail "the cell after the drag was painted"
read -r lo hi <<<"$(span 500 86 599 86)"
[ "$hi" -eq 0 ] || fail "the row above the drag was painted"

kill -TERM "$pid"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "SIGTERM gave exit status $status"

echo "PASS"

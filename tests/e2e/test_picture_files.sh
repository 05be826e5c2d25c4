#!/usr/bin/env bash
# The real program in a real window with picture files: a name typed in
# capitals finds a file in a lower-case folder, the picture loaded saves
# back byte for byte, and a picture is kept in PIXMORA.REC both when the
# program is sent SIGTERM and when a load fails on the fatal-error screen.
#
# Usage: test_picture_files.sh <pixmora binary> <source dir>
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

# A picture file of 7500 records; record n is colour 5, except those listed
# as "n:colour".
picture() {
    local -A set=()
    local pair
    for pair in "$@"; do
        set[${pair%%:*}]=${pair##*:}
    done
    local n
    for ((n = 0; n < 7500; n++)); do
        printf ' %d \r\n' "${set[$n]:-5}"
    done
}

start_program() {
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
    width="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
    scale=$((width / 640))
    [ "$scale" -ge 1 ] || fail "window narrower than 640 pixels: $width"
    # Past the title screen with a key, the pointer over the window first.
    sleep 0.3
    xdotool mousemove --window "$window" "$(wxy 320)" "$(wxy 440)"
    xdotool key space
    sleep 0.5
}

# Window coordinate of the middle of a screen pixel.
wxy() { echo $(($1 * scale + scale / 2)); }

# Paints zoom cell (c, r) in the foreground colour, 31.
paint_cell() {
    xdotool mousemove --window "$window" "$(wxy $((50 + 4 * $1 + 1)))" "$(wxy $((50 + 4 * $2 + 1)))"
    sleep 0.1
    xdotool click 1
    xdotool mousemove --window "$window" "$(wxy 320)" "$(wxy 440)"
    sleep 0.2
}

wait_for_file() {
    for _ in $(seq 100); do
        [ -s "$1" ] && return 0
        sleep 0.05
    done
    fail "no $1: $(ls "$work")"
}

wait_for_end() {
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && fail "pixmora did not end"
    status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "exit status $status"
}

# --- Load through a folder, save back, then SIGTERM --------------------------
mkdir "$work/sprites"
picture 0:0 7499:255 >"$work/sprites/Ship.dat"
start_program
xdotool key ctrl+l
sleep 0.2
xdotool key n
sleep 0.1
xdotool type --delay 30 'sprites\ship.dat'
xdotool key Return
sleep 0.3
xdotool key ctrl+s
sleep 0.2
xdotool type --delay 30 copy.dat
xdotool key Return
wait_for_file "$work/COPY.DAT"
sleep 0.2
cmp -s "$work/COPY.DAT" "$work/sprites/Ship.dat" ||
    fail "the picture loaded from SPRITES\\SHIP.DAT did not save back unchanged"

paint_cell 10 20
kill -TERM "$pid"
wait_for_end
[ -f "$work/PIXMORA.REC" ] || fail "SIGTERM kept no PIXMORA.REC"
picture 0:0 770:31 7499:255 >"$work/expected.rec"
cmp -s "$work/PIXMORA.REC" "$work/expected.rec" || fail "PIXMORA.REC after SIGTERM is not the picture"
grep -q 'PIXMORA.REC' "$work/stderr.txt" || fail "nothing on standard error names PIXMORA.REC"

# --- A failed load: the fatal-error screen, and the picture kept -------------
rm "$work/PIXMORA.REC"
start_program
paint_cell 0 0
xdotool key ctrl+l
sleep 0.2
xdotool key n
sleep 0.1
xdotool type --delay 30 nosuch.dat
xdotool key Return
wait_for_end
grep -q 'Error Code :  53' "$work/stdout.txt" || fail "no error 53 on the text screen: $(cat "$work/stdout.txt")"
[ -f "$work/PIXMORA.REC" ] || fail "the failed load kept no PIXMORA.REC"
printf ' 31 \r\n' >"$work/expected.rec"
for ((n = 1; n < 7500; n++)); do printf ' 0 \r\n'; done >>"$work/expected.rec"
cmp -s "$work/PIXMORA.REC" "$work/expected.rec" || fail "PIXMORA.REC after the failed load is not the picture"

echo "PASS"

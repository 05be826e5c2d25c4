# shellcheck shell=bash
# The variables it sets are for the test that sources it:
# shellcheck disable=SC2034
# Shared helpers of the end-to-end tests, sourced by tests/e2e/test_*.sh.
# Each test runs as `bash test_x.sh <pixmora binary> <source dir>` and gets:
# an X server of its own, the real program started in a fresh folder that
# holds the shipped VUZAZU.FNT, its window found, mode pixels mapped to
# window pixels the way the window shows them, screenshots read pixel by
# pixel, real key presses and clicks, and waits that poll the screen until
# a deadline instead of sleeping for a guessed time.
set -euo pipefail
export LC_ALL=C

e2e_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

binary=""
source_dir=""
work=""
pid=""       # the running program
window=""    # its window
run_dir=""   # the folder it runs in
run_name=""  # its name under $work; $work/<name>.out and .err hold its output
status=""    # exit status of the last program that ended
problem=""   # what the last failed check saw
shot_file="" # the last screenshot, raw 8-bit RGB
xvfb_pid=""
watchdog_pid=""
keep_work=""

# Window geometry: size, and the 640 x 480 area's scale and top-left corner.
win_w=0
win_h=0
scale=1
view_x0=0
view_y0=0

# The colours the tests look for, as the default VGA palette holds them
# (6-bit DAC values, red green blue); the window shows v * 255 / 63 rounded.
declare -A vga_dac=(
    [0]="0 0 0" [1]="0 0 42" [2]="0 42 0" [3]="0 42 42" [4]="42 0 0" [5]="42 0 42" [14]="63 63 21" [15]="63 63 63"
    [31]="63 63 63" [32]="0 0 63" [33]="16 0 63" [34]="31 0 63" [35]="47 0 63"
    [36]="63 0 63" [40]="63 0 0" [43]="63 47 0" [46]="31 63 0" [50]="0 63 31"
    [54]="0 31 63" [100]="45 63 63" [126]="0 14 28" [200]="8 8 16" [247]="11 12 16" [255]="0 0 0"
)

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$run_name" ]; then
        for stream in out err; do
            [ -s "$work/$run_name.$stream" ] && sed "s/^/  pixmora std$stream: /" "$work/$run_name.$stream" >&2
        done
    fi
    if [ -n "$shot_file" ] && [ -f "$shot_file" ] && [ "$win_w" -gt 0 ]; then
        convert -size "${win_w}x${win_h}" -depth 8 "rgb:$shot_file" "$work/last-screen.png" 2>/dev/null || true
        echo "  last screenshot: $work/last-screen.png" >&2
    fi
    keep_work=yes
    exit 1
}

e2e_cleanup() {
    [ -z "$watchdog_pid" ] || kill "$watchdog_pid" 2>/dev/null || true
    local p
    for p in "$pid" "$xvfb_pid"; do
        [ -z "$p" ] || { kill -KILL "$p" && wait "$p"; } 2>/dev/null || true
    done
    if [ -n "$keep_work" ]; then
        echo "  files kept in $work" >&2
    elif [ -n "$work" ]; then
        rm -rf "$work"
    fi
    return 0
}

# Reads the arguments and prepares a scratch folder that is removed at the
# end. A watchdog ends the processes the test started should the test
# itself be killed (a timeout of the test runner) before it can clean up.
e2e_setup() {
    [ $# -ge 2 ] || { echo "usage: $0 <pixmora binary> <source dir>" >&2; exit 2; }
    binary="$(realpath "$1")"
    source_dir="$(realpath "$2")"
    [ -x "$binary" ] || { echo "not a program: $binary" >&2; exit 2; }
    work="$(mktemp -d "${TMPDIR:-/tmp}/pixmora-e2e.XXXXXX")"
    : >"$work/pids"
    # The settings the program remembers (the cell grid) are the test's
    # own, never the user's.
    export XDG_CONFIG_HOME="$work/config"
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    local test_pid=$$
    (
        while kill -0 "$test_pid" 2>/dev/null; do sleep 1; done
        while read -r p; do kill -KILL "$p" 2>/dev/null; done <"$work/pids"
        rm -rf "$work"
    ) </dev/null >/dev/null 2>&1 &
    watchdog_pid=$!
}

# How many times longer than on a quick machine every wait may last, a
# whole number: a build with sanitizers, or a loaded machine, is slower.
time_factor="${PIXMORA_E2E_TIME_FACTOR:-1}"
[[ "$time_factor" =~ ^[1-9][0-9]*$ ]] || {
    echo "PIXMORA_E2E_TIME_FACTOR must be a whole number from 1: $time_factor" >&2
    exit 2
}

# wait_until <timeout s> <what> <command...>: runs the command until it
# succeeds; fails the test with <what> and the last problem it saw when it
# has not succeeded in time (the timeout times $time_factor). The check
# that fails it began after the deadline, so a check slower than the
# timeout still gets its look at the screen once the time is up.
wait_until() {
    local timeout_s="$1" what="$2"
    shift 2
    local deadline=$((SECONDS + timeout_s * time_factor)) began=0
    problem=""
    while :; do
        began=$SECONDS
        if "$@"; then
            return 0
        fi
        [ "$began" -lt "$deadline" ] || fail "timed out waiting for $what${problem:+: $problem}"
        sleep 0.05
    done
}

# Xvfb writes its display number once it accepts connections.
display_ready() {
    [ -s "$work/display" ] && return 0
    kill -0 "$xvfb_pid" 2>/dev/null ||
        fail "Xvfb ended before it took a display: $(paste -sd ' ' "$work/xvfb.log")"
    return 1
}

# An X server of its own, on a display number that no other test uses, so
# that tests running side by side never see each other's windows or input.
# It never resets when its last client goes (-noreset): a program started
# right after another has ended, or right after an xdotool or import, would
# meet a server that is resetting and refuses it. Further arguments go to
# Xvfb.
start_display() { # [width x height [Xvfb option...]]
    local size="${1:-1920x1080}"
    shift || true
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "$@" 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    echo "$xvfb_pid" >>"$work/pids"
    wait_until 20 "the X server to start" display_ready
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
}

# An X server of its own, as start_display gives it, with the keyboard
# layout set by setxkbmap; without setxkbmap the test is skipped.
start_display_with_layout() { # layout
    if ! command -v setxkbmap >/dev/null 2>&1; then
        echo "SKIP: setxkbmap is not installed (Debian package x11-xkb-utils)"
        exit 77
    fi
    # The layout setxkbmap sets outlasts it: the server does not reset when
    # its last client leaves.
    start_display 1920x1080
    setxkbmap -display "$DISPLAY" "$1" || fail "setxkbmap could not set the layout $1"
    setxkbmap -display "$DISPLAY" -query | grep -qx "layout: *$1" || fail "the layout is not $1"
}

find_window() {
    kill -0 "$pid" 2>/dev/null || fail "pixmora ended before its window showed"
    window="$(xdotool search --onlyvisible --pid "$pid" --name '^PIXMORA$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ]
}

# Reads the window's size and where the 640 x 480 area lies in it: the
# largest integer scale that fits, centred.
read_geometry() {
    local WIDTH=0 HEIGHT=0 X=0 Y=0 SCREEN=0 WINDOW=0
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_w=$WIDTH
    win_h=$HEIGHT
    local sx=$((win_w / 640)) sy=$((win_h / 480))
    scale=$((sx < sy ? sx : sy))
    [ "$scale" -ge 1 ] || fail "window smaller than 640 x 480: ${win_w}x${win_h}"
    view_x0=$(((win_w - 640 * scale) / 2))
    view_y0=$(((win_h - 480 * scale) / 2))
}

# A command the program is started through (exec'ing it in turn, so that
# the pid stays the program's), for a test that changes how it runs.
launcher=()
# The arguments the program is started with.
pixmora_args=()

# start_pixmora <name> [folder]: starts the program in the fresh folder
# $work/<name> holding the shipped font file, or in the folder given, and
# finds its window.
start_pixmora() {
    run_name="$1"
    run_dir="${2:-$work/$run_name}"
    if [ -z "${2:-}" ]; then
        mkdir "$run_dir"
        cp "$source_dir/data/VUZAZU.FNT" "$run_dir/"
    fi
    (cd "$run_dir" && exec "${launcher[@]}" "$binary" "${pixmora_args[@]}" >"$work/$run_name.out" 2>"$work/$run_name.err") &
    pid=$!
    echo "$pid" >>"$work/pids"
    wait_until 20 "a visible window titled PIXMORA" find_window
    read_geometry
    # Keys go to the window whether or not the pointer is over it.
    xdotool windowfocus "$window" 2>/dev/null || true
}

# launch_with_state <state folder>: the next program started gets the state
# folder as XDG_STATE_HOME. Root may write anywhere, so as root it runs as
# nobody, who gets the state folder: the scratch folder is opened to it,
# and it runs a copy of the program, and reads a copy of the leak checker's
# suppressions, from there (the build may lie where nobody cannot reach
# it, a clone in a private folder).
launch_with_state() { # state folder
    if [ "$(id -u)" -ne 0 ]; then
        launcher=(env XDG_STATE_HOME="$1")
        return
    fi
    chmod 755 "$work"
    chown nobody "$1"
    cp "$binary" "$work/pixmora"
    binary="$work/pixmora"
    if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
        cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
        chmod 644 "$work/lsan.supp"
        export LSAN_OPTIONS="${LSAN_OPTIONS/suppressions=${BASH_REMATCH[1]}/suppressions=$work/lsan.supp}"
    fi
    launcher=(setpriv --reuid=nobody --regid=nogroup --clear-groups env XDG_STATE_HOME="$1")
}

program_ended() { ! kill -0 "$pid" 2>/dev/null; }

# Waits for the program to end and leaves its exit status in $status.
wait_for_end() { # [timeout s]
    wait_until "${1:-20}" "pixmora to end" program_ended
    status=0
    wait "$pid" || status=$?
    pid=""
}

# Ends the program with SIGTERM, as a desktop's logout does, and fails the
# test unless it ended with status 0; a label names the run in the failure.
end_by_sigterm() { # [label]
    kill -TERM "$pid"
    wait_for_end 20
    [ "$status" -eq 0 ] || fail "${1:+$1: }SIGTERM gave exit status $status"
}

# --- Where mode pixels lie in the window -----------------------------------

# The first window coordinate that shows mode pixel s on an axis of
# <length> mode pixels spread over <extent> window pixels from <offset>:
# each window pixel shows the mode pixel its centre falls in.
axis_start() { # s length extent offset
    local num=$((2 * $3 * $1 - $2)) den=$((2 * $2))
    if [ "$num" -le 0 ]; then echo "$4"; else echo $(($4 + (num + den - 1) / den)); fi
}
# The window coordinate in the middle of mode pixel s.
axis_middle() { # s length extent offset
    echo $(($4 + (2 * $1 + 1) * $3 / (2 * $2)))
}

# How a mode lies in the window, as "width height x_extent y_extent x0 y0":
# its size in mode pixels and the window pixels it spans from (x0, y0).
# 640 x 480 fills the 4:3 area; 320 x 200 is stretched over it, each pixel
# 1.2 times as tall as wide, as a VGA monitor shows that mode (the window
# row a seam between two mode rows crosses blends the two; the middle of
# every mode row is its pure colour); the text screen's 640 x 400 pixels
# (80 x 25 cells of 8 x 16) span the area's width and, with the same whole
# number of window rows for every text pixel row, as much of its height as
# leaves at least 8 rows (times the scale) of border above and below.
# "window" takes window coordinates as they are.
mode_axes() { # mode
    local ew=$((640 * scale)) eh=$((480 * scale))
    case "$1" in
    window) echo "$win_w $win_h $win_w $win_h 0 0" ;;
    640) echo "640 480 $ew $eh $view_x0 $view_y0" ;;
    320) echo "320 200 $ew $eh $view_x0 $view_y0" ;;
    text)
        local rows=$(((480 - 16) * scale / 400))
        [ "$rows" -ge 1 ] || rows=1
        local th=$((rows * 400))
        echo "640 400 $ew $th $view_x0 $((view_y0 + (eh - th) / 2))"
        ;;
    *) fail "unknown mode $1" ;;
    esac
}

# The window pixel in the middle of mode pixel (x, y).
to_window() { # mode x y -> "wx wy"
    local mw mh ew eh ox oy
    read -r mw mh ew eh ox oy <<<"$(mode_axes "$1")"
    echo "$(axis_middle "$2" "$mw" "$ew" "$ox") $(axis_middle "$3" "$mh" "$eh" "$oy")"
}

# The window rectangle that shows mode pixels (x1, y1)..(x2, y2).
to_window_rect() { # mode x1 y1 x2 y2 -> "wx wy w h"
    local mw mh ew eh ox oy left top right bottom
    read -r mw mh ew eh ox oy <<<"$(mode_axes "$1")"
    left=$(axis_start "$2" "$mw" "$ew" "$ox")
    top=$(axis_start "$3" "$mh" "$eh" "$oy")
    right=$(axis_start $(($4 + 1)) "$mw" "$ew" "$ox")
    bottom=$(axis_start $(($5 + 1)) "$mh" "$eh" "$oy")
    echo "$left $top $((right - left)) $((bottom - top))"
}

# --- Screenshots -------------------------------------------------------------

shoot() {
    shot_file="$work/shot.rgb"
    import -window "$window" -depth 8 "rgb:$shot_file" 2>/dev/null || {
        problem="no screenshot"
        return 1
    }
    [ "$(stat -c %s "$shot_file")" -eq $((win_w * win_h * 3)) ] || {
        problem="a screenshot of the wrong size"
        return 1
    }
}

colour_rgb() { # colour index -> "r g b" as the window shows it
    local dac="${vga_dac[$1]:-}"
    [ -n "$dac" ] || fail "colour $1 is not in the test's palette table"
    local r g b
    read -r r g b <<<"$dac"
    echo "$(((r * 255 + 31) / 63)) $(((g * 255 + 31) / 63)) $(((b * 255 + 31) / 63))"
}

window_rgb() { # wx wy -> "r g b" of the last screenshot
    od -An -v -tu1 -j $((($2 * win_w + $1) * 3)) -N 3 "$shot_file" | awk '{print $1, $2, $3}'
}

pixel_rgb() { # mode x y -> "r g b" of the last screenshot
    local wx wy
    read -r wx wy <<<"$(to_window "$@")"
    window_rgb "$wx" "$wy"
}

# The distinct colours of a mode rectangle in the last screenshot, one
# "r g b" per line.
rect_colours() { # mode x1 y1 x2 y2
    local wx wy w h
    read -r wx wy w h <<<"$(to_window_rect "$@")"
    convert -size "${win_w}x${win_h}" -depth 8 "rgb:$shot_file" -crop "${w}x${h}+${wx}+${wy}" +repage \
        -unique-colors -depth 8 rgb:- | od -An -v -tu1 -w3 | awk '{print $1, $2, $3}'
}

# check_pixels <mode> "x y colour"...: each mode pixel of the last
# screenshot shows its colour.
check_pixels() {
    local mode="$1"
    shift
    local entry x y k want got
    for entry in "$@"; do
        read -r x y k <<<"$entry"
        want="$(colour_rgb "$k")"
        got="$(pixel_rgb "$mode" "$x" "$y")"
        if [ "$got" != "$want" ]; then
            problem="($x, $y) shows $got, not colour $k ($want)"
            return 1
        fi
    done
}

# A zoom cell (c, r) and its picture pixel show colour k: the cell's four
# corners in the zoom box and the pixel in the Actual Picture Box.
check_cells() { # "c r colour"...
    local entry c r k x y
    for entry in "$@"; do
        read -r c r k <<<"$entry"
        x=$((50 + 4 * c))
        y=$((50 + 4 * r))
        check_pixels 640 "$x $y $k" "$((x + 3)) $y $k" "$x $((y + 3)) $k" "$((x + 3)) $((y + 3)) $k" \
            "$((500 + c)) $((50 + r)) $k" || {
            problem="cell ($c, $r): $problem"
            return 1
        }
    done
}

# Every pixel of a mode rectangle shows colour k.
rect_only() { # mode x1 y1 x2 y2 colour
    local colours
    colours="$(rect_colours "$1" "$2" "$3" "$4" "$5")"
    if [ "$colours" != "$(colour_rgb "$6")" ]; then
        problem="($2, $3)-($4, $5) shows $(echo "$colours" | paste -sd ',' -), not only colour $6"
        return 1
    fi
}

# Some pixel of a mode rectangle shows colour k.
rect_has() { # mode x1 y1 x2 y2 colour
    if ! rect_colours "$1" "$2" "$3" "$4" "$5" | grep -qx "$(colour_rgb "$6")"; then
        problem="no pixel of colour $6 in ($2, $3)-($4, $5)"
        return 1
    fi
}

# shows <check> <args>...: takes a screenshot and runs the check on it.
shows() {
    shoot || return 1
    "$@"
}

# --- Input ---------------------------------------------------------------------

point_at() { # mode x y
    local wx wy
    read -r wx wy <<<"$(to_window "$@")"
    xdotool mousemove --window "$window" "$wx" "$wy"
}

# A click as a hand makes it: the button held for a moment (or as long as
# given), on the middle of mode pixel (x, y). Buttons: 1 left, 3 right.
click_at() { # mode x y button [hold s]
    point_at "$1" "$2" "$3"
    sleep 0.05
    xdotool mousedown "$4"
    sleep "${5:-0.08}"
    xdotool mouseup "$4"
}

# Clicks zoom cell (c, r), which lies at (50 + 4c, 50 + 4r)-(53 + 4c, 53 + 4r),
# and waits for its picture pixel to take the colour expected, before the
# pointer moves on and could be taken for where the click was.
paint() { # c r button colour
    click_at 640 $((52 + 4 * $1)) $((52 + 4 * $2)) "$3"
    wait_until 10 "a click on cell ($1, $2) to paint it in colour $4" \
        shows check_pixels 640 "$((500 + $1)) $((50 + $2)) $4"
}

# A drag as a hand makes it: the left button held along a straight line
# from mode pixel (x1, y1) to (x2, y2), in twelve steps.
drag_left() { # x1 y1 x2 y2
    local steps=12 k
    point_at 640 "$1" "$2"
    sleep 0.05
    xdotool mousedown 1
    for k in $(seq 0 "$steps"); do
        point_at 640 $(($1 + ($3 - $1) * k / steps)) $(($2 + ($4 - $2) * k / steps))
        sleep 0.02
    done
    sleep 0.05
    xdotool mouseup 1
}

# Puts the pointer where the editor screen shows only its background, so
# that the cursor the program draws hides nothing a test looks at.
park_pointer() { point_at 640 620 250; }

press() { xdotool key --delay 30 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }

# Loads a picture by the keys, as a user does: Ctrl+L, N to the offer to
# save first, the name and Enter.
load_by_keys() { # name
    press ctrl+l
    wait_until 10 "the offer to save first" shows rect_has 640 258 355 273 368 43
    press n
    wait_until 10 "the load prompt" shows rect_has 640 263 355 270 368 36
    type_text "$1"
    press Return
}

# --- The screens ----------------------------------------------------------------

# The title screen is up once the text screen's border shows colour 3.
title_shown() {
    shoot || return 1
    local got want
    got="$(window_rgb $((win_w / 2)) $((view_y0 + 1)))"
    want="$(colour_rgb 3)"
    [ "$got" = "$want" ] || {
        problem="the border shows $got"
        return 1
    }
}

# Fixed points of the editor screen: the frame, the screen background, the
# menu bar and its outline, the palette strip, the empty zoom box and
# Actual Picture Box, and the default swatches.
editor_points=(
    "0 0 35" "1 1 36" "639 479 36" "3 3 126" "20 100 126" "470 400 126" "620 300 126"
    "5 5 32" "63 15 34" "550 15 34"
    "50 37 0" "52 37 1" "56 37 3" "150 37 50" "544 37 247" "545 37 247"
    "503 153 31" "503 197 0"
)
editor_shown() { check_pixels 640 "${editor_points[@]}"; }

# Passes the title screen with a key once it shows, and waits for the
# editor screen.
pass_title() {
    wait_until 20 "the title screen" title_shown
    park_pointer
    press space
    wait_until 20 "the editor screen" shows editor_shown
}

# The window's title as the window manager reads it (UTF-8) is the text.
title_is() { # text
    local got
    got="$(LC_ALL=C.UTF-8 xprop -id "$window" -notype _NET_WM_NAME 2>/dev/null |
        sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')"
    problem="the title is \"$got\""
    [ "$got" = "$1" ]
}

# --- Picture files ---------------------------------------------------------------

# write_picture <file> "c r colour"...: a picture file as the editor writes
# it, 7500 records " v " CR LF in column order, colour $picture_fill (0
# unless set) but for the cells given.
write_picture() {
    local file="$1"
    shift
    awk -v cells="$*" -v fill="${picture_fill:-0}" 'BEGIN {
        n = split(cells, a, " ")
        for (i = 1; i + 2 <= n; i += 3) v[a[i] * 75 + a[i + 1]] = a[i + 2]
        for (k = 0; k < 7500; k++) printf " %d \r\n", (k in v) ? v[k] : fill
    }' >"$file"
}

# same_picture <file> "c r colour"...: the file holds exactly that picture.
same_picture() {
    local file="$1"
    shift
    [ -f "$file" ] || fail "no file $file"
    write_picture "$work/expected.dat" "$@"
    if ! cmp -s "$work/expected.dat" "$file"; then
        local line
        line="$(cmp "$work/expected.dat" "$file" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p' || true)"
        fail "$(basename "$file") differs from the picture drawn (first at line ${line:-?}: expected" \
            "'$(sed -n "${line:-1}p" "$work/expected.dat" | cat -A)', got '$(sed -n "${line:-1}p" "$file" | cat -A)';" \
            "$(wc -l <"$file") lines, $(stat -c %s "$file") bytes)"
    fi
}

# The program's folder holds exactly the files named, in this order.
folder_holds() { # name...
    local got
    got="$(cd "$run_dir" && printf '%s\n' * | paste -sd ' ' -)"
    [ "$got" = "$*" ] || fail "the folder holds: $got; expected: $*"
}

#!/usr/bin/env bash
# The 320x200 preview of a striped picture (rows of yellow and blue in
# turn) in the real window, at scale 2 and, after the window is made
# smaller, at scale 1: every yellow row shows as a band of the same weight,
# 2.4 window rows times the scale, and the bands' centres are evenly spaced,
# within half a window row, as they are on a VGA monitor.
#
# Usage: test_preview_rows.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display 1920x1080
start_pixmora preview
pass_title

# Blue everywhere, yellow on the even rows 0, 2, .., 74: 38 yellow rows.
stripes=()
for ((r = 0; r < 75; r += 2)); do
    for ((c = 0; c < 100; ++c)); do stripes+=("$c $r 14"); done
done
picture_fill=1 write_picture "$run_dir/STRIPES.DAT" "${stripes[@]}"
load_by_keys stripes.dat
wait_until 10 "the striped picture" shows check_cells "0 0 14" "0 1 1" "99 74 14" "50 73 1"

click_at 640 485 20 1
preview_shown() { shoot && check_pixels 320 "50 50 14" "50 51 1" "50 124 14" "50 125 0"; }
wait_until 10 "the 320x200 preview" preview_shown
# The pointer away from the picture.
point_at 320 300 190

# Yellow has full red, blue and black none, so the red of a window row is
# how much of it yellow rows cover. Down the window column through mode
# column 50, from mode row 48 to 126: the runs of rows with some red are the
# yellow rows, each with its weight (the sum of its coverage) and centre.
bands_even() {
    shoot || return 1
    local wx top bottom verdict
    read -r wx _ <<<"$(to_window 320 50 0)"
    read -r _ top _ _ <<<"$(to_window_rect 320 0 48 0 48)"
    read -r _ bottom _ _ <<<"$(to_window_rect 320 0 127 0 127)"
    verdict="$(convert -size "${win_w}x${win_h}" -depth 8 "rgb:$shot_file" \
        -crop "1x$((bottom - top))+${wx}+${top}" +repage -depth 8 rgb:- |
        od -An -v -tu1 -w3 | awk -v scale="$scale" '
        function close_band() { if (inband) { n++; weight[n] = w; centre[n] = c / w; inband = 0 } }
        {
            f = $1 / 255
            if (f > 0) { if (!inband) { inband = 1; w = 0; c = 0 } w += f; c += (NR - 0.5) * f }
            else close_band()
        }
        END {
            close_band()
            if (n != 38) { print n " yellow bands, not 38"; exit }
            for (i = 1; i <= n; i++) {
                d = weight[i] - 2.4 * scale
                if (d > 0.25 || d < -0.25) { printf "band %d weighs %.2f rows, not %.1f\n", i, weight[i], 2.4 * scale; exit }
                if (i > 1) {
                    d = centre[i] - centre[i - 1] - 4.8 * scale
                    if (d > 0.5 || d < -0.5) { printf "bands %d and %d are %.2f rows apart, not %.1f\n", i - 1, i, centre[i] - centre[i - 1], 4.8 * scale; exit }
                }
            }
            print "even"
        }')"
    [ "$verdict" = "even" ] || {
        problem="$verdict"
        return 1
    }
}
[ "$scale" -eq 2 ] || fail "the window is at scale $scale, not 2"
wait_until 10 "even bands at scale 2" bands_even

xdotool windowsize --sync "$window" 700 520
read_geometry
[ "$scale" -eq 1 ] || fail "the window is at scale $scale after resizing, not 1"
point_at 320 300 190
wait_until 10 "even bands at scale 1" bands_even

end_by_sigterm
echo "PASS"

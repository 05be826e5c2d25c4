#!/usr/bin/env bash
# The real program in a real window with PNG pictures in palettes of their
# own: a 16x16 PNG named on the command line opens at a zoom of 16 in its
# own colours; a cell painted, and colour 1 made pure red with F4, show at
# once in the zoom box; the PNG saved reads back through ImageMagick with
# its palette. A 256x256 PNG zoomed in and scrolled with the arrow keys to
# its bottom-right corner shows that corner in both views.
#
# Usage: test_png_pictures.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
command -v python3 >/dev/null || { echo "SKIP: no python3 to write the PNGs"; exit 77; }
start_display

# indexed_png <file> <width> <height> <"r,g,b r,g,b ..."> ["c,r,index" ...]:
# an indexed PNG of that palette, every pixel colour 0 but those given.
indexed_png() {
    python3 - "$@" <<'PY'
import struct, sys, zlib
path, width, height, palette = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
colours = [tuple(int(v) for v in c.split(",")) for c in palette.split()]
rows = [bytearray(width) for _ in range(height)]
for cell in sys.argv[5:]:
    c, r, k = (int(v) for v in cell.split(","))
    rows[r][c] = k
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
raw = b"".join(b"\0" + bytes(row) for row in rows)
with open(path, "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n")
    out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)))
    out.write(chunk(b"PLTE", b"".join(bytes(c) for c in colours)))
    out.write(chunk(b"IDAT", zlib.compress(raw)))
    out.write(chunk(b"IEND", b""))
PY
}

# Mode pixel (x, y) of the last screenshot shows the colour "r g b".
rgb_is() { # x y "r g b"
    local got
    got="$(pixel_rgb 640 "$1" "$2")"
    problem="($1, $2) shows $got, not $3"
    [ "$got" = "$3" ]
}
# All the points given show their colours: "x y r g b"...
shows_rgb() {
    shoot || return 1
    local point x y r g b
    for point in "$@"; do
        read -r x y r g b <<<"$point"
        rgb_is "$x" "$y" "$r $g $b" || return 1
    done
}
# The title screen passed with a key; the editor screen of a PNG picture
# has swatches and a strip of its own, which the caller checks.
pass_title_to_png() {
    wait_until 20 "the title screen" title_shown
    park_pointer
    press space
}
# The middle of zoom cell (c, r) at a zoom of z from the zoom box's corner.
at_zoom() { # c r z
    echo "$((zoom_x + $3 * $1 + $3 / 2)) $((zoom_y + $3 * $2 + $3 / 2))"
}

# --- A 16x16 tile ---------------------------------------------------------------
folder="$work/tile"
mkdir -p "$folder"
cp "$source_dir/data/VUZAZU.FNT" "$folder/"
indexed_png "$folder/TILE.PNG" 16 16 "10,20,30 200,40,40 40,200,40 240,240,0" "0,0,2" "15,15,2"
pixmora_args=(tile.png)
start_pixmora tile "$folder"
pass_title_to_png
# At a zoom of 16 the picture's 256 pixels fill the zoom box's top-left
# corner, in the picture's colours; beside them the zoom box is blank.
read -r x0 y0 <<<"$(at_zoom 0 0 16)"
read -r x7 y9 <<<"$(at_zoom 7 9 16)"
read -r _ y15 <<<"$(at_zoom 15 15 16)"
wait_until 20 "TILE.PNG at a zoom of 16" shows_rgb "$x0 $y0 40 200 40" "$x7 $y9 10 20 30" \
    "$((zoom_x + 16 * 15)) $((zoom_y + 16 * 15)) 40 200 40" "$((zoom_x + 16 * 16 - 1)) $y15 40 200 40" \
    "$((zoom_x + 16 * 16 + 1)) $y15 0 0 0" "$((picture_x + 15)) $((picture_y + 15)) 40 200 40"

# The foreground starts as the palette's last colour, 3; a click paints
# with it. "-" twice makes colour 1 the foreground, painted next to it.
click_at 640 "$x7" "$y9" 1
wait_until 10 "cell (7, 9) painted in colour 3" shows_rgb "$x7 $y9 240 240 0" \
    "$((picture_x + 7)) $((picture_y + 9)) 240 240 0"
park_pointer
press minus minus
read -r x8 y9 <<<"$(at_zoom 8 9 16)"
click_at 640 "$x8" "$y9" 1
wait_until 10 "cell (8, 9) painted in colour 1" shows_rgb "$x8 $y9 200 40 40"

# F4: red typed in, green and blue down to 0; each change shows at once.
park_pointer
press F4
wait_until 10 "the palette line" shows rect_has 640 10 355 200 368 31
type_text 255
wait_until 10 "red at 255 while the line is open" shows_rgb "$x8 $y9 255 40 40"
press Right
type_text 0
press Right
type_text 0
press Return
wait_until 10 "colour 1 pure red in the zoom box" shows_rgb "$x8 $y9 255 0 0" \
    "$((picture_x + 8)) $((picture_y + 9)) 255 0 0" "$x7 $y9 240 240 0"

press ctrl+s
wait_until 10 "the save prompt" shows rect_has 640 263 355 270 368 36
type_text out.png
press Return
wait_until 10 "OUT.PNG to be saved" test -s "$folder/OUT.PNG"
end_by_sigterm tile

# ImageMagick reads it as a palette picture of the four colours, colour 1
# now pure red, and the pixels painted.
identify -verbose "$folder/OUT.PNG" >"$work/identify.txt" || fail "ImageMagick cannot read OUT.PNG"
grep -q "Geometry: 16x16+0+0" "$work/identify.txt" || fail "OUT.PNG is not 16x16"
grep -q "Type: Palette" "$work/identify.txt" || fail "OUT.PNG is no palette picture"
grep -q "Colormap entries: 4" "$work/identify.txt" || fail "OUT.PNG's palette has not 4 colours"
for entry in "0: ( *10, *20, *30)" "1: ( *255, *0, *0)" "2: ( *40, *200, *40)" "3: ( *240, *240, *0)"; do
    grep -Eq "^ *${entry//(/\\(}" "$work/identify.txt" || {
        sed -n '/Colormap:/,/Rendering/p' "$work/identify.txt" >&2
        fail "OUT.PNG's palette has no entry $entry"
    }
done
pixel_of() { # c r -> "r g b" as ImageMagick reads the file
    convert "$folder/OUT.PNG" -crop "1x1+$1+$2" -depth 8 rgb:- | od -An -tu1 | awk '{print $1, $2, $3}'
}
for check in "0 0 40 200 40" "7 9 240 240 0" "8 9 255 0 0" "3 3 10 20 30"; do
    read -r c r want <<<"$check"
    [ "$(pixel_of "$c" "$r")" = "$want" ] || fail "pixel ($c, $r) of OUT.PNG is $(pixel_of "$c" "$r"), not $want"
done

# --- A 256x256 picture scrolled to its corner ------------------------------------
folder="$work/big"
mkdir -p "$folder"
cp "$source_dir/data/VUZAZU.FNT" "$folder/"
indexed_png "$folder/BIG.PNG" 256 256 "0,0,80 250,120,0 0,160,160" "255,255,1" "254,255,2" "0,0,2" "78,91,1"
pixmora_args=(big.png)
start_pixmora big "$folder"
pass_title_to_png
# At a zoom of 1 the whole picture shows; the Actual Picture Box the
# 100x75 around its middle, from cell (78, 91).
wait_until 20 "BIG.PNG at a zoom of 1" shows_rgb "$zoom_x $zoom_y 0 160 160" \
    "$((zoom_x + 255)) $((zoom_y + 255)) 250 120 0" "$picture_x $picture_y 250 120 0" \
    "$((picture_x + 1)) $picture_y 0 0 80"
press ctrl+equal ctrl+equal ctrl+equal
# At 4 the zoom box holds 100x75 cells; 25 columns and 18 rows a press.
for _ in 1 2 3 4 5 6 7 8; do press Right; done
for _ in 1 2 3 4 5 6 7 8 9 10 11; do press Down; done
last_x=$((zoom_x + 4 * 100 - 2))
last_y=$((zoom_y + 4 * 75 - 2))
wait_until 10 "the bottom-right corner in both views" shows_rgb \
    "$last_x $last_y 250 120 0" "$((last_x - 4)) $last_y 0 160 160" "$((last_x - 8)) $last_y 0 0 80" \
    "$((picture_x + 99)) $((picture_y + 74)) 250 120 0" "$((picture_x + 98)) $((picture_y + 74)) 0 160 160"
end_by_sigterm big
echo "PASS"

#!/usr/bin/env bash
# Runs the commands of the README's "From PIXMORA to a game engine" and
# then of its "Frames with pixmora-png" as they are written there, from a
# folder laid out as the clone is (the converter as build/pixmora-png, the
# pictures in pictures/), and checks what they made against what the
# README says.
# Usage: test_readme_example.sh SOURCE_DIR PIXMORA_PNG
set -euo pipefail
source_dir="$1"
tool="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build" "$work/pictures"
ln -s "$tool" "$work/build/pixmora-png"
cd "$work"

# Four pictures of a 16x16 character on colour 0, one pixel further right
# in each, and a true-colour image for the --palette line.
python3 - <<'PY'
import struct, zlib
for n in range(4):
    values = [0] * 7500
    for c in range(100):
        for r in range(75):
            if 2 + n <= c < 18 + n and 57 <= r < 73:
                values[c * 75 + r] = 1 + (c * 3 + r + n) % 200
    with open(f"pictures/WALK{n + 1}.DAT", "wb") as f:
        f.write(b"".join(b" %d \r\n" % v for v in values))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + bytes(v for x in range(100) for v in (x * 2, y * 3, 255 - x)) for y in range(75))
with open("art.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 100, 75, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY

# The commands of a section, in the README's order: SECTION COUNT.
run_section() {
    local commands
    commands="$(sed -n "/^### $1/,/^##/{/^### $1/!{/^##/q};p}" "$source_dir/README.md" |
        grep '^    build/pixmora-png ' | sed 's/^    //')"
    [ "$(printf '%s\n' "$commands" | wc -l)" -eq "$2" ] || {
        echo "expected $2 commands in the README section $1, found:"
        printf '%s\n' "$commands"
        exit 1
    }
    while IFS= read -r line; do
        echo "+ $line"
        bash -c "$line"
    done <<<"$commands"
}
run_section "From PIXMORA to a game engine" 8

# What the README says of the results.
python3 - <<'PY'
import json, struct
def png_size(path):
    data = open(path, "rb").read(24)
    return struct.unpack(">II", data[16:24])
assert png_size("pictures/hero.png") == (64, 64), png_size("pictures/hero.png")
assert png_size("pictures/walk.png") == (76, 16), png_size("pictures/walk.png")
sheet = json.load(open("pictures/walk.json"))
assert list(sheet["frames"]) == ["0", "1", "2", "3"], sheet["frames"].keys()
first = sheet["frames"]["0"]
assert first["frame"] == {"x": 0, "y": 0, "w": 19, "h": 16}, first
assert first["spriteSourceSize"] == {"x": 2, "y": 57, "w": 19, "h": 16}, first
assert first["sourceSize"] == {"w": 100, "h": 75} and first["duration"] == 150, first
assert first["rotated"] is False and first["trimmed"] is True, first
assert sheet["meta"] == {"app": "pixmora-png", "image": "walk.png", "format": "I8",
                         "size": {"w": 76, "h": 16}, "scale": "1",
                         "frameTags": [{"name": "walk", "from": 0, "to": 3,
                                        "direction": "forward"}]}, sheet["meta"]
assert sheet["animations"] == {"walk": ["0", "1", "2", "3"]}, sheet["animations"]
gif = open("pictures/walk.gif", "rb").read()
assert gif[:6] == b"GIF89a" and struct.unpack("<HH", gif[6:10]) == (76, 64)
assert b"NETSCAPE2.0" in gif
gpl = open("pictures/pixmora.gpl").read()
assert gpl.startswith("GIMP Palette") and "Colour 248 (not offered)" in gpl
PY
# The frames cut back out are the pictures, the first the same as the
# character placed alone.
for n in 1 2 3 4; do
    cmp "pictures/frames/FRAME00$n.DAT" "pictures/WALK$n.DAT"
done
cmp pictures/HERO.DAT pictures/frames/FRAME001.DAT
python3 - <<'PY'
# TWICE.DAT holds the character twice: where it was in WALK1.DAT and at
# 40,20.
def pixels(path):
    return [int(v) for v in open(path, "rb").read().split()]
walk, hero = pixels("pictures/TWICE.DAT"), pixels("pictures/HERO.DAT")
for c in range(16):
    for r in range(16):
        assert walk[(40 + c) * 75 + 20 + r] == hero[(2 + c) * 75 + 57 + r] != 0
        assert walk[(2 + c) * 75 + 57 + r] == hero[(2 + c) * 75 + 57 + r]
PY
[ -s pictures/ART.DAT ]

run_section "Frames with pixmora-png" 6
# WALK.DAT is the four pictures one after another; split and unsheet give
# them back.
cat pictures/WALK1.DAT pictures/WALK2.DAT pictures/WALK3.DAT pictures/WALK4.DAT | cmp - pictures/WALK.DAT
cmp pictures/BACK.DAT pictures/WALK.DAT
for n in 1 2 3 4; do
    cmp "pictures/walk-frames/FRAME00$n.DAT" "pictures/WALK$n.DAT"
done
python3 - <<'PY'
import json, struct
def png_size(path):
    return struct.unpack(">II", open(path, "rb").read(24)[16:24])
sheet = json.load(open("pictures/cycle.json"))
assert list(sheet["frames"]) == ["0", "1", "2", "3"]
assert all(f["duration"] == 120 for f in sheet["frames"].values())
# Each 19x16 cell with an extruded pixel around it.
assert sheet["frames"]["1"]["frame"] == {"x": 22, "y": 1, "w": 19, "h": 16}, sheet["frames"]["1"]
assert png_size("pictures/cycle.png") == (84, 18), png_size("pictures/cycle.png")
assert sheet["meta"]["frameTags"] == [
    {"name": "walk", "from": 0, "to": 3, "direction": "forward"},
    {"name": "step", "from": 1, "to": 2, "direction": "forward"}], sheet["meta"]["frameTags"]
assert sheet["animations"] == {"walk": ["0", "1", "2", "3"], "step": ["1", "2"]}
assert png_size("pictures/third.png") == (400, 300)
gif = open("pictures/cycle.gif", "rb").read()
assert struct.unpack("<HH", gif[6:10]) == (76, 64) and gif.count(b"\x21\xf9\x04") == 4
names = open("pictures/BACK.TXT").read()
assert names == "1\t0\n2\t1\n3\t2\n4\t3\n", names
PY
echo "README example: all commands ran and gave what the README says"

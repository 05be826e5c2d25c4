#!/usr/bin/env python3
"""Generate PIXMORA's bitmap fonts from the console fonts of console-setup.

Writes, relative to the repository root (or --out DIR):
  src/platform/font_data.cpp  the built-in 8x14 system font and the 8x16 text-screen font
  data/VUZAZU.FNT             the menu font, a 4098-byte font image (8x14 Terminus Bold)

Every code page 437 character is looked up by its Unicode code point in the fonts'
Unicode tables, trying the font files in a fixed order; the few characters no file
has are drawn below by hand. The output depends only on the font files, so running
the script again reproduces the committed files byte for byte.

  tools/make_fonts.py            regenerate the files in place
  tools/make_fonts.py --check    regenerate into a temporary folder and compare
"""

import argparse
import filecmp
import gzip
import os
import struct
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT_DIR = "/usr/share/consolefonts"

# The character sets in the order they are searched. FullCyrSlav and Uni1 hold most of
# code page 437 in one consistent face, so they come first; the rest fill the gaps.
# (FullGreek-VGA14 has the most characters but a few broken glyphs, ¼ drawn as Œ.)
VGA_SETS = ["FullCyrSlav", "Uni1", "Uni2", "FullGreek", "Lat15", "Lat2", "Lat7", "Lat38",
            "Greek", "CyrSlav", "CyrKoi", "Hebrew", "Arabic"]
TERMINUS_SETS = ["FullGreek", "FullCyrSlav", "FullCyrAsia", "Uni2", "Uni3", "Lat15", "Lat2",
                 "Lat7", "Lat38", "Greek", "CyrSlav", "CyrAsia", "CyrKoi", "Hebrew",
                 "Vietnamese"]

# Code page 437 shows the control codes 0x01..0x1F and 0x7F as pictures.
CONTROL_PICTURES = ("\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642"
                    "\u2640\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac"
                    "\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc")

# Some fonts file the two pointing triangles under their geometric-shape names.
ALTERNATES = {0x10: [0x25B6], 0x11: [0x25C0]}

# NUL, space and the no-break space 0xFF stay blank whatever a font puts there.
BLANK = {0x00, 0x20, 0xFF}

# Glyphs drawn to match the VGA face, rows from the top, 14 per glyph: those no VGA14 set
# has, and superscript n, which every VGA14 set that lists it draws as a copyright sign.
HAND_DRAWN_14 = {
    0x9E: [  # peseta sign
        "........", "........", "#####...", "##..##..", "##..##..", "#####...", "##...#..",
        "##..####", "##...#..", "##...#..", "##...#.#", "##....#.", "........", "........"],
    0xA9: [  # reversed not sign
        "........", "........", "........", "........", "........", "........", "........",
        "#######.", "##......", "##......", "##......", "........", "........", "........"],
    0xEC: [  # infinity
        "........", "........", "........", "........", "........", ".##..##.", "##.##.##",
        "##.##.##", ".##..##.", "........", "........", "........", "........", "........"],
    0xEF: [  # intersection
        "........", "........", "........", "........", ".#####..", "##...##.", "##...##.",
        "##...##.", "##...##.", "##...##.", "##...##.", "........", "........", "........"],
    0xF0: [  # identical to
        "........", "........", "........", "........", "#######.", "........", "........",
        "#######.", "........", "........", "#######.", "........", "........", "........"],
    0xFC: [  # superscript n
        "........", "........", "##.##...", ".##.##..", ".##.##..", ".##.##..", ".##.##..",
        "........", "........", "........", "........", "........", "........", "........"],
}


def cp437_code_points(code):
    """Unicode code points that stand for code page 437 character `code`, preferred first."""
    if code in BLANK:
        return []
    if 0x01 <= code <= 0x1F:
        first = ord(CONTROL_PICTURES[code - 1])
    elif code == 0x7F:
        first = 0x2302
    else:
        first = ord(bytes([code]).decode("cp437"))
    return [first] + ALTERNATES.get(code, [])


def read_psf(path):
    """Returns (height, glyphs, {code point: (glyph index, rank)}) of a PSF1 or PSF2 font.

    A glyph's Unicode entry lists the character it was drawn for first and then the
    characters it merely stands in for (an up arrow for a triangle, say); the rank is
    the code point's place in that list.
    """
    with gzip.open(path, "rb") as f:
        data = f.read()
    table = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 0x01 else 256
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        if mode & 0x06:
            pos, glyph, rank, in_sequence = 4 + count * height, 0, 0, False
            while glyph < count and pos + 2 <= len(data):
                (value,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if value == 0xFFFF:
                    glyph, rank, in_sequence = glyph + 1, 0, False
                elif value == 0xFFFE:
                    in_sequence = True
                elif not in_sequence:
                    table.setdefault(value, (glyph, rank))
                    rank += 1
        return height, glyphs, table
    if data[:4] == b"\x72\xb5\x4a\x86":
        _, header_size, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        if width > 8 or size != height:
            raise SystemExit(f"{path}: glyphs wider than 8 pixels")
        glyphs = [data[header_size + i * size:header_size + (i + 1) * size] for i in range(count)]
        if flags & 0x01:
            pos, glyph = header_size + count * size, 0
            while glyph < count and pos < len(data):
                end = pos
                while end < len(data) and data[end] not in (0xFE, 0xFF):
                    end += 1
                for rank, char in enumerate(data[pos:end].decode("utf-8")):
                    table.setdefault(ord(char), (glyph, rank))
                if end < len(data) and data[end] == 0xFE:
                    while end < len(data) and data[end] != 0xFF:
                        end += 1
                pos, glyph = end + 1, glyph + 1
        return height, glyphs, table
    raise SystemExit(f"{path}: not a PSF font")


def find_glyph(fonts, code):
    """(font file, glyph) for code page 437 character `code`, or None if no font has it."""
    # A glyph drawn for the character beats one that only stands in for it.
    for exact in (True, False):
        for point in cp437_code_points(code):
            for name, glyphs, table in fonts:
                if point in table and (table[point][1] == 0 or not exact):
                    return name, bytes(glyphs[table[point][0]])
    return None


def build_font(font_dir, sets, face, height, hand_drawn):
    """256 glyphs of `height` rows in code page 437 order, and the font files they came from."""
    fonts = []
    for name in sets:
        path = os.path.join(font_dir, f"{name}-{face}.psf.gz")
        if os.path.exists(path):
            font_height, glyphs, table = read_psf(path)
            if font_height != height:
                raise SystemExit(f"{path}: {font_height} rows, expected {height}")
            fonts.append((os.path.basename(path), glyphs, table))
    if not fonts:
        raise SystemExit(f"no *-{face}.psf.gz fonts in {font_dir} (Debian: console-setup-linux)")

    result, used, drawn = [], [], []
    for code in range(256):
        if code in BLANK:
            glyph = bytes(height)
        elif code in hand_drawn:
            rows = hand_drawn[code]
            assert len(rows) == height and all(len(row) == 8 for row in rows)
            glyph = bytes(int(row.replace("#", "1").replace(".", "0"), 2) for row in rows)
            drawn.append(code)
        else:
            found = find_glyph(fonts, code)
            if found is None:
                raise SystemExit(f"code page 437 character 0x{code:02X} is in no {face} font")
            name, glyph = found
            if name not in used:
                used.append(name)
        result.append(glyph)
    order = [name for name, _, _ in fonts]
    return result, sorted(used, key=order.index), drawn


def cpp_table(name, glyphs, height):
    lines = [f"const std::array<std::uint8_t, 256 * {height}> {name}{{"]
    for code, glyph in enumerate(glyphs):
        row_bytes = ", ".join(f"0x{b:02x}" for b in glyph)
        lines.append(f"    {row_bytes}, // 0x{code:02X}")
    lines.append("};")
    return lines


def font_data_cpp(system, text):
    glyphs14, used14, drawn14 = system
    glyphs16, used16, drawn16 = text
    def drawn(codes):
        return ", ".join(f"0x{c:02X}" for c in codes) or "none"
    lines = [
        "// Generated by tools/make_fonts.py; do not edit. Run the script to regenerate.",
        "// Code page 437 glyphs taken, through their Unicode tables, from console-setup's",
        "// console fonts (public domain):",
        f"//   8x14: {', '.join(used14)}",
        f"//         drawn by hand: {drawn(drawn14)}",
        f"//   8x16: {', '.join(used16)}",
        f"//         drawn by hand: {drawn(drawn16)}",
        "#include \"platform/font_data.h\"",
        "",
        "namespace pixmora {",
        "",
        "// clang-format off",
    ]
    lines += cpp_table("kSystemFont8x14", glyphs14, 14)
    lines.append("")
    lines += cpp_table("kTextFont8x16", glyphs16, 16)
    lines += ["// clang-format on", "", "} // namespace pixmora", ""]
    return "\n".join(lines)


def font_image(glyphs, height):
    """A 4098-byte font image: width, height, then 256 glyphs of 16 rows, unused rows zero."""
    return bytes([8, height]) + b"".join(g + bytes(16 - height) for g in glyphs)


def generate(font_dir, out_dir):
    system = build_font(font_dir, VGA_SETS, "VGA14", 14, HAND_DRAWN_14)
    text = build_font(font_dir, VGA_SETS, "VGA16", 16, {})
    menu = build_font(font_dir, TERMINUS_SETS, "TerminusBoldVGA14", 14, {})
    os.makedirs(os.path.join(out_dir, "src", "platform"), exist_ok=True)
    os.makedirs(os.path.join(out_dir, "data"), exist_ok=True)
    with open(os.path.join(out_dir, "src", "platform", "font_data.cpp"), "w", newline="\n") as f:
        f.write(font_data_cpp(system, text))
    with open(os.path.join(out_dir, "data", "VUZAZU.FNT"), "wb") as f:
        f.write(font_image(menu[0], 14))
    return {"8x14": system, "8x16": text, "menu": menu}


OUTPUTS = [os.path.join("src", "platform", "font_data.cpp"), os.path.join("data", "VUZAZU.FNT")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fonts", default=FONT_DIR, help="folder of the PSF console fonts")
    parser.add_argument("--out", default=REPO, help="repository root to write into")
    parser.add_argument("--check", action="store_true",
                        help="compare a fresh generation with the files in --out")
    args = parser.parse_args()
    if not args.check:
        for name, (_, used, drawn) in generate(args.fonts, args.out).items():
            print(f"{name}: {len(used)} font files, drawn by hand: "
                  f"{' '.join(f'0x{c:02X}' for c in drawn) or 'none'}")
        return 0
    with tempfile.TemporaryDirectory() as scratch:
        generate(args.fonts, scratch)
        stale = [p for p in OUTPUTS
                 if not os.path.exists(os.path.join(args.out, p))
                 or not filecmp.cmp(os.path.join(scratch, p), os.path.join(args.out, p),
                                    shallow=False)]
    for path in stale:
        print(f"{path} differs from what tools/make_fonts.py generates", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Draws the icon: a 16 x 16 sprite of a zoom grid with a brush, in default
VGA palette colours. It writes the desktop icons, data/icons/NxN/pixmora.png,
the sprite enlarged to each size of the hicolor theme, and the window's own
icon, src/hosts/sdl/icon_pixels.cpp, the sprite's pixels for the program
to build its icon from. Standard library only; running it again reproduces
the files byte for byte, and --check compares them instead of writing."""
import struct
import argparse
import sys
import zlib
from pathlib import Path

# Colours as 8-bit RGB, taken from the default VGA palette.
COLOURS = {
    ".": (0, 0, 0),        # 0: the blank picture
    "f": (85, 85, 85),     # 8: zoom grid frame
    "b": (0, 0, 170),      # 1
    "g": (0, 170, 0),      # 2
    "c": (0, 170, 170),    # 3
    "r": (170, 0, 0),      # 4
    "m": (170, 0, 170),    # 5
    "y": (255, 255, 85),   # 14
    "w": (255, 255, 255),  # 15
    "o": (255, 130, 0),    # 42
    "k": (97, 97, 97),     # 24
}

SPRITE = [
    "ffffffffffffffff",
    "f..............f",
    "f.rr.gg.bb.....f",
    "f.rr.gg.bb...wwf",
    "f...........wkwf",
    "f.yy.cc.mm.wkw.f",
    "f.yy.cc.mmwkw..f",
    "f........wkw...f",
    "f.......wkw....f",
    "f......ooo.....f",
    "f.....oooo.....f",
    "f....oooo......f",
    "f....ooo.......f",
    "f..............f",
    "f..............f",
    "ffffffffffffffff",
]

# The hicolor theme's sizes; each is a whole enlargement of the sprite.
SIZES = (16, 32, 48, 64, 128, 256)


def png_chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def icon_png(size: int) -> bytes:
    scale = size // len(SPRITE)
    raw = bytearray()
    for row in SPRITE:
        line = bytearray([0])
        for ch in row:
            line += bytes(COLOURS[ch]) * scale
        raw += bytes(line) * scale
    png = b"\x89PNG\r\n\x1a\n"
    png += png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    png += png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += png_chunk(b"IEND", b"")
    return png


def icon_source() -> bytes:
    lines = [
        "// Made by tools/make_icon.py; do not edit.",
        '#include "hosts/sdl/icon_pixels.h"',
        "",
        "namespace pixmora::sdl {",
        "",
        "// clang-format off",
        "const std::array<std::uint32_t, kIconSide * kIconSide> kIconPixels = {",
    ]
    for row in SPRITE:
        values = ["0x%06X" % ((r << 16) | (g << 8) | b) for r, g, b in (COLOURS[ch] for ch in row)]
        for half in (values[:8], values[8:]):
            lines.append("    " + ", ".join(half) + ",")
    lines += ["};", "// clang-format on", "", "} // namespace pixmora::sdl", ""]
    return "\n".join(lines).encode()


def outputs(root: Path):
    for size in SIZES:
        yield root / "data" / "icons" / f"{size}x{size}" / "pixmora.png", icon_png(size)
    yield root / "src" / "hosts" / "sdl" / "icon_pixels.cpp", icon_source()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--check", action="store_true", help="compare the files instead of writing them")
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent)
    args = parser.parse_args()
    differ = []
    for path, content in outputs(args.root):
        if args.check:
            if not path.exists() or path.read_bytes() != content:
                differ.append(str(path))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(content)
    for path in differ:
        print(f"{path} is not what tools/make_icon.py makes", file=sys.stderr)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())

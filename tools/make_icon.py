#!/usr/bin/env python3
"""Draws the desktop icon, data/pixmora.png: a 16 x 16 sprite of a zoom grid
with a brush, in default VGA palette colours, enlarged four times. Standard
library only; running it again reproduces the file byte for byte."""
import struct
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

SCALE = 4


def png_chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def main() -> int:
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "pixmora.png"
    size = 16 * SCALE
    raw = bytearray()
    for row in SPRITE:
        line = bytearray([0])
        for ch in row:
            line += bytes(COLOURS[ch]) * SCALE
        raw += bytes(line) * SCALE
    png = b"\x89PNG\r\n\x1a\n"
    png += png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    png += png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += png_chunk(b"IEND", b"")
    out.write_bytes(png)
    return 0


if __name__ == "__main__":
    sys.exit(main())

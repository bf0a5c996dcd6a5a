#!/usr/bin/env python3
"""Draws the game's icon (packaging/tarnhollow.png): a rifle sight over an olive badge.
Run it again after changing the picture: python3 packaging/make_icon.py"""
import math
import os
import struct
import zlib

SIZE = 256
OLIVE = (86, 98, 52)
DARK = (34, 38, 24)
SIGHT = (232, 196, 92)
RED = (200, 40, 40)


def pixel(x, y):
    cx = cy = (SIZE - 1) / 2
    # A rounded square badge with a dark rim, clear outside.
    r = 40
    dx = max(abs(x - cx) - (SIZE / 2 - 8 - r), 0)
    dy = max(abs(y - cy) - (SIZE / 2 - 8 - r), 0)
    edge = math.hypot(dx, dy) - r
    if edge > 1:
        return (0, 0, 0, 0)
    alpha = int(255 * min(1.0, 1 - edge)) if edge > 0 else 255
    colour = DARK if edge > -10 else OLIVE
    d = math.hypot(x - cx, y - cy)
    # The sight: a ring, four posts with a gap at the centre, a red dot.
    if abs(d - 78) < 7 or (abs(x - cx) < 5 and 22 < abs(y - cy) < 100) or (abs(y - cy) < 5 and 22 < abs(x - cx) < 100):
        colour = SIGHT
    if d < 9:
        colour = RED
    return colour + (alpha,)


def main():
    rows = b"".join(b"\0" + b"".join(struct.pack("4B", *pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "tarnhollow.png"), "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the local ad network's built-in ad pictures into data/ads/.

Four full-screen cards (ad_1.png to ad_4.png, 640x360) and one banner strip (banner.png, 640x100),
each an invented game of our own drawn from plain shapes. Only the standard library is used, so
the pictures can be made again on any machine: python3 scripts/make-ad-pictures.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ads")


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b = pixel(x, y)
            rows += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b))), 255))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ember_circuit(x, y):
    # Night road with glowing rings.
    c = mix((20, 8, 40), (200, 60, 30), y / 360)
    for cx, cy, r in ((160, 170, 70), (320, 200, 95), (490, 160, 60)):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) < 6:
            c = (255, 170, 60)
    if y > 280 and (x // 40 + y // 20) % 2 == 0:
        c = mix(c, (40, 40, 40), 0.6)
    return c


def quarry_kings(x, y):
    # Stepped stone terraces under a pale sky.
    c = mix((170, 210, 240), (250, 240, 210), y / 180) if y < 180 else (120, 100, 80)
    step = 180 + ((x // 80) % 4) * 30
    if y > step:
        c = mix((150, 120, 90), (90, 70, 50), (y - step) / 200)
    if (x - 500) ** 2 + (y - 80) ** 2 < 900:
        c = (255, 220, 90)
    return c


def lantern_bay(x, y):
    # Harbour at dusk with floating lanterns.
    c = mix((30, 40, 90), (240, 130, 90), y / 200) if y < 200 else mix((20, 40, 80), (10, 20, 40), (y - 200) / 160)
    for i in range(7):
        lx, ly = 60 + i * 85, 90 + (i % 3) * 35
        if (x - lx) ** 2 / 1.0 + (y - ly) ** 2 / 2.0 < 160:
            c = (255, 200, 90)
        if y > 200 and abs(x - lx) < 4 and (y - 200) < 60 - (i % 3) * 10:
            c = mix(c, (255, 200, 90), 0.4)
    return c


def skyward_gardens(x, y):
    # Floating islands with green tops.
    c = mix((120, 200, 255), (230, 245, 255), y / 360)
    for cx, cy, w in ((150, 200, 110), (420, 150, 140), (560, 260, 70)):
        if abs(x - cx) < w and cy - 12 < y < cy + 8:
            c = (70, 170, 80)
        elif abs(x - cx) < w * (1 - (y - cy - 8) / 60) and cy + 8 <= y < cy + 60:
            c = (130, 100, 70)
    return c


def banner(x, y):
    c = mix((30, 60, 110), (60, 140, 90), x / 640)
    if (x // 20 + y // 20) % 2 == 0 and y > 70:
        c = mix(c, (255, 255, 255), 0.15)
    return c


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for n, draw in enumerate((ember_circuit, quarry_kings, lantern_bay, skyward_gardens), start=1):
        png(os.path.join(OUT, "ad_%d.png" % n), 640, 360, draw)
    png(os.path.join(OUT, "banner.png"), 640, 100, banner)

#!/usr/bin/env python3
"""sheet.py OUT.png COLUMNS FILE...: a contact sheet of PNG screenshots at half size."""
import struct, sys, zlib

def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat, w, h, ctype = 8, b'', 0, 0, 0
    while pos < len(data):
        n, = struct.unpack('>I', data[pos:pos + 4]); kind = data[pos + 4:pos + 8]; body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and ctype in (2, 6)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]; line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(bpp, stride): line[i] = (line[i] + line[i - bpp]) & 255
        elif f == 2:
            for i in range(stride): line[i] = (line[i] + prev[i]) & 255
        elif f == 3:
            for i in range(stride): line[i] = (line[i] + ((line[i - bpp] if i >= bpp else 0) + prev[i]) // 2) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0; b = prev[i]; c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line); prev = line
    return w, h, bpp, rows

def half(w, h, bpp, rows):
    out = []
    for y in range(0, h - 1, 2):
        r0, r1 = rows[y], rows[y + 1]; line = bytearray()
        for x in range(0, w - 1, 2):
            i, j = x * bpp, (x + 1) * bpp
            for c in range(3): line.append((r0[i + c] + r0[j + c] + r1[i + c] + r1[j + c]) // 4)
        out.append(line)
    return w // 2, h // 2, out

def write_png(path, w, h, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)
    def chunk(k, b): return struct.pack('>I', len(b)) + k + b + struct.pack('>I', zlib.crc32(k + b) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                           chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

out, cols, files = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
tiles = [half(*read_png(f)) for f in files]
tw, th = tiles[0][0], tiles[0][1]; gap = 6
rows_n = (len(tiles) + cols - 1) // cols
W, H = cols * tw + (cols + 1) * gap, rows_n * th + (rows_n + 1) * gap
canvas = [bytearray(b'\x20\x22\x20' * W) for _ in range(H)]
for k, (w, h, rows) in enumerate(tiles):
    x0 = gap + (k % cols) * (tw + gap); y0 = gap + (k // cols) * (th + gap)
    for y in range(h): canvas[y0 + y][x0 * 3:(x0 + w) * 3] = rows[y]
write_png(out, W, H, canvas)

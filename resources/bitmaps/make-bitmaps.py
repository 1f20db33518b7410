#!/usr/bin/env python3
"""Writes the sales screen's built-in bitmaps as PNG files:
4805.png, the banner shown when no picture is chosen (a band of the
screen's orange fading to its cream, with a darker stripe), and 4806.png,
the tick of the pads' navigation buttons in a customised screen."""
import struct
import zlib


def png(path, width, height, pixel):
    rows = b''.join(b'\0' + b''.join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(rows, 9)))
        f.write(chunk(b'IEND', b''))


def banner(x, y):
    w, h = 400, 80
    t = y / (h - 1)
    top, bottom = (244, 168, 83), (248, 243, 196)
    r, g, b = (int(a + (c - a) * t) for a, c in zip(top, bottom))
    if abs((x - w / 2) / 3 - (y - h / 2)) < 6 or h * 0.45 < y < h * 0.55:
        r, g, b = int(r * 0.8), int(g * 0.8), int(b * 0.8)
    return (r, g, b, 255)


def tick(x, y):
    # Two strokes: down from (3, 9) to (7, 13), then up to (15, 3).
    def near(ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= 2.3
    on = near(3, 9, 7, 13) or near(7, 13, 15, 3)
    return (0, 128, 0, 255) if on else (0, 0, 0, 0)


png('4805.png', 400, 80, banner)
png('4806.png', 18, 16, tick)

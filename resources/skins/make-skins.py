#!/usr/bin/env python3
"""Draws the register's button skins: four grey state pictures (normal,
pressed, hover, disabled) side by side or stacked, as raw RGBA bytes (rows
top to bottom, alpha not premultiplied). Mid grey 127 is what the face
colour replaces, so the body of each state stays near it.

    python3 make-skins.py        writes <id>.raw beside this script
"""
import os

# id, width, height, states side by side
SKINS = [
    (4803, 400, 50, True),
    (4807, 400, 50, True),
    (4833, 400, 100, True),
    (6594, 80, 20, True),
    (6595, 120, 30, True),
]


def coverage(x, y, w, h, r):
    """Share of the pixel (x, y) inside a rounded rectangle w x h, corner r."""
    inside = 0
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
            cx = min(max(px, r), w - r)
            cy = min(max(py, r), h - r)
            if (px - cx) ** 2 + (py - cy) ** 2 <= r * r:
                inside += 1
    return inside / 16


def shade(state, y, h, edge, variant):
    """Grey level of a body pixel at row y, `edge` its distance to the rim."""
    t = y / max(h - 1, 1)
    if edge < 1:
        return 70 if state != 3 else 110
    if state == 0:  # normal: light top, mid grey body, darker foot
        g = 127 + int(45 * max(0.0, 0.35 - t) / 0.35) if t < 0.35 else 127
        return g - 14 if t > 0.9 else g
    if state == 1:  # pressed: dark top, mid grey body
        return 127 - int(35 * max(0.0, 0.35 - t) / 0.35) if t < 0.35 else 127
    if state == 2:  # hover: brighter top, lit rim
        g = 127 + int(70 * max(0.0, 0.45 - t) / 0.45) if t < 0.45 else 127
        return g + (20 if edge < 2 else 0) if variant else g
    return 127 + int(25 * max(0.0, 0.35 - t) / 0.35) if t < 0.35 else 127


def tile(w, h, state, variant):
    r = max(2, min(w, h) // 5)
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            a = coverage(x, y, w, h, r)
            edge = min(x, y, w - 1 - x, h - 1 - y)
            g = max(0, min(255, shade(state, y, h, edge, variant)))
            alpha = int(round(a * (128 if state == 3 else 255)))
            row += bytes((g, g, g, alpha) if alpha else (0, 0, 0, 0))
        rows.append(row)
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for ident, width, height, horizontal in SKINS:
        tw, th = (width // 4, height) if horizontal else (width, height // 4)
        tiles = [tile(tw, th, s, ident == 4807) for s in range(4)]
        out = bytearray()
        if horizontal:
            for y in range(th):
                for s in range(4):
                    out += tiles[s][y]
        else:
            for s in range(4):
                for y in range(th):
                    out += tiles[s][y]
        assert len(out) == width * height * 4
        with open(os.path.join(here, f"{ident}.raw"), "wb") as f:
            f.write(out)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the program's hamburger icon as a 256-colour (palette) PNG of any size.

Usage: draw-icon.py SIZE OUT.png
The drawing is made of simple shapes in unit coordinates, so every size is a rendering of the
same picture. Edges are smoothed by 4 x 4 supersampling; the blends go into the palette.
"""
import struct
import sys
import zlib

TRANSPARENT = (0, 0, 0, 0)
OUTLINE = (90, 45, 10, 255)
BUN = (232, 160, 64, 255)
BUN_LIGHT = (246, 196, 110, 255)
SEED = (255, 244, 214, 255)
LETTUCE = (84, 176, 48, 255)
TOMATO = (222, 52, 40, 255)
CHEESE = (255, 204, 0, 255)
PATTY = (120, 62, 26, 255)


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def rounded_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y):
    """The colour of the picture at unit point (x, y); later layers lie on top."""
    # Top bun: a dome with an outline and a highlight, seeds on top.
    if y <= 0.45 and inside_ellipse(x, y, 0.5, 0.45, 0.44, 0.36):
        if not inside_ellipse(x, y, 0.5, 0.45, 0.40, 0.32):
            return OUTLINE
        for sx, sy in ((0.35, 0.24), (0.52, 0.19), (0.66, 0.27), (0.44, 0.33), (0.60, 0.36)):
            if inside_ellipse(x, y, sx, sy, 0.035, 0.022):
                return SEED
        if inside_ellipse(x, y, 0.36, 0.22, 0.12, 0.06):
            return BUN_LIGHT
        return BUN
    # Lettuce: a wavy green band just under the bun.
    wave = 0.02 * (1 if int(x * 12) % 2 else -1)
    if 0.06 <= x <= 0.94 and 0.45 <= y <= 0.53 + wave:
        return LETTUCE
    # Tomato slice.
    if rounded_rect(x, y, 0.10, 0.52, 0.90, 0.59, 0.03):
        return TOMATO
    # Cheese, with corners hanging down.
    if 0.08 <= x <= 0.92 and 0.58 <= y <= 0.63:
        return CHEESE
    for tip in (0.22, 0.62):
        if 0.63 <= y <= 0.70 and abs(x - tip) <= (0.70 - y) * 1.0:
            return CHEESE
    # Patty.
    if rounded_rect(x, y, 0.07, 0.62, 0.93, 0.76, 0.06):
        return PATTY
    # Bottom bun.
    if rounded_rect(x, y, 0.08, 0.75, 0.92, 0.90, 0.06):
        if not rounded_rect(x, y, 0.10, 0.76, 0.90, 0.88, 0.05):
            return OUTLINE
        return BUN
    return TRANSPARENT


def render(size, samples=4):
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    for k in range(3):
                        acc[k] += c[k] * c[3]
                    acc[3] += c[3]
            n = samples * samples
            alpha = acc[3] / n
            if alpha == 0:
                row.append(TRANSPARENT)
            else:
                row.append(tuple(round(acc[k] / acc[3]) for k in range(3)) + (round(alpha),))
        pixels.append(row)
    return pixels


def quantise(pixels, limit=256):
    """A palette of at most `limit` colours: exact when it fits, else colours rounded coarser."""
    step = 1
    while True:
        def snap(c):
            return tuple(min(255, round(v / step) * step) for v in c)
        colours = sorted({snap(c) for row in pixels for c in row})
        if len(colours) <= limit:
            index = {c: i for i, c in enumerate(colours)}
            return colours, [[index[snap(c)] for c in row] for row in pixels]
        step *= 2


def write_png(path, pixels):
    palette, rows = quantise(pixels)
    size = len(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(row) for row in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c[:3]) for c in palette))
    png += chunk(b"tRNS", bytes(c[3] for c in palette))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    write_png(sys.argv[2], render(int(sys.argv[1])))

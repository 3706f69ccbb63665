#!/usr/bin/env python3
"""Draws the home-screen icon in the game's own colours: the carrier with a stack of wood on its
back in front of an enemy castle, on the meadow green. Writes web/icon-192.png and
web/icon-512.png; run it again after changing the look."""
import struct
import zlib
from pathlib import Path

GROUND = (86, 138, 76)
PATH = (196, 176, 140)
CASTLE = (96, 40, 44)
CASTLE_DARK = (70, 28, 32)
WOOD = (92, 58, 40)
WOOD_DARK = (64, 40, 28)
PLAYER = (40, 86, 196)
PLAYER_DARK = (28, 60, 150)
SKIN = (206, 172, 150)
BAR = (64, 196, 64)

# Shapes in a 0..1 square, painted in order: (kind, colour, params).
SHAPES = [
    ("rect", PATH, (0.40, 0.0, 0.60, 1.0)),
    ("rect", CASTLE, (0.18, 0.10, 0.82, 0.38)),
    ("rect", CASTLE_DARK, (0.18, 0.34, 0.82, 0.38)),
] + [("rect", CASTLE, (x, 0.05, x + 0.08, 0.11)) for x in (0.18, 0.34, 0.50, 0.66, 0.74)] + [
    ("rect", CASTLE_DARK, (0.44, 0.24, 0.56, 0.38)),
    ("ellipse", (0, 0, 0, 60), (0.50, 0.90, 0.20, 0.05)),
    ("ellipse", PLAYER_DARK, (0.50, 0.80, 0.15, 0.12)),
    ("ellipse", PLAYER, (0.50, 0.78, 0.14, 0.11)),
    ("ellipse", SKIN, (0.50, 0.70, 0.07, 0.06)),
] + [
    shape
    for i in range(4)
    for shape in (
        ("rect", WOOD, (0.38, 0.665 - 0.095 * (i + 1), 0.62, 0.665 - 0.095 * i - 0.012)),
        ("rect", WOOD_DARK, (0.38, 0.665 - 0.095 * i - 0.04, 0.62, 0.665 - 0.095 * i - 0.012)),
    )
] + [("rect", BAR, (0.36, 0.26, 0.64, 0.28))]


def inside(kind, params, x, y):
    if kind == "rect":
        x0, y0, x1, y1 = params
        return x0 <= x <= x1 and y0 <= y <= y1
    cx, cy, rx, ry = params
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def pixel(x, y):
    r, g, b = GROUND
    for kind, colour, params in SHAPES:
        if inside(kind, params, x, y):
            alpha = colour[3] / 255 if len(colour) == 4 else 1.0
            r, g, b = (c * (1 - alpha) + n * alpha for c, n in zip((r, g, b), colour[:3]))
    return r, g, b


def draw(size, samples=3):
    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            acc = [0.0, 0.0, 0.0]
            for sj in range(samples):
                for si in range(samples):
                    px = pixel((i + (si + 0.5) / samples) / size, (j + (sj + 0.5) / samples) / size)
                    acc = [a + p for a, p in zip(acc, px)]
            row += bytes(round(a / samples**2) for a in acc)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, raw):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    web = Path(__file__).resolve().parent.parent / "web"
    for size in (192, 512):
        (web / f"icon-{size}.png").write_bytes(png(size, draw(size)))

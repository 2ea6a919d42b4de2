#!/usr/bin/env python3
"""Makes the game's icon, a bus seen from the front on a rounded blue square, as PNGs under
content/icons/ (kerbside-SIZE.png): the window shows the 64-pixel one, and the install puts each
in the desktop's icon theme (share/icons/hicolor/SIZExSIZE/apps/kerbside.png). Committed; re-run
after changing the drawing: tools/make_icons.py [OUT_ROOT]"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import png  # noqa: E402  the one PNG writer of the sprites

OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."),
                   "content", "icons")
SIZES = (16, 24, 32, 48, 64, 128, 256)


def box(x, y, cx, cy, hw, hh, rad=0.0):
    qx, qy = abs(x - cx) - hw + rad, abs(y - cy) - hh + rad
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


YELLOW = (0.98, 0.76, 0.12)
GLASS = (0.14, 0.22, 0.32)
DARK = (0.08, 0.08, 0.1)
WHITE = (0.97, 0.97, 0.92)
GREY = (0.55, 0.57, 0.6)

# Painted in order, later over earlier: (distance function, colour).
LAYERS = [
    (lambda x, y: box(x, y, -0.42, -0.74, 0.13, 0.12, 0.04), DARK),
    (lambda x, y: box(x, y, 0.42, -0.74, 0.13, 0.12, 0.04), DARK),
    (lambda x, y: box(x, y, 0, 0.0, 0.62, 0.72, 0.16), YELLOW),
    (lambda x, y: box(x, y, 0, 0.6, 0.4, 0.07, 0.03), DARK),
    (lambda x, y: box(x, y, 0, 0.18, 0.5, 0.3, 0.08), GLASS),
    (lambda x, y: circle(x, y, -0.4, -0.36, 0.1), WHITE),
    (lambda x, y: circle(x, y, 0.4, -0.36, 0.1), WHITE),
    (lambda x, y: box(x, y, 0, -0.58, 0.6, 0.06, 0.03), GREY),
]


def shade(x, y):
    """The colour and cover at x, y in -1..1 (y up)."""
    if box(x, y, 0, 0, 0.96, 0.96, 0.3) > 0:
        return (0, 0, 0, 0)
    t = (y + 1) / 2
    c = (0.10 + 0.08 * t, 0.26 + 0.12 * t, 0.55 + 0.15 * t)
    for d, colour in LAYERS:
        if d(x, y) < 0:
            c = colour
    return c + (1,)


def render(size):
    n = 4 if size <= 64 else 2  # samples a side
    px = []
    for j in range(size):
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(n):
                for si in range(n):
                    x = ((i + (si + 0.5) / n) / size) * 2 - 1
                    y = 1 - ((j + (sj + 0.5) / n) / size) * 2
                    r, g, b, a = shade(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / (n * n)
            rgb = [c / acc[3] if acc[3] > 0 else 0 for c in acc[:3]]
            px += [int(max(0, min(1, c)) * 255 + 0.5) for c in rgb] + [int(a * 255 + 0.5)]
    png(os.path.join(OUT, f"kerbside-{size}.png"), size, size, px)


os.makedirs(OUT, exist_ok=True)
for s in SIZES:
    render(s)

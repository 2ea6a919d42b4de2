#!/usr/bin/env python3
"""Makes the surface textures under content/textures/ as tileable PNGs: asphalt, grass, pavement,
concrete, brick, gravel, sand and water, from a seeded value noise (so a re-run writes the same
bytes). The renderer maps them in world space (metres per tile set per renderer), so they carry no
layout of their own. The build does not run this; the textures are committed.
Re-run after changing a recipe: python3 tools/make_textures.py [OUT]"""
import math
import os
import sys

from make_sprites import png

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "content", "textures")
SIZE = 128


class Noise:
    """Periodic value noise on a lattice of `cells` a side, from its own LCG (seeded per texture)."""

    def __init__(self, seed, cells):
        self.cells = cells
        state = seed & 0xFFFFFFFF
        self.grid = []
        for _ in range(cells * cells):
            state = (1664525 * state + 1013904223) & 0xFFFFFFFF
            self.grid.append(state / 0xFFFFFFFF)

    def at(self, u, v):
        """u, v in 0..1, wrapping."""
        x, y = u * self.cells, v * self.cells
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        c = self.cells
        g = lambda i, j: self.grid[(j % c) * c + (i % c)]
        top = g(x0, y0) * (1 - fx) + g(x0 + 1, y0) * fx
        bot = g(x0, y0 + 1) * (1 - fx) + g(x0 + 1, y0 + 1) * fx
        return top * (1 - fy) + bot * fy


def fractal(seed, octaves=4, base=4):
    layers = [Noise(seed + k * 7919, base << k) for k in range(octaves)]

    def f(u, v):
        total, amp, norm = 0.0, 1.0, 0.0
        for n in layers:
            total += n.at(u, v) * amp
            norm += amp
            amp *= 0.5
        return total / norm

    return f


def write(name, shade):
    px = []
    for j in range(SIZE):
        for i in range(SIZE):
            r, g, b = shade(i / SIZE, j / SIZE)
            px += [max(0, min(255, int(round(c * 255)))) for c in (r, g, b)] + [255]
    png(os.path.join(OUT, name + ".png"), SIZE, SIZE, px)


def asphalt():
    n, speck = fractal(11, 4, 8), Noise(12, 64)

    def s(u, v):
        k = 0.34 + 0.12 * (n(u, v) - 0.5) + (0.08 if speck.at(u, v) > 0.93 else 0)
        return (k, k, k * 1.03)
    return s


def grass():
    n, blades = fractal(21, 4, 4), Noise(22, 64)

    def s(u, v):
        k = n(u, v)
        b = blades.at(u * 1.0, v * 1.0)
        return (0.22 + 0.12 * k, 0.42 + 0.18 * k + 0.06 * b, 0.16 + 0.06 * k)
    return s


def pavement():
    n = fractal(31, 3, 8)

    def s(u, v):
        # 4 x 4 slabs a tile, with dark joints.
        fu, fv = (u * 4) % 1, (v * 4) % 1
        joint = min(fu, 1 - fu, fv, 1 - fv) < 0.03
        k = 0.62 + 0.1 * (n(u, v) - 0.5)
        if joint:
            k *= 0.6
        return (k, k * 0.98, k * 0.94)
    return s


def concrete():
    n = fractal(41, 5, 4)

    def s(u, v):
        k = 0.6 + 0.16 * (n(u, v) - 0.5)
        return (k, k, k * 0.97)
    return s


def brick():
    n = fractal(51, 3, 16)

    def s(u, v):
        rows = 8
        row = int(v * rows)
        fu = (u * 4 + (0.5 if row % 2 else 0)) % 1
        fv = (v * rows) % 1
        mortar = fu < 0.05 or fv < 0.1
        if mortar:
            return (0.72, 0.7, 0.66)
        k = n(u, v)
        return (0.55 + 0.15 * k, 0.25 + 0.08 * k, 0.18 + 0.05 * k)
    return s


def gravel():
    n, stones = fractal(61, 3, 8), Noise(62, 48)

    def s(u, v):
        k = 0.45 + 0.2 * (stones.at(u, v) - 0.5) + 0.1 * (n(u, v) - 0.5)
        return (k * 1.05, k, k * 0.9)
    return s


def sand():
    n = fractal(71, 4, 8)

    def s(u, v):
        k = n(u, v)
        return (0.82 + 0.08 * k, 0.74 + 0.08 * k, 0.55 + 0.06 * k)
    return s


def water():
    n = fractal(81, 4, 4)

    def s(u, v):
        k = n(u, v)
        w = 0.5 + 0.5 * math.sin(2 * math.pi * (v * 6 + k * 1.5))
        return (0.12 + 0.05 * w, 0.32 + 0.08 * w, 0.48 + 0.1 * w)
    return s


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, recipe in [("asphalt", asphalt), ("grass", grass), ("pavement", pavement), ("concrete", concrete),
                         ("brick", brick), ("gravel", gravel), ("sand", sand), ("water", water)]:
        write(name, recipe())

#!/usr/bin/env python3
"""Makes the game's UI sprites under content/sprites/ as small anti-aliased PNGs drawn from
signed-distance shapes. The build does not run this; the sprites are committed.
Re-run after changing a shape: tools/make_sprites.py"""
import math
import os
import sys
import struct
import zlib

OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."),
                   "content", "sprites")


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render(name, size, shade):
    """shade(x, y) -> (r, g, b, a) for x, y in -1..1 (y up); 4x supersampled."""
    px = []
    for j in range(size):
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(2):
                for si in range(2):
                    x = ((i + (si + 0.5) / 2) / size) * 2 - 1
                    y = 1 - ((j + (sj + 0.5) / 2) / size) * 2
                    r, g, b, a = shade(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / 4
            rgb = [c / acc[3] if acc[3] > 0 else 0 for c in acc[:3]]
            px += [int(max(0, min(1, c)) * 255 + 0.5) for c in rgb] + [int(a * 255 + 0.5)]
    png(os.path.join(OUT, name + ".png"), size, size, px)


def inside(d):
    return 1.0 if d < 0 else 0.0


def circle(x, y, r):
    return math.hypot(x, y) - r


def box(x, y, hw, hh, rad=0.0):
    qx, qy = abs(x) - hw + rad, abs(y) - hh + rad
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad


def segment(x, y, ax, ay, bx, by):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0, min(1, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t)


WHITE = (1, 1, 1)


def steering(x, y):
    ring = abs(circle(x, y, 0.8)) - 0.13
    hub = circle(x, y, 0.22)
    spokes = min(segment(x, y, -0.8, 0.05, 0.8, 0.05), segment(x, y, 0, 0, 0, -0.8)) - 0.08
    d = min(ring, hub, spokes)
    return (*WHITE, inside(d))


def pedal(x, y):
    d = box(x, y, 0.55, 0.9, 0.2)
    ribs = any(abs(y - k * 0.3) < 0.05 and abs(x) < 0.4 for k in (-2, -1, 0, 1, 2))
    shade = 0.75 if ribs else 1.0
    return (shade, shade, shade, inside(d))


def round_button(x, y):
    d = circle(x, y, 0.95)
    edge = 0.8 if circle(x, y, 0.82) > 0 else 1.0
    return (edge, edge, edge, inside(d))


def star(x, y):
    a = math.atan2(x, y)
    r = math.hypot(x, y)
    k = (math.cos(5 * a) + 1) / 2
    d = r - (0.42 + 0.5 * k ** 2)
    return (*WHITE, inside(d))


def pause_icon(x, y):
    d = min(box(x + 0.3, y, 0.16, 0.6, 0.05), box(x - 0.3, y, 0.16, 0.6, 0.05))
    return (*WHITE, inside(d))


def arrow(x, y):
    tri = max(abs(x) * 1.3 + y - 0.8, -y - 0.1)
    stem = box(x, y + 0.45, 0.2, 0.4)
    return (*WHITE, inside(min(tri, stem)))


def bus_icon(x, y):
    body = box(x, y, 0.45, 0.85, 0.15)
    glass = box(x, y - 0.55, 0.35, 0.15, 0.05)
    if glass < 0:
        return (0.2, 0.3, 0.4, 1.0)
    return (*WHITE, inside(body))


def stop_icon(x, y):
    pin = min(circle(x, y - 0.25, 0.6), max(abs(x) * 1.6 - (y + 0.95) * 1.0, y - 0.2))
    hole = circle(x, y - 0.25, 0.25)
    if hole < 0:
        return (0.15, 0.15, 0.15, 1.0)
    return (*WHITE, inside(pin))


def panel(x, y):
    d = box(x, y, 0.98, 0.98, 0.18)
    border = 0.82 if box(x, y, 0.9, 0.9, 0.12) > 0 else 1.0
    return (border, border, border, inside(d))


def padlock(x, y):
    body = box(x, y + 0.3, 0.62, 0.48, 0.12)
    shackle = max(abs(circle(x, y - 0.25, 0.38)) - 0.1, -(y - 0.2))
    legs = min(box(x - 0.38, y - 0.05, 0.1, 0.25), box(x + 0.38, y - 0.05, 0.1, 0.25))
    hole = min(circle(x, y + 0.22, 0.11), box(x, y + 0.42, 0.05, 0.16))
    if hole < 0 and body < 0:
        return (0.15, 0.15, 0.15, 1.0)
    return (*WHITE, inside(min(body, shackle, legs)))


# The template HUD's two-look buttons: a lit look (green or white) and a dimmed one.
LIT, DIM = (0.35, 0.9, 0.4), (0.45, 0.45, 0.48)


def gear_button(up, lit):
    def shade(x, y):
        ring = circle(x, y, 0.95)
        yy = y if up else -y
        tri = max(abs(x) * 1.2 + yy - 0.55, -yy - 0.35)
        if tri < 0:
            return (*WHITE, 1.0)
        return (*(LIT if lit else DIM), inside(ring))
    return shade


def sound_button(on):
    def shade(x, y):
        body = min(box(x + 0.35, y, 0.15, 0.22), max(abs(y) - (x + 0.55) * 1.1, x - 0.05, -x - 0.4))
        waves = min(abs(circle(x + 0.1, y, 0.35)) - 0.06, abs(circle(x + 0.1, y, 0.6)) - 0.06)
        waves = max(waves, -(x - 0.12))
        cross = min(segment(x, y, 0.15, -0.3, 0.6, 0.3), segment(x, y, 0.15, 0.3, 0.6, -0.3)) - 0.07
        d = min(body, waves if on else cross)
        if d < 0:
            return (*WHITE, 1.0)
        return (*(LIT if on else DIM), inside(circle(x, y, 0.95)))
    return shade


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, size, fn in [("steeringwheel", 128, steering), ("pedal", 64, pedal), ("button_round", 64, round_button),
                           ("star", 64, star), ("pause", 64, pause_icon), ("arrow", 64, arrow),
                           ("icon_bus", 32, bus_icon), ("padlock", 64, padlock), ("icon_stop", 32, stop_icon), ("panel", 64, panel),
                           ("drive_on", 64, gear_button(True, True)), ("drive_off", 64, gear_button(True, False)),
                           ("reverse_on", 64, gear_button(False, True)), ("reverse_off", 64, gear_button(False, False)),
                           ("sound_on", 64, sound_button(True)), ("sound_off", 64, sound_button(False))]:
        render(name, size, fn)
        print("wrote", name)

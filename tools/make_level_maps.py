#!/usr/bin/env python3
"""Draws the level list's card pictures, content/sprites/levelmap<N>.png: each level's part of its
theme's map seen from above (ground, water, roads, buildings, trees), the level's route from the
start through its stops to the finish, in a card frame of the theme's colour.

The streets and buildings are read from the level scenes (content/scenes/LEVEL<theme>_R.json, made
by make_level_scenes.py) and the levels from content/levels.json, so a picture is redrawn whenever
either changes. python3 tools/make_level_maps.py [OUTDIR] (OUTDIR defaults to the repository this
file sits in); the same inputs give the same bytes."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import png  # noqa: E402  the one PNG writer of the sprites
import tables  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else REPO, "content", "sprites")
TABLE = tables.levels()

W, H = 270, 186          # the picture, pixels (the card is 180 x 124 reference units)
SS = 2                   # supersampling per axis
TOP, BOTTOM = 33, 42     # the strips the card's texts sit on, pixels
BORDER = 5
MARGIN = 45.0            # metres of city around the route
# The card's frame colour per theme (a theme added to the table gets grey until it has its own).
THEME_TINT = {1: (0.95, 0.8, 0.3), 2: (0.4, 0.75, 0.95), 3: (0.9, 0.55, 0.35)}
ROAD = (0.2, 0.21, 0.23)
WATER = (0.2, 0.42, 0.68)
SAND = (0.86, 0.79, 0.58)
TREE = (0.2, 0.45, 0.2)
ROUTE = (1.0, 0.55, 0.1)
STOP = (0.15, 0.85, 0.3)
FINISH = (1.0, 0.85, 0.1)
START = (0.25, 0.55, 1.0)
ROOFS = {1: (0.78, 0.76, 0.7), 2: (0.8, 0.32, 0.22), 3: (0.66, 0.68, 0.72)}


# ------------------------------------------------------------------ the scene, flattened to the ground
def world_places(scene):
    """Every object's world position on the ground (x, z) and yaw, by id and in file order."""
    objs = scene["objects"]
    by_id = {o["id"]: o for o in objs if "id" in o}
    cache = {}

    def place(o):
        key = id(o)
        if key in cache: return cache[key]
        px, _, pz = o.get("position", [0, 0, 0])
        yaw = o.get("rotation", [0, 0, 0])[1]
        parent = o.get("parent")
        if parent:
            p = by_id[parent.lstrip("#")]
            assert p.get("scale", [1, 1, 1]) == [1, 1, 1], f"a scaled parent: {parent}"
            (ox, oz), oyaw = place(p)
            a = math.radians(oyaw)
            px, pz = ox + px * math.cos(a) + pz * math.sin(a), oz - px * math.sin(a) + pz * math.cos(a)
            yaw += oyaw
        cache[key] = ((px, pz), yaw)
        return cache[key]
    return place, by_id


def rect(center, yaw, w, l):
    """The corners of a w (local x) by l (local z) rectangle turned by yaw degrees."""
    a = math.radians(yaw)
    ax, az = (math.cos(a), -math.sin(a)), (math.sin(a), math.cos(a))
    return [(center[0] + ax[0] * sx * w / 2 + az[0] * sz * l / 2, center[1] + ax[1] * sx * w / 2 + az[1] * sz * l / 2)
            for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1))]


def collider(o, kind="BoxCollider"):
    return next((c for c in o.get("components", []) if c["type"] == kind), None)


def theme_layers(scene, tn):
    """The level-independent map of a theme: (shape, colour) from back to front."""
    place, _ = world_places(scene)
    ground, water, roads, roofs, trees = [], [], [], [], []
    tint = TABLE["themes"][str(tn)]["ground"][:3]
    for o in scene["objects"]:
        name, parent = o.get("name"), o.get("parent")
        if name == "Ground":
            size = collider(o)["size"]
            c, y = place(o)
            ground.append((("poly", rect(c, y, size[0], size[2])), tuple(min(1.0, v * 1.15) for v in tint)))
        elif name in ("Sea", "Canal", "Beach"):
            c, y = place(o)
            s = o["scale"]
            water.append((("poly", rect(c, y, s[0], s[2])), SAND if name == "Beach" else WATER))
        elif name == "Road" and parent in ("roads", "#roads"):
            size = collider(o)["size"]
            c, y = place(o)
            roads.append((("poly", rect(c, y, size[0], size[2])), ROAD))
        elif name == "Building":
            size = collider(o)["size"]
            c, y = place(o)
            shade = 0.9 + 0.2 * ((int(c[0] * 7 + c[1] * 13) % 10) / 10)
            roofs.append((("poly", rect(c, y, size[0], size[2])), tuple(min(1.0, v * shade) for v in ROOFS.get(tn, (0.7, 0.7, 0.7)))))
        elif name == "Tree":
            c, _ = place(o)
            trees.append((("disc", c, 3.5), TREE))
    return ground + water + roads + roofs + trees, place


def level_layers(scene, place, n):
    """The level's own part: its stop bays, its route as a line and its start, stops and finish."""
    objs = scene["objects"]
    by_id = {o["id"]: o for o in objs if "id" in o}
    bays = []
    for o in objs:
        if o.get("name") == "Road" and o.get("parent") in (f"Level{n}", f"#Level{n}"):
            size = collider(o)["size"]
            c, y = place(o)
            bays.append((("poly", rect(c, y, size[0], size[2])), ROAD))
    start = place(by_id[f"Playerpos{n}"])[0]
    line, stops, finish = [start], [], None
    for o in objs:
        if o.get("parent") not in (f"Route{n}", f"#Route{n}"): continue
        p = place(o)[0]
        line.append(p)
        if o["name"].startswith("Stop"): stops.append(p)
        elif o["name"] == "Finish": finish = p
    assert finish is not None, f"level {n} has no finish"
    return bays, line, start, stops, finish


# ------------------------------------------------------------------ raster
class Raster:
    """A supersampled RGB picture; shapes are filled span by span, hard-edged, and the box filter
    of `pixels` smooths their edges."""

    def __init__(self, w, h, view):
        self.w, self.h = w * SS, h * SS
        self.rgb = [[0.0] * (self.w * self.h) for _ in range(3)]
        x0, z0, x1, z1 = view
        self.x0, self.z1 = x0, z1
        self.k = self.w / (x1 - x0)  # samples per metre

    def to_px(self, p):
        return ((p[0] - self.x0) * self.k, (self.z1 - p[1]) * self.k)

    def span(self, y, xa, xb, col):
        xa, xb = max(0, int(math.ceil(xa - 0.5))), min(self.w, int(math.ceil(xb - 0.5)))
        if xb <= xa: return
        row = y * self.w
        for ch in range(3):
            self.rgb[ch][row + xa:row + xb] = [col[ch]] * (xb - xa)

    def poly(self, pts, col):
        """A convex polygon given in metres."""
        q = [self.to_px(p) for p in pts]
        ys = [p[1] for p in q]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(q, q[1:] + q[:1]):
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            if len(xs) >= 2: self.span(y, min(xs), max(xs), col)

    def disc(self, c, r, col, metres=True):
        cx, cy = self.to_px(c)
        r = r * self.k if metres else r * SS
        for y in range(max(0, int(cy - r)), min(self.h, int(cy + r) + 1)):
            d = r * r - (y + 0.5 - cy) ** 2
            if d > 0: self.span(y, cx - math.sqrt(d), cx + math.sqrt(d), col)

    def line(self, a, b, width, col):
        """A thick segment, `width` in picture pixels, with round ends."""
        (ax, ay), (bx, by) = self.to_px(a), self.to_px(b)
        dx, dy = bx - ax, by - ay
        n = math.hypot(dx, dy) or 1
        hw = width * SS / 2
        nx, ny = -dy / n * hw, dx / n * hw
        corners = [(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)]
        self.poly([self.from_px(p) for p in corners], col)
        for p in (a, b): self.disc(p, width / 2, col, metres=False)

    def from_px(self, p):
        return (p[0] / self.k + self.x0, self.z1 - p[1] / self.k)

    def pixels(self):
        """The picture at its own size: each pixel the mean of its samples."""
        out = []
        w = self.w
        for j in range(self.h // SS):
            for i in range(self.w // SS):
                acc = [0.0, 0.0, 0.0]
                for sj in range(SS):
                    row = (j * SS + sj) * w + i * SS
                    for ch in range(3):
                        acc[ch] += sum(self.rgb[ch][row:row + SS])
                out.append([a / (SS * SS) for a in acc])
        return out


def shape(r, s, col):
    if s[0] == "poly": r.poly(s[1], col)
    else: r.disc(s[1], s[2], col)


def view_of(points, bounds):
    """The ground the picture shows: the route's box with a margin, widened to the map area's
    shape, kept inside the theme's bounds where it fits."""
    xs, zs = [p[0] for p in points], [p[1] for p in points]
    x0, x1, z0, z1 = min(xs) - MARGIN, max(xs) + MARGIN, min(zs) - MARGIN, max(zs) + MARGIN
    # The map area lies between the card's strips; the route must fit there, the rest shows under them.
    aspect = (W - 2 * BORDER) / (H - TOP - BOTTOM)
    if (x1 - x0) / (z1 - z0) < aspect:
        grow = (z1 - z0) * aspect - (x1 - x0)
        x0, x1 = x0 - grow / 2, x1 + grow / 2
    else:
        grow = (x1 - x0) / aspect - (z1 - z0)
        z0, z1 = z0 - grow / 2, z1 + grow / 2
    bx0, bz0, bx1, bz1 = bounds
    for lo, hi, blo, bhi, axis in ((x0, x1, bx0, bx1, 0), (z0, z1, bz0, bz1, 1)):
        shift = 0.0
        if hi - lo <= bhi - blo:
            if lo < blo: shift = blo - lo
            elif hi > bhi: shift = bhi - hi
        if axis == 0: x0, x1 = x0 + shift, x1 + shift
        else: z0, z1 = z0 + shift, z1 + shift
    # The whole picture: the map area plus what lies under the border and strips.
    k = (x1 - x0) / (W - 2 * BORDER)
    return (x0 - BORDER * k, z0 - BOTTOM * k, x1 + BORDER * k, z1 + TOP * k)


def card(n, tn, layers, place, scene):
    bays, line, start, stops, finish = level_layers(scene, place, n)
    r = Raster(W, H, view_of(line, TABLE["themes"][str(tn)]["bounds"]))
    r.rgb = [[0.13] * (r.w * r.h), [0.2] * (r.w * r.h), [0.13] * (r.w * r.h)]  # beyond the world's edge
    for s, col in layers + bays: shape(r, s, col)
    for a, b in zip(line, line[1:]): r.line(a, b, 7, (0.1, 0.1, 0.1))
    for a, b in zip(line, line[1:]): r.line(a, b, 4, ROUTE)
    r.disc(start, 8, (1, 1, 1), metres=False)
    r.disc(start, 6, START, metres=False)
    for p in stops:
        r.disc(p, 8, (1, 1, 1), metres=False)
        r.disc(p, 6, STOP, metres=False)
    r.disc(finish, 9, (0.1, 0.1, 0.1), metres=False)
    r.disc(finish, 7, FINISH, metres=False)
    return frame(r.pixels(), THEME_TINT.get(tn, (0.75, 0.75, 0.78)))


def frame(pic, tint):
    """The card: rounded corners, a border and the top strip in the theme's colour, a dark strip
    under the level's name; RGBA bytes."""
    out = []
    rad = 12
    for j in range(H):
        for i in range(W):
            c = pic[j * W + i]
            if j < TOP or i < BORDER or i >= W - BORDER or j >= H - BORDER:
                c = tint
            elif j >= H - BOTTOM:
                c = [v * 0.25 + 0.02 for v in c]
            # Corner cut-out, smoothed over a pixel.
            dx = max(rad - (i + 0.5), (i + 0.5) - (W - rad), 0)
            dy = max(rad - (j + 0.5), (j + 0.5) - (H - rad), 0)
            a = max(0.0, min(1.0, rad - math.hypot(dx, dy) + 0.5)) if dx and dy else 1.0
            out += [int(max(0, min(1, v)) * 255 + 0.5) for v in c] + [int(a * 255 + 0.5)]
    return out


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for tn in sorted(TABLE["themes"], key=int):
        scene = json.load(open(os.path.join(REPO, "content", "scenes", f"LEVEL{tn}_R.json")))
        layers, place = theme_layers(scene, int(tn))
        for lv in TABLE["levels"]:
            if lv["theme"] != int(tn): continue
            png(os.path.join(OUT, f"levelmap{lv['number']}.png"), W, H, card(lv["number"], int(tn), layers, place, scene))
            print("wrote", f"levelmap{lv['number']}")

"""A theme's world as its level scene shows it: the roads laid on the terrain (in pieces up a hill,
on a grassed bank where raised), lane arrows, roundabouts, the ground, water, buildings, trees,
lamps and street furniture, kept clear of the levels' stops and bays. make_level_scenes.py builds
the levels on it."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import looks  # noqa: E402  the generated models on buses, vehicles, people and the street
from geometry import BAY, BAY_RUN, BAY_W, FILLET_W, LANE, RING_W, ROAD_W, Terrain, add, length, mul, pitch_of, r3, right, seg_dist, sub, unit, yaw  # noqa: E402
from scene_parts import GREY, box_visual  # noqa: E402

# The building models each theme's blocks are made of (downtown, seafront, industrial).
BUILDING_KINDS = {1: ["building_office", "building_brick", "building_shop"],
                  2: ["building_house", "building_shop", "building_brick"],
                  3: ["building_warehouse", "building_brick", "building_office"]}

# The theme being built: make_level_scenes.level_scene sets it before anything stands on its streets.
TERRAIN = Terrain({})

def p3(p, y=0.0):
    """A map point on the ground of the theme being built (a hill's road lifts it), `y` above that."""
    return [r3(p[0]), r3(TERRAIN.at(p) + y) + 0.0, r3(p[1])]

CANAL_END = 695.0  # where the industrial canal ends, under the ring road's east side

def slab(s, name, parent, p, q, hp, hq, width, thick, color, top=0.0, extra=None, oid=None, layer=0):
    """A look-only box from p to q (map points at heights hp, hq), its top `top` above them."""
    run = length(sub(p, q))
    mid = mul(add(p, q), 0.5)
    o = box_visual(name, parent, [width, thick, (math.hypot(run, hq - hp) if hq != hp else run) + (extra or 0)], color,
                   (mid[0], (hp + hq) / 2 + top - thick / 2, mid[1]), oid=oid, layer=layer,
                   rot=(pitch_of(hp, hq, run), yaw(sub(q, p)), 0))
    s.add(o)
    return o

def road_box(s, oid, parent, a, b, width, color=GREY, bank=None, visual=True):
    """A straight stretch of drivable surface from a to b, lying on the ground (in pieces up a
    hill): tagged "Base" (cargo that lands on it is dropped) on the road layer. Where it stands
    above the ground, a grassed bank carries it: `bank` is its width and how far right of a->b
    its middle lies (a street's bank: BANK_W, under its middle)."""
    bank_w, bank_x = bank or (BANK_W, 0.0)
    for k, (p, q, hp, hq) in enumerate(TERRAIN.run(a, b)):
        pid = oid if k == 0 else f"{oid}_{k}"
        mid, d = mul(add(p, q), 0.5), sub(q, p)
        run = length(d)
        L3 = math.hypot(run, hq - hp) + (0.05 if hp != hq else 0)
        rot = [pitch_of(hp, hq, run), r3(yaw(d)), 0]
        s.add({"id": pid, "name": "Road", "parent": parent, "tag": "Base", "layer": 15,
               "position": [r3(mid[0]), r3((hp + hq) / 2) + 0.0, r3(mid[1])], "rotation": rot,
               "components": [{"type": "BoxCollider", "size": [width, 0.2, r3(L3)], "center": [0, -0.1, 0]}]})
        if visual: s.add(box_visual("Surface", pid, [width, 0.2, L3], color, (0, -0.1, 0), layer=15))
        if max(hp, hq) > 0.05:
            t = max(hp, hq) + 1
            s.add({"id": f"{pid}_bank", "name": "Bank", "parent": parent, "tag": "Base", "layer": 15,
                   "position": [r3(mid[0]), r3((hp + hq) / 2 - 0.05) + 0.0, r3(mid[1])], "rotation": rot,
                   "components": [{"type": "BoxCollider", "size": [r3(bank_w), r3(t), r3(L3)], "center": [r3(bank_x), r3(-t / 2), 0]},
                                  GRASS]})
            s.add(box_visual("Grass", f"{pid}_bank", [bank_w, t, L3], TERRAIN.ground, (bank_x, -t / 2, 0)))

# The grass off the road, under the wheels: less grip, drag, and a kerb between it and the road
# (the kerbs themselves are looks; the road's edge is where a wheel mounts one).
GRASS = {"type": "GroundSurface", "grip": 0.6, "rollingDrag": 0.6, "speedDrag": 0.05, "kerbHeight": 0.15}

BANK_W = ROAD_W + 10  # a raised road's bank: the road, its pavements and the stop bays on it

def arrow(s, parent, c, d, color):
    """A lane arrow painted on the road at c, pointing along d."""
    h = TERRAIN.at(c)
    tip = add(c, mul(d, 1.5))
    s.add(box_visual("Arrow", parent, [0.3, 0.02, 3.2], color, (c[0] - d[0] * 0.2, h + 0.012, c[1] - d[1] * 0.2),
                     rot=(0, r3(yaw(d)), 0)))
    for side in (-1, 1):
        a = math.radians(180 + side * 35)
        e = (d[0] * math.cos(a) - d[1] * math.sin(a), d[0] * math.sin(a) + d[1] * math.cos(a))
        q = add(tip, mul(e, 0.8))
        s.add(box_visual("Arrow", parent, [0.3, 0.02, 1.7], color, (q[0], h + 0.012, q[1]), rot=(0, r3(yaw(e)), 0)))

def streets_of(theme):
    return list(TERRAIN.segs)

def nodes_of(theme):
    seen = []
    for a, b in TERRAIN.segs:
        for p in (a, b):
            if p not in seen: seen.append(p)
    return seen

def roundabout(s, c, segs, white, kerb, pave):
    """The ring round a roundabout's island: its road in chords, the island with its kerb and
    trees, the edge lines, the outer kerb and pavement broken where the streets come in, and
    arrows the way round."""
    R = TERRAIN.rings[c]
    ro, ri = R + RING_W / 2, R - RING_W / 2
    n = 32
    rid = f"ring{int(c[0])}_{int(c[1])}"
    s.add({"id": rid, "name": "Roundabout", "parent": "roads", "position": p3(c)})
    pt = lambda r, a: (c[0] + r * math.cos(a), c[1] + r * math.sin(a))
    for k in range(n):
        a0, a1 = 2 * math.pi * k / n, 2 * math.pi * (k + 1) / n
        p, q = pt(R, a0), pt(R, a1)
        d = unit(sub(q, p))
        road_box(s, f"{rid}_road{k}", "roads", add(p, mul(d, -0.6)), add(q, mul(d, 0.6)), RING_W + 0.4)
    mouths = [math.atan2(o[1] - c[1], o[0] - c[0]) for a, b in segs if c in (a, b) for o in [b if a == c else a]]
    def in_mouth(r, ang):
        half = math.asin(min(1.0, (ROAD_W / 2 + 3.6) / r))
        return any(abs(math.remainder(ang - m, 2 * math.pi)) < half for m in mouths)
    for r, size, h, col, name, broken in ((ro - 0.4, 0.12, 0.02, white, "Edge", True), (ri + 0.4, 0.12, 0.02, white, "Edge", False),
                                          (ro + 0.15, 0.3, 0.16, kerb, "Kerb", True), (ro + 1.95, 3.3, 0.12, pave, "Pavement", True)):
        for k in range(n):
            a0, a1 = 2 * math.pi * k / n, 2 * math.pi * (k + 1) / n
            if broken and in_mouth(r, (a0 + a1) / 2): continue
            p, q = pt(r, a0), pt(r, a1)
            slab(s, name, "markings", p, q, 0, 0, size, h, col, top=h - 0.01, extra=0.1 * r / R)
    # The island: kerbed grass with trees; a look only, like every kerb.
    s.add(box_visual("Kerb", rid, [2 * ri, 0.09, 2 * ri], kerb, (0, 0.09, 0), mesh="cylinder"))
    s.add(box_visual("Grass", rid, [2 * ri - 0.8, 0.1, 2 * ri - 0.8], TERRAIN.ground, (0, 0.11, 0), mesh="cylinder"))
    for k in range(3):
        a = 2 * math.pi * k / 3 + 0.5
        s.add(looks.prop(f"{rid}_tree{k}", rid, "tree_round", (round(ri * 0.45 * math.cos(a), 3), 0.2,
                                                                  round(ri * 0.45 * math.sin(a), 3)), yaw=50 * k, name="Tree"))
    # Arrows in the lane between the streets' mouths, pointing the way round.
    for k in range(8):
        a = math.radians(45 * k + 22.5)
        if in_mouth(R * 0.8, a): continue
        arrow(s, "markings", pt(R, a), (-math.sin(a), math.cos(a)), white)

def clear_of_fillets(a, d, side_off, r0, r1):
    """The stretches of a line beside a street (r0..r1 metres along it) that keep off the road laid
    at rounded corners: a kerb or pavement stops where a corner's arc runs over it."""
    if not TERRAIN.fillets: return [(r0, r1)]
    def clear(t):
        p = add(add(a, mul(d, t)), side_off)
        return all(seg_dist(p, f, g) > FILLET_W / 2 + 0.3 for f, g in TERRAIN.fillets)
    runs, start, t = [], None, r0
    n = max(1, math.ceil(r1 - r0))
    for k in range(n + 1):
        t = r0 + (r1 - r0) * k / n
        if clear(t):
            if start is None: start = t
            last = t
        elif start is not None:
            if last - start >= 1: runs.append((start, last))
            start = None
    if start is not None and last - start >= 1: runs.append((start, last))
    return runs

def bay_spans(bays, a, b, side):
    """The stretches of the street a->b (as distances along it) that bays take on its `side`
    (+1 right of a->b), overlaps merged, clear of the junctions at either end."""
    d, L = unit(sub(b, a)), length(sub(b, a))
    spans = []
    for p, _ in bays:
        t = (p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1]
        off = (p[0] - a[0]) * right(d)[0] + (p[1] - a[1]) * right(d)[1]
        if 0 < t < L and abs(off - side * BAY) < 0.5:
            spans.append((max(t - BAY_RUN / 2, (ROAD_W + 2) / 2), min(t + BAY_RUN / 2, L - (ROAD_W + 2) / 2)))
    merged = []
    for t0, t1 in sorted(spans):
        if merged and t0 <= merged[-1][1]: merged[-1] = (merged[-1][0], max(merged[-1][1], t1))
        else: merged.append((t0, t1))
    return merged

def bay_runs(bays):
    """Each stretch of bay along the streets, (start, end, side), clear of the junctions."""
    for a, b in TERRAIN.segs:
        d = unit(sub(b, a))
        for side in (-1, 1):
            off = mul(right(d), side * BAY)
            for t0, t1 in bay_spans(bays, a, b, side):
                yield add(add(a, mul(d, t0)), off), add(add(a, mul(d, t1)), off), side

def outside(r0, r1, spans):
    """The pieces of r0..r1 that no span covers."""
    pieces, t = [], r0
    for t0, t1 in spans:
        if t0 > t: pieces.append((t, min(t0, r1)))
        t = max(t, t1)
    if t < r1: pieces.append((t, r1))
    return [(p, q) for p, q in pieces if q - p > 0.05]

CONTAINER_PAINTS = [[0.75, 0.15, 0.1, 1], [0.1, 0.35, 0.7, 1], [0.15, 0.5, 0.25, 1], [0.85, 0.55, 0.1, 1],
                    [0.55, 0.55, 0.58, 1], [0.45, 0.2, 0.5, 1]]

def quays(s, theme, clear, placed):
    """The canal's working quays, `yards` of them along its banks: a gantry crane at the water's
    edge, stacks of containers behind it, a lorry loading beside them and a floodlight mast over
    the yard (lit from dusk, as the street lamps are). Each stands only where the streets and the
    levels' zones leave room; its own random stream leaves the town's layout as it was."""
    import random
    cz, cw = theme["canal"]
    x0 = theme["bounds"][0]
    yr = random.Random(4021)
    s.add({"id": "yards", "name": "Yards", "parent": "street"})
    made = 0
    for x in range(int(x0) + 40, int(CANAL_END) - 30, 47):
        for side in (-1, 1):
            if made >= theme["yards"]: return
            edge = cz + side * (cw / 2 + 5)
            crane = (float(x), edge)
            stacks = (float(x), cz + side * (cw / 2 + 17))
            if not (clear(crane, 8) and clear(stacks, 9)): continue
            placed.extend([(crane, 8), (stacks, 9)])
            yid = f"yard{made}"
            made += 1
            s.add({"id": yid, "name": "Yard", "parent": "yards", "position": p3(crane)})
            # The boom reaches out over the water.
            s.add({"id": f"{yid}_crane", "name": "Crane", "parent": yid, "rotation": [0, 0 if side < 0 else 180, 0],
                   "components": [looks.mesh("crane"),
                                  {"type": "BoxCollider", "size": [11, 18, 1], "center": [0, 9, -4]}]})
            s.add({"name": "Cranefoot", "parent": f"{yid}_crane",
                   "components": [{"type": "BoxCollider", "size": [11, 18, 1], "center": [0, 9, 4]}]})
            # Containers three rows deep, up to three high, end on to the quay.
            sid = f"{yid}_stacks"
            s.add({"id": sid, "name": "Containers", "parent": yid, "position": [0, 0, r3(stacks[1] - crane[1])],
                   "components": [{"type": "BoxCollider", "size": [15, 7.8, 13], "center": [0, 3.9, 0]}]})
            for row in range(3):
                for col in range(5):
                    high = 1 + (yr.random() < 0.6) + (yr.random() < 0.3)
                    for lvl in range(high):
                        s.add({"name": "Container", "parent": sid,
                               "position": [r3(-6 + 3 * col), r3(2.6 * lvl), r3(-4.2 + 4.2 * row)],
                               "rotation": [0, 90, 0], "scale": [2.4, 2.6, 3.9 if row == 1 else 2.9],
                               "components": [looks.mesh("container", color=yr.choice(CONTAINER_PAINTS))]})
            lorry = [r3(10.5), 0, r3(stacks[1] - crane[1])]
            s.add({"name": "Lorry", "parent": yid, "position": lorry, "rotation": [0, 90 if side < 0 else 270, 0],
                   "components": [looks.mesh("car_lorry", "body"),
                                  {"type": "BoxCollider", "size": [2.2, 2.8, 5], "center": [0, 1.4, 0]}]})
            mast = f"{yid}_mast"
            s.add({"id": mast, "name": "Floodlight", "parent": yid, "position": [-10, 0, r3((stacks[1] - crane[1]) / 2)],
                   "rotation": [0, 180 if side < 0 else 0, 0], "components": [looks.mesh("floodlight")]})
            s.add({"name": "Glow", "parent": mast, "position": [0, 11.5, 0.6],
                   "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.95, 0.85, 1], "intensity": 2.2,
                                   "range": 26, "enabled": False}]})

def build_world(s, tn, theme, rng, keepout, bays):
    segs, nodes = streets_of(theme), nodes_of(theme)
    x0, z0, x1, z1 = theme["bounds"]
    s.add({"id": "sun", "name": "Directional Light", "rotation": theme["sunRotation"],
           "components": [{"type": "Light", "color": theme["sun"], "intensity": theme["sunIntensity"]}]})
    # Ground: static, tagged "Base". Where water lies (a canal) the ground is split around it.
    grounds = [(x0 - 20, z0 - 20, x1 + 20, z1 + 20)]
    if "canal" in theme:
        cz, cw = theme["canal"]
        # The canal ends at x = 695: past it the ground is whole (the spur road along it stands on land).
        grounds = [(x0 - 20, z0 - 20, x1 + 20, cz - cw / 2), (x0 - 20, cz + cw / 2, x1 + 20, z1 + 20),
                   (CANAL_END, cz - cw / 2, x1 + 20, cz + cw / 2)]
    s.add({"id": "world", "name": "World"})
    for k, (gx0, gz0, gx1, gz1) in enumerate(grounds):
        gid = f"ground{k}"
        s.add({"id": gid, "name": "Ground", "parent": "world", "tag": "Base", "layer": 15,
               "position": [r3((gx0 + gx1) / 2), -0.05, r3((gz0 + gz1) / 2)],
               "components": [{"type": "BoxCollider", "size": [r3(gx1 - gx0), 0.1, r3(gz1 - gz0)], "center": [0, -0.05, 0]},
                              GRASS]})
        s.add(box_visual("Grass", gid, [gx1 - gx0, 0.1, gz1 - gz0], theme["ground"], (0, -0.05, 0)))
    water = [0.12, 0.3, 0.55, 1]
    if "sea" in theme:
        sx0, sz0, sx1, sz1 = theme["sea"]
        s.add(box_visual("Sea", "world", [sx1 - sx0, 0.1, sz1 - sz0 + 60], water, ((sx0 + sx1) / 2, -1.2, (sz0 + sz1) / 2)))
        s.add(box_visual("Beach", "world", [14, 0.1, sz1 - sz0 + 40], [0.85, 0.78, 0.55, 1], (sx1 + 1, -0.03, (sz0 + sz1) / 2)))
    if "canal" in theme:
        cz, cw = theme["canal"]
        s.add(box_visual("Canal", "world", [CANAL_END - (x0 - 20), 0.1, cw], water, ((x0 - 20 + CANAL_END) / 2, -1.5, cz)))
        for x in sorted({a[0] for a, b in segs if a[0] == b[0] and min(a[1], b[1]) < cz < max(a[1], b[1])}):
            for side in (-1, 1):
                s.add(box_visual("Railing", "world", [0.25, 1.0, cw + 6], [0.75, 0.75, 0.7, 1], (x + side * (ROAD_W / 2 + 0.3), 0.5, cz)))
    # Roads: a surface per stretch and a square at every point of a street, so bends and
    # junctions have no gaps; a roundabout's ring where streets meet at one.
    s.add({"id": "roads", "name": "Roads"})
    for k, (a, b) in enumerate(segs):
        d = unit(sub(b, a))
        t0, t1 = TERRAIN.trim(a, b, ROAD_W / 2)
        road_box(s, f"road{k}", "roads", add(a, mul(d, max(t0 - 1, 0))),
                 add(a, mul(d, t1 + 1 if t1 < length(sub(b, a)) else t1)), ROAD_W)
    for k, p in enumerate(nodes):
        if p in TERRAIN.rings: continue
        incoming = [sub(b, a) for a, b in segs if b == p] + [sub(b, a) for a, b in segs if a == p]
        # A square along each street that meets here at its own angle, so a bend between two
        # streets leaves no wedge of grass in the road (a wheel would find a kerb there).
        squares = []
        for u in incoming:
            ang = math.degrees(math.atan2(u[1], u[0])) % 90
            if any(min(abs(ang - q), 90 - abs(ang - q)) < 2 for q in squares): continue
            jid = f"junction{k}" if not squares else f"junction{k}_{len(squares)}"
            squares.append(ang)
            road_box(s, jid, "roads", add(p, mul(unit(u), -ROAD_W / 2)), add(p, mul(unit(u), ROAD_W / 2)), ROAD_W + 0.5)
    for k, (p, q) in enumerate(TERRAIN.fillets):
        d = unit(sub(q, p))
        road_box(s, f"fillet{k}", "roads", add(p, mul(d, -0.8)), add(q, mul(d, 0.8)), FILLET_W)
    # Every level's bays look paved whichever level is played (a bay without its stop is a
    # lay-by); the played level's own bays carry its bus (level_group).
    for p, q, side in bay_runs(bays):
        for hp_p, hq_q, hp, hq in TERRAIN.run(p, q):
            slab(s, "Surface", "roads", hp_p, hq_q, hp, hq, BAY_W, 0.2, GREY, layer=15)
    # Markings, kerbs and pavements: looks only (under the wheels a kerb is where the road ends and
    # the grass, beyond a kerb, begins).
    s.add({"id": "markings", "name": "Markings"})
    white, kerb, pave = [0.92, 0.92, 0.88, 1], [0.7, 0.7, 0.68, 1], [0.62, 0.6, 0.56, 1]
    for k, (a, b) in enumerate(segs):
        d = unit(sub(b, a))
        L = length(sub(b, a))
        inset = ROAD_W / 2 + 2
        c0, c1 = TERRAIN.trim(a, b, 0)
        t = c0 + inset
        while t + 4 < c1 - inset:
            c = add(a, mul(d, t + 2))
            p, q = add(c, mul(d, -2)), add(c, mul(d, 2))
            slab(s, "Dash", "markings", p, q, TERRAIN.at(p), TERRAIN.at(q), 0.15, 0.02, white, top=0.02)
            t += 10
        for side in (-1, 1):
            spans = bay_spans(bays, a, b, side)
            for off, size, h, col in ((ROAD_W / 2 - 0.4, 0.12, 0.02, white), (ROAD_W / 2 + 0.15, 0.3, 0.16, kerb),
                                      (ROAD_W / 2 + 1.95, 3.3, 0.12, pave)):
                margin = inset if col is white else (ROAD_W + 1) / 2
                r0, r1 = TERRAIN.trim(a, b, off)
                r0 = r0 if r0 > 0 else margin
                r1 = r1 if r1 < L else L - margin
                if r1 - r0 < 1: r0, r1 = (r0 + r1) / 2 - 0.5, (r0 + r1) / 2 + 0.5
                # A bay takes the kerb and the pavement back: they run on behind it.
                for p0, p1 in ([(r0, r1)] if col is white else outside(r0, r1, spans)):
                    side_off = mul(right(d), side * off)
                    for u0, u1 in clear_of_fillets(a, d, side_off, p0, p1):
                        for p, q, hp, hq in TERRAIN.run(add(add(a, mul(d, u0)), side_off), add(add(a, mul(d, u1)), side_off)):
                            slab(s, "Edge" if col is white else "Kerb" if col is kerb else "Pavement", "markings",
                                 p, q, hp, hq, size, h, col, top=h - 0.01)
                if col is white: continue
                for t0, t1 in spans:
                    side_off = mul(right(d), side * (off + BAY_W))
                    for p, q, hp, hq in TERRAIN.run(add(add(a, mul(d, t0)), side_off), add(add(a, mul(d, t1)), side_off)):
                        slab(s, "Kerb" if col is kerb else "Pavement", "markings", p, q, hp, hq, size, h, col, top=h - 0.01)
            # Each bay's kerb turns in at its ends to meet the street's.
            for t0, t1 in spans:
                for t in (t0, t1):
                    p = add(add(a, mul(d, t)), mul(right(d), side * (ROAD_W / 2)))
                    q = add(p, mul(right(d), side * (BAY_W + 0.3)))
                    slab(s, "Kerb", "markings", p, q, TERRAIN.at(p), TERRAIN.at(q), 0.3, 0.16, kerb, top=0.15)
    # One-way streets: an arrow in each lane every 60 m, the way traffic may drive.
    for a, b in TERRAIN.oneway:
        d = unit(sub(b, a))
        c0, c1 = TERRAIN.trim(a, b, 0)
        t = c0 + 30
        while t < c1 - 20:
            for off in (-LANE, LANE):
                arrow(s, "markings", add(add(a, mul(d, t)), mul(right(d), off)), d, white)
            t += 60
    for c in TERRAIN.rings:
        roundabout(s, c, segs, white, kerb, pave)
    # Buildings line the streets beyond the pavement; none stands on a road, a stop or a route.
    bs = theme["buildings"]
    s.add({"id": "buildings", "name": "Buildings"})
    placed = []
    def clear(p, r):
        if not (x0 + r < p[0] < x1 - r and z0 + r < p[1] < z1 - r): return False
        if any(seg_dist(p, a, b) < ROAD_W / 2 + 4 + r for a, b in segs): return False
        if any(length(sub(p, c)) < TERRAIN.outer(c) + 6 + r for c in TERRAIN.rings): return False
        if any(seg_dist(p, a, b) < FILLET_W / 2 + 4 + r for a, b in TERRAIN.fillets): return False
        if any(length(sub(p, q)) < r + rq for q, rq in placed): return False
        if any(length(sub(p, q)) < r + rk for q, rk in keepout): return False
        return True
    nb = 0
    for a, b in segs:
        d = unit(sub(b, a))
        L = length(sub(b, a))
        for side in (-1, 1):
            t = 8.0
            while t < L - 8:
                w = rng.uniform(*bs["width"])
                dep = rng.uniform(*bs["depth"])
                h = rng.uniform(*bs["height"])
                c = add(add(a, mul(d, t + w / 2)), mul(right(d), side * (ROAD_W / 2 + bs["setback"] + dep / 2)))
                r = math.hypot(w, dep) / 2
                if clear(c, r * 0.8):
                    placed.append((c, r * 0.8))
                    # Beside a hill's road the block rises from the ground to the road's height.
                    lift = TERRAIN.at(c)
                    h += lift
                    shade = rng.uniform(0.55, 0.85)
                    tint = [r3(shade * rng.uniform(0.85, 1.05)), r3(shade * 0.95), r3(shade * rng.uniform(0.8, 1.0)), 1]
                    bid = f"bld{nb}"
                    nb += 1
                    s.add({"id": bid, "name": "Building", "parent": "buildings", "position": p3(c, -lift),
                           "rotation": [0, r3(yaw(d)), 0],
                           "components": [{"type": "BoxCollider", "size": [r3(w), r3(h), r3(dep)], "center": [0, r3(h / 2), 0]}]})
                    # A unit building model of the theme's kinds, stretched to the block; its colour a
                    # shade of the model's own.
                    # (Picked by the block's number, not the shared random stream: the layout's draws stay as they are.)
                    kind = BUILDING_KINDS[tn][(nb * 7 + 3) % len(BUILDING_KINDS[tn])]
                    s.add({"name": "Block", "parent": bid, "scale": [r3(w), r3(h), r3(dep)],
                           "components": [looks.mesh(kind, "body", color=[r3(min(1.0, 0.35 + shade)), r3(min(1.0, 0.35 + shade)),
                                                                          r3(min(1.0, 0.35 + shade)), 1])]})
                    # Its windows lit after dark (Levelweather switches them on from dusk).
                    s.add({"name": "Litwindows", "parent": bid, "active": False, "scale": [r3(w), r3(h), r3(dep)],
                           "components": [looks.mesh(kind, "windows_lit", castShadows=False)]})
                t += w + rng.uniform(2, 6)
    if theme.get("yards", 0):
        quays(s, theme, clear, placed)
    # Trees, lamps and signs along the pavements.
    s.add({"id": "street", "name": "Streetfurniture"})
    spots = []
    for a, b in segs:
        d = unit(sub(b, a))
        L = length(sub(b, a))
        t = 14.0
        while t < L - 14:
            for side in (-1, 1):
                spots.append((add(add(a, mul(d, t)), mul(right(d), side * (ROAD_W / 2 + 3.0))), yaw(d), side))
            t += 24
    rng.shuffle(spots)
    spots = [sp for sp in spots if all(length(sub(sp[0], q)) > rk + 2 for q, rk in keepout)
             and all(length(sub(sp[0], c)) > TERRAIN.outer(c) + 4 for c in TERRAIN.rings)
             and all(seg_dist(sp[0], a, b) > FILLET_W / 2 + 1.5 for a, b in TERRAIN.fillets)]
    for k, (p, y, side) in enumerate(spots[: theme["trees"]]):
        tid = f"tree{k}"
        s.add(looks.prop(tid, "street", "tree_round" if k % 3 else "tree_conifer", tuple(p3(p)), yaw=37 * k, name="Tree"))
    for k, (p, y, side) in enumerate(spots[theme["trees"]: theme["trees"] + theme["lamps"]]):
        lid = f"lamp{k}"
        # The lamp's arm reaches over the road; its light is put on from dusk (Levelweather).
        s.add(looks.prop(lid, "street", "lamp_post", tuple(p3(p)), yaw=y + (90 if side > 0 else 270), name="Lamp"))
        s.add({"name": "Glow", "parent": lid, "position": [0, 5.7, 1.1],
               "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.8, 0.5, 1], "intensity": 1.8,
                               "range": 16, "enabled": False}]})
    # Bins and bollards at the next spots (the same shuffle: the trees and lamps stay where they were).
    first = theme["trees"] + theme["lamps"]
    for k, (p, y, side) in enumerate(spots[first: first + theme.get("bins", 0)]):
        s.add(looks.prop(f"bin{k}", "street", "litter_bin" if k % 3 else "bollard", tuple(p3(p)), yaw=y,
                         name="Bin" if k % 3 else "Bollard"))
    for k, p in enumerate(nodes):
        if p in TERRAIN.rings: continue
        incoming = [sub(b, a) for a, b in segs if b == p] + [sub(b, a) for a, b in segs if a == p]
        d = unit(incoming[0])
        q = add(add(p, mul(d, -(ROAD_W / 2 + 3))), mul(right(d), ROAD_W / 2 + 3))
        sid = f"sign{k}"
        s.add(looks.prop(sid, "street", "sign_stop" if k % 2 else "sign_bus", tuple(p3(q)), yaw=yaw(d) + 180,
                         name="Streetsign"))
    # The world's edge: a striped fence a bus can see, and the bounds past which it is put back.
    s.add({"id": "edge", "name": "Worldedge", "components": [{"type": "Worldedge", "Worldmin": [x0 - 4, -3, z0 - 4],
                                                                         "Worldmax": [x1 + 4, 0, z1 + 4]}]})
    for (ax, az), (bx, bz) in (((x0, z0), (x1, z0)), ((x1, z0), (x1, z1)), ((x1, z1), (x0, z1)), ((x0, z1), (x0, z0))):
        L = math.hypot(bx - ax, bz - az)
        d = ((bx - ax) / L, (bz - az) / L)
        n = int(L // 8)
        for i in range(n + 1):
            p = (ax + d[0] * L * i / n, az + d[1] * L * i / n)
            s.add(box_visual("Fencepost", "edge", [0.4, 1.4, 0.4], [0.9, 0.15, 0.1, 1] if i % 2 else [0.95, 0.95, 0.95, 1],
                             (p[0], 0.7, p[1])))
        s.add(box_visual("Fencerail", "edge", [0.15, 0.2, L], [0.9, 0.9, 0.9, 1], ((ax + bx) / 2, 1.1, (az + bz) / 2),
                         rot=(0, yaw(d), 0)))
    s.add({"id": "mapbase", "name": "Mapbase", "active": False, "layer": 20})
    # The minimap looks straight down on the level, so its backdrop lies under the ground: it shows
    # only where there is no ground, and never hides the roads and the icons.
    s.add(box_visual("Mapplane", "mapbase", [x1 - x0 + 400, 0.1, z1 - z0 + 400], [0.15, 0.2, 0.15, 1],
                     ((x0 + x1) / 2, -2, (z0 + z1) / 2), layer=20))

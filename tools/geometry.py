"""The street geometry the level generators share: the road's cross-section, plane vector maths
on map points (x, z), lanes, corners and arcs beside a route, and a theme's terrain (its streets,
their heights, one-way streets, roundabouts and rounded corners). Plain data and functions: no
scene objects are made here."""
import math

ROAD_W = 12.0      # two lanes
LANE = 3.0         # the right-hand lane's centre, from the road's centre line
# A stop's bay: beside the lane, so traffic passes a bus that serves a stop; paved from the road's
# edge to a kerb of its own, the street's pavement running on behind it.
BAY_W = 3.6        # its depth beyond the road's edge: a bus and a margin
BAY = ROAD_W / 2 + BAY_W / 2  # its centre line, from the road's centre line
STOP = 7.0         # the stop's own point (its zone's origin, where the route's bus stands): in the bay
BAY_RUN = 40.0     # its paved length, with the way in and out
BAY_PAINT = 15.0   # its painted length: a bus is served with its front door in it
BAY_KERB = ROAD_W / 2 + BAY_W + 0.15  # the bay's kerb, from the road's centre line
LIGHT_BACK = 16.0  # a red light's stop line stands this far before the junction's centre

def sub(a, b): return (a[0] - b[0], a[1] - b[1])
def add(a, b): return (a[0] + b[0], a[1] + b[1])
def mul(a, k): return (a[0] * k, a[1] * k)
def length(a): return math.hypot(a[0], a[1])
def unit(a):
    n = length(a)
    return (a[0] / n, a[1] / n)
def right(d): return (d[1], -d[0])  # world right of a heading, +Y up
def yaw(d): return math.degrees(math.atan2(d[0], d[1])) % 360
def r3(v): return round(v, 3)

def lane_point(a, b, at, off):
    d = unit(sub(b, a))
    return add(add(a, mul(d, at)), mul(right(d), off))

def corner(a, b, c, off):
    """Where the lane `off` right of a->b meets the lane `off` right of b->c."""
    d1, d2 = unit(sub(b, a)), unit(sub(c, b))
    p1, p2 = add(b, mul(right(d1), off)), add(b, mul(right(d2), off))
    cross = d1[0] * d2[1] - d1[1] * d2[0]
    if abs(cross) < 1e-3: return p1
    t = ((p2[0] - p1[0]) * d2[1] - (p2[1] - p1[1]) * d2[0]) / cross
    return add(p1, mul(d1, t))

def bend(a, b, c, off, radius):
    """The lane `off` right of a->b->c round a corner rounded to `radius` (the lane's own radius):
    points on the arc tangent to both lanes, at most 15 degrees apart. A corner too slight to
    round is its lanes' meeting point."""
    d1, d2 = unit(sub(b, a)), unit(sub(c, b))
    cross = d1[0] * d2[1] - d1[1] * d2[0]
    turn = math.atan2(cross, d1[0] * d2[0] + d1[1] * d2[1])
    x = corner(a, b, c, off)
    if abs(turn) < math.radians(20): return [x]
    t = radius * math.tan(abs(turn) / 2)
    t1 = add(x, mul(d1, -t))
    n = right(d1) if turn < 0 else mul(right(d1), -1)  # toward the inside of the turn
    centre = add(t1, mul(n, radius))
    a0 = math.atan2(t1[1] - centre[1], t1[0] - centre[0])
    steps = math.ceil(abs(turn) / math.radians(15))
    return [(centre[0] + radius * math.cos(a0 + turn * k / steps), centre[1] + radius * math.sin(a0 + turn * k / steps))
            for k in range(steps + 1)]

def seg_dist(p, a, b):
    ab = sub(b, a)
    t = max(0.0, min(1.0, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / (ab[0] ** 2 + ab[1] ** 2)))
    return length(sub(p, add(a, mul(ab, t))))
RING_W = 10.0     # a roundabout's one circulating lane, kerb to kerb
FILLET_W = 9.0    # road laid along a rounded corner's arc, the arc's lane in its middle
PIECE = 8.0       # a sloped run is laid in boxes this long, so it follows the hill's curve within cm
FLAT_END = ROAD_W / 2 + 1  # a sloped street is level this far from each end: junctions stay flat

def pitch_of(h0, h1, run):
    """The box pitch (degrees about its x axis) that climbs h1 - h0 over `run` metres of map."""
    v = r3(-math.degrees(math.atan2(h1 - h0, run))) + 0.0
    return v if v else 0

class Terrain:
    """The theme's streets as the level objects stand on them. A street's points are [x, z] or
    [x, z, height]: a street between points of different heights climbs between them (level at
    each end, a smooth climb between), and the ground beside it follows the nearest street.
    A street may be {"points": [...], "oneWay": true}: traffic drives it only in the listed order.
    A roundabout ({"at": [x, z], "radius": r}, r the circulating lane's radius) stands on a point
    the streets meet at; its traffic goes round anticlockwise seen from above (keeping right)."""
    def __init__(self, theme):
        self.heights, self.segs, self.oneway = {}, [], []
        for line in theme.get("streets", []):
            pts = line["points"] if isinstance(line, dict) else line
            for p in pts:
                if len(p) > 2: self.heights[(p[0], p[1])] = float(p[2])
            seg = [(tuple(a[:2]), tuple(b[:2])) for a, b in zip(pts, pts[1:])]
            self.segs += seg
            if isinstance(line, dict) and line.get("oneWay"): self.oneway += seg
        self.rings = {tuple(r["at"]): float(r["radius"]) for r in theme.get("roundabouts", [])}
        # Rounded corners: where streets meet at an angle a long bus cannot turn through, each
        # way through the corner runs on an arc of the given radius, on road laid beside it.
        self.radii = {tuple(r["at"]): float(r["radius"]) for r in theme.get("corners", [])}
        self.fillets = []
        for c, R in self.radii.items():
            assert c not in self.rings, f"corner at {c}: a roundabout has its own radius"
            # The streets' far points from the corner: a street running through it counts both ways.
            ends = [b if a == c else a for a, b in self.segs if c in (a, b)]
            ends += [e for a, b in self.segs if c not in (a, b) and seg_dist(c, a, b) < 1e-6 for e in (a, b)]
            assert len(ends) >= 2, f"corner at {c}: fewer than two streets meet there"
            for p in ends:
                for q in ends:
                    if p == q: continue
                    arc = bend(p, c, q, LANE, R)
                    self.fillets += list(zip(arc, arc[1:]))
        for c in self.rings:
            assert self.node_h(c) == 0, f"roundabout at {c}: a roundabout is level"
            assert any(c in sg for sg in self.segs), f"roundabout at {c}: no street ends there"
            for a, b in self.segs:
                assert c in (a, b) or seg_dist(c, a, b) > self.outer(c), f"street {a}-{b} runs through the roundabout at {c}"
        self.ground = theme.get("ground", [0.33, 0.55, 0.3, 1])
        self.sloped = any(self.node_h(a) != self.node_h(b) or self.node_h(a) for a, b in self.segs)

    def node_h(self, p): return self.heights.get(tuple(p), 0.0)
    def turn(self, a, b, c, off):
        """The lane's way through the point b between a->b and b->c: its corner, or its arc where b is rounded."""
        return bend(a, b, c, off, self.radii[b]) if b in self.radii else [corner(a, b, c, off)]
    def outer(self, c): return self.rings[c] + RING_W / 2

    def seg_h(self, a, b, t):
        """Height of the street a->b at t metres along it."""
        h0, h1 = self.node_h(a), self.node_h(b)
        if h0 == h1: return h0
        L = length(sub(b, a))
        u = max(0.0, min(1.0, (t - FLAT_END) / (L - 2 * FLAT_END)))
        return h0 + (h1 - h0) * u * u * (3 - 2 * u)

    def at(self, p):
        """Ground height at a map point: the nearest street's, at the point's foot on it."""
        if not self.sloped: return 0.0
        best, h = None, 0.0
        for a, b in self.segs:
            dist = seg_dist(p, a, b)
            if best is None or dist < best - 1e-9:
                ab = sub(b, a)
                t = max(0.0, min(1.0, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / (ab[0] ** 2 + ab[1] ** 2)))
                best, h = dist, self.seg_h(a, b, t * length(ab))
        return h

    def run(self, a, b):
        """A straight run a->b laid on the ground: [(p, q, hp, hq)], one piece where it is level."""
        L = length(sub(b, a))
        n = max(1, math.ceil(L / PIECE))
        pts = [add(a, mul(sub(b, a), k / n)) for k in range(n + 1)]
        hs = [self.at(p) for p in pts]
        if max(hs) - min(hs) < 1e-6: return [(a, b, hs[0], hs[0])]
        return [(pts[k], pts[k + 1], hs[k], hs[k + 1]) for k in range(n)]

    def check_way(self, pts, what, closed=False):
        """Every leg of a route or loop that runs along a one-way street goes the street's way."""
        legs = list(zip(pts, pts[1:])) + ([(pts[-1], pts[0])] if closed else [])
        for p, q in legs:
            for a, b in self.oneway:
                if seg_dist(p, a, b) < 1 and seg_dist(q, a, b) < 1 and length(sub(q, p)) > 1:
                    d = sub(q, p)
                    assert d[0] * (b[0] - a[0]) + d[1] * (b[1] - a[1]) > 0, f"{what}: {p}->{q} against the one-way street {a}->{b}"
            for c, r in self.rings.items():
                assert c in (p, q) or seg_dist(c, p, q) > r, f"{what}: {p}->{q} crosses the roundabout at {c} without naming it"

    def ring_path(self, c, d_in, d_out):
        """A lane's way round the roundabout at c, coming in heading d_in and leaving heading d_out:
        a point on the way in, the circle anticlockwise from the entry to the exit, one on the way out."""
        R = self.rings[c]
        s = math.sqrt(R * R - LANE * LANE)
        e = add(add(c, mul(d_in, -s)), mul(right(d_in), LANE))
        x = add(add(c, mul(d_out, s)), mul(right(d_out), LANE))
        te, tx = math.atan2(e[1] - c[1], e[0] - c[0]), math.atan2(x[1] - c[1], x[0] - c[0])
        while tx <= te + 0.2: tx += 2 * math.pi
        n = math.ceil((tx - te) / math.radians(15))
        out = [add(add(c, mul(d_in, -(self.outer(c) + 8))), mul(right(d_in), LANE))]
        out += [(c[0] + R * math.cos(te + (tx - te) * k / n), c[1] + R * math.sin(te + (tx - te) * k / n)) for k in range(n + 1)]
        out.append(add(add(c, mul(d_out, self.outer(c) + 8)), mul(right(d_out), LANE)))
        return out

    def trim(self, a, b, off):
        """Where a run `off` beside the street a->b starts and ends: clear of a roundabout's ring."""
        L = length(sub(b, a))
        def at_ring(p):
            if p not in self.rings: return 0.0
            ro = self.outer(p)
            return math.sqrt(max(ro * ro - off * off, 0.0))
        return at_ring(a), L - at_ring(b)

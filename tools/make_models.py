#!/usr/bin/env python3
"""Builds the game's 3D models under content/models/ as binary glTF 2.0 (.glb) files.

Every model is put together from a few solid shapes (boxes, tapered boxes, cylinders) in flat-shaded
materials, so nothing binary comes from outside and a re-run writes the same bytes. The build does not
run this; the models are committed. Re-run after changing a recipe: python3 tools/make_models.py [OUT]

Shapes are written in the game's axes (+X right, +Y up, +Z forward, metres, origin at road level) and
stored the glTF way (right-handed: X mirrored, triangles wound the other way round); the loader
mirrors them back. Parts the game moves or lights on their own are top-level nodes with fixed names:
  wheel_FL wheel_FR wheel_RL wheel_RR   the wheels, each centred on its axle
  door_front door_rear                  doors, hinged at their front edge
  steering_wheel                        the driver's wheel, centred on its hub (the first-person
                                        cab turns a model of its own, steering_wheel.glb)
  lamp_brake lamp_head lamp_indicator_L lamp_indicator_R lamp_siren   lamps (emissive materials)
  cab_console cab_dial cab_needle cab_readout cab_mirror_L cab_mirror_R cab_mirror_C
                                        a bus's first-person cab: the dashboard, its dial (the
                                        needle turns about the dial's z), the read-out's bezel
                                        and the mirrors' housings (see cab_layout)
Everything else sits under the node "body" (the outside), and a bus's seats, floor and dashboard
under "interior"."""
import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "content", "models")


# ------------------------------------------------------------------ materials
class Mat:
    def __init__(self, name, color, emissive=(0, 0, 0), metal=0.0, rough=0.8):
        self.name, self.color, self.emissive, self.metal, self.rough = name, color, emissive, metal, rough


# See-through, so the seats and the driver show through a bus's windows.
GLASS = Mat("glass", (0.24, 0.34, 0.44, 0.62), metal=0.3, rough=0.15)
TYRE = Mat("tyre", (0.05, 0.05, 0.05, 1))
HUB = Mat("hub", (0.62, 0.63, 0.65, 1), metal=0.8, rough=0.3)
DARK = Mat("trim", (0.10, 0.10, 0.11, 1))
CHROME = Mat("chrome", (0.75, 0.76, 0.78, 1), metal=1.0, rough=0.2)
HEAD = Mat("headlamp", (1.0, 0.98, 0.9, 1), emissive=(0.9, 0.88, 0.8))
BRAKE = Mat("brakelamp", (0.55, 0.04, 0.04, 1))
AMBER = Mat("indicator", (0.9, 0.5, 0.05, 1))
SEAT = Mat("seat", (0.18, 0.22, 0.45, 1))
FLOOR = Mat("floor", (0.25, 0.25, 0.27, 1))
DASH = Mat("dashboard", (0.14, 0.14, 0.15, 1))
SKIN = [Mat("skin1", (0.93, 0.76, 0.62, 1)), Mat("skin2", (0.62, 0.43, 0.30, 1)),
        Mat("skin3", (0.40, 0.27, 0.18, 1))]


def mat(name, color, **kw):
    return Mat(name, tuple(color) + ((1,) if len(color) == 3 else ()), **kw)


# ------------------------------------------------------------------ geometry
class Part:
    """A node's triangles, kept per material: (material, positions, normals, indices)."""

    def __init__(self):
        self.groups = {}

    def _group(self, m):
        if m.name not in self.groups:
            self.groups[m.name] = (m, [], [], [])
        return self.groups[m.name]

    def add_turned(self, other, at, c, s):
        """Adds `other`'s triangles turned about Y (cosine c, sine s) and moved to `at` (x, z)."""
        x, z = at
        for m, pos, nrm, idx in other.groups.values():
            g = self._group(m)
            base = len(g[1])
            g[1].extend([(x + vx * c + vz * s, vy, z - vx * s + vz * c) for vx, vy, vz in pos])
            g[2].extend([(nx * c + nz * s, ny, -nx * s + nz * c) for nx, ny, nz in nrm])
            g[3].extend([base + i for i in idx])

    def quad(self, m, a, b, c, d):
        # a b c d counter-clockwise seen from outside; flat normal
        n = norm(cross(sub(b, a), sub(d, a)))
        _, p, nn, idx = self._group(m)
        base = len(p)
        p.extend([a, b, c, d])
        nn.extend([n] * 4)
        idx.extend([base, base + 1, base + 2, base, base + 2, base + 3])

    def tri(self, m, a, b, c):
        n = norm(cross(sub(b, a), sub(c, a)))
        _, p, nn, idx = self._group(m)
        base = len(p)
        p.extend([a, b, c])
        nn.extend([n] * 3)
        idx.extend([base, base + 1, base + 2])

    def loft(self, m, rings):
        """A solid through rings of points (each counter-clockwise in x-y, one z a ring, z rising),
        closed by a fan at each end: a body with bevels where the end rings are drawn in."""
        for r0, r1 in zip(rings, rings[1:]):
            for k in range(len(r0)):
                j = (k + 1) % len(r0)
                self.quad(m, r0[k], r0[j], r1[j], r1[k])
        for ring, front in ((rings[0], False), (rings[-1], True)):
            c = tuple(sum(q[i] for q in ring) / len(ring) for i in range(3))
            for k in range(len(ring)):
                j = (k + 1) % len(ring)
                if front:
                    self.tri(m, c, ring[k], ring[j])
                else:
                    self.tri(m, c, ring[j], ring[k])

    def facing(self, m, pts, outward):
        """A flat quad through four points in order round it, turned to face `outward`."""
        a, b, c, d = pts
        n = cross(sub(b, a), sub(d, a))
        if sum(n[i] * outward[i] for i in range(3)) < 0:
            a, b, c, d = a, d, c, b
        self.quad(m, a, b, c, d)

    def box(self, m, centre, size, top=None, shift=(0, 0)):
        """A box; `top` (w, l) narrows the top face (a tapered roof or bonnet), `shift` moves it (x, z)."""
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        tx, tz = (top[0] / 2, top[1] / 2) if top else (hx, hz)
        sx, sz = shift
        b = [(cx - hx, cy - hy, cz - hz), (cx + hx, cy - hy, cz - hz), (cx + hx, cy - hy, cz + hz),
             (cx - hx, cy - hy, cz + hz)]
        t = [(cx - tx + sx, cy + hy, cz - tz + sz), (cx + tx + sx, cy + hy, cz - tz + sz),
             (cx + tx + sx, cy + hy, cz + tz + sz), (cx - tx + sx, cy + hy, cz + tz + sz)]
        # Winding: counter-clockwise seen from outside in a left-handed frame is clockwise in
        # right-handed maths, so faces are listed the way cross(b-a, d-a) points outward here.
        self.quad(m, t[0], t[3], t[2], t[1])  # top
        self.quad(m, b[0], b[1], b[2], b[3])  # bottom
        self.quad(m, b[3], b[2], t[2], t[3])  # front (+z)
        self.quad(m, b[1], b[0], t[0], t[1])  # back (-z)
        self.quad(m, b[2], b[1], t[1], t[2])  # right (+x)
        self.quad(m, b[0], b[3], t[3], t[0])  # left (-x)

    def cylinder(self, m, centre, radius, length, axis="x", seg=16, cap=None):
        cx, cy, cz = centre

        def at(a, s):
            u, v = radius * math.cos(a), radius * math.sin(a)
            if axis == "x":
                return (cx + s, cy + u, cz + v)
            if axis == "y":
                return (cx + v, cy + s, cz + u)  # (z, x) order keeps the faces outward
            return (cx + u, cy + v, cz + s)

        h = length / 2
        for i in range(seg):
            a0, a1 = 2 * math.pi * i / seg, 2 * math.pi * (i + 1) / seg
            self.quad(m, at(a0, -h), at(a1, -h), at(a1, h), at(a0, h))
            for s in (-h, h):
                c = {"x": (cx + s, cy, cz), "y": (cx, cy + s, cz), "z": (cx, cy, cz + s)}[axis]
                if s > 0:
                    self.tri(cap or m, c, at(a0, s), at(a1, s))
                else:
                    self.tri(cap or m, c, at(a1, s), at(a0, s))


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(v):
    l = math.sqrt(v[0] ** 2 + v[1] ** 2 + v[2] ** 2) or 1.0
    return (v[0] / l, v[1] / l, v[2] / l)


# ------------------------------------------------------------------ glTF writer
def write_glb(path, nodes):
    """nodes: list of (name, translation, Part) top-level nodes."""
    blob = bytearray()
    gl = {"asset": {"version": "2.0", "generator": "kerbside make_models.py"}, "scene": 0,
          "scenes": [{"nodes": list(range(len(nodes)))}], "nodes": [], "meshes": [], "materials": [],
          "accessors": [], "bufferViews": [], "buffers": []}
    mats = {}

    def view(data, target):
        while len(blob) % 4:
            blob.append(0)
        gl["bufferViews"].append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(gl["bufferViews"]) - 1

    def material(m):
        if m.name not in mats:
            e = {"name": m.name, "pbrMetallicRoughness": {
                "baseColorFactor": [round(c, 4) for c in m.color], "metallicFactor": m.metal,
                "roughnessFactor": m.rough}}
            if any(m.emissive):
                e["emissiveFactor"] = [round(c, 4) for c in m.emissive]
            if m.color[3] < 1:
                e["alphaMode"] = "BLEND"
            mats[m.name] = len(gl["materials"])
            gl["materials"].append(e)
        return mats[m.name]

    for name, tr, part in nodes:
        prims = []
        for key in sorted(part.groups):
            m, pos, nrm, idx = part.groups[key]
            # glTF is right-handed: mirror X and reverse each triangle.
            gp = [(-p[0] + 0.0, p[1], p[2]) for p in pos]
            gn = [(-n[0] + 0.0, n[1], n[2]) for n in nrm]
            gi = []
            for k in range(0, len(idx), 3):
                gi.extend([idx[k], idx[k + 2], idx[k + 1]])
            pbytes = b"".join(struct.pack("<3f", *p) for p in gp)
            nbytes = b"".join(struct.pack("<3f", *n) for n in gn)
            ibytes = b"".join(struct.pack("<I", i) for i in gi)
            lo = [min(p[k] for p in gp) for k in range(3)]
            hi = [max(p[k] for p in gp) for k in range(3)]
            f32 = lambda x: struct.unpack("<f", struct.pack("<f", x))[0]
            gl["accessors"].append({"bufferView": view(pbytes, 34962), "componentType": 5126, "count": len(gp),
                                    "type": "VEC3", "min": [f32(x) for x in lo], "max": [f32(x) for x in hi]})
            pa = len(gl["accessors"]) - 1
            gl["accessors"].append({"bufferView": view(nbytes, 34962), "componentType": 5126, "count": len(gn),
                                    "type": "VEC3"})
            na = len(gl["accessors"]) - 1
            gl["accessors"].append({"bufferView": view(ibytes, 34963), "componentType": 5125, "count": len(gi),
                                    "type": "SCALAR"})
            ia = len(gl["accessors"]) - 1
            prims.append({"attributes": {"POSITION": pa, "NORMAL": na}, "indices": ia, "material": material(m)})
        node = {"name": name}
        if any(tr):
            node["translation"] = [-tr[0] + 0.0, tr[1], tr[2]]
        if prims:
            gl["meshes"].append({"name": name, "primitives": prims})
            node["mesh"] = len(gl["meshes"]) - 1
        gl["nodes"].append(node)
    while len(blob) % 4:
        blob.append(0)
    gl["buffers"].append({"byteLength": len(blob)})
    js = json.dumps(gl, separators=(",", ":"), sort_keys=True).encode()
    while len(js) % 4:
        js += b" "
    out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(js) + 8 + len(blob))
    out += struct.pack("<II", len(js), 0x4E4F534A) + js
    out += struct.pack("<II", len(blob), 0x004E4942) + bytes(blob)
    with open(path, "wb") as f:
        f.write(out)


# ------------------------------------------------------------------ vehicles
def wheel(radius, width):
    p = Part()
    p.cylinder(TYRE, (0, 0, 0), radius, width, "x", seg=18)
    p.cylinder(HUB, (0, 0, 0), radius * 0.55, width + 0.02, "x", seg=12)
    return p


def lamps(nodes, front_z, rear_z, width, y_head, y_brake):
    head, brake = Part(), Part()
    for s in (-1, 1):
        head.box(HEAD, (s * (width / 2 - 0.3), y_head, front_z + 0.02), (0.36, 0.2, 0.06))
        brake.box(BRAKE, (s * (width / 2 - 0.25), y_brake, rear_z - 0.02), (0.3, 0.25, 0.06))
    ind_l, ind_r = Part(), Part()
    ind_l.box(AMBER, (-(width / 2 - 0.05), y_head, front_z + 0.02), (0.12, 0.12, 0.06))
    ind_l.box(AMBER, (-(width / 2 - 0.05), y_brake + 0.3, rear_z - 0.02), (0.12, 0.12, 0.06))
    ind_r.box(AMBER, ((width / 2 - 0.05), y_head, front_z + 0.02), (0.12, 0.12, 0.06))
    ind_r.box(AMBER, ((width / 2 - 0.05), y_brake + 0.3, rear_z - 0.02), (0.12, 0.12, 0.06))
    nodes += [("lamp_head", (0, 0, 0), head), ("lamp_brake", (0, 0, 0), brake),
              ("lamp_indicator_L", (0, 0, 0), ind_l), ("lamp_indicator_R", (0, 0, 0), ind_r)]


# One row a bus: the garage's buses, in garage order (TRUCK_1 ... TRUCK_13).
BUSES = [
    # name             length width height floor  body colour          stripe colour        kind
    ("city",            10.5, 2.5, 3.25, 0.75, (0.95, 0.75, 0.10), (0.95, 0.95, 0.95), "city"),
    ("midi",             8.6, 2.4, 3.05, 0.70, (0.20, 0.55, 0.85), (0.95, 0.95, 0.95), "midi"),
    ("school",          10.0, 2.45, 3.10, 0.85, (0.98, 0.72, 0.05), (0.08, 0.08, 0.08), "school"),
    ("double_decker",   10.5, 2.5, 4.35, 0.70, (0.80, 0.10, 0.10), (0.95, 0.85, 0.30), "double"),
    ("coach",           11.5, 2.55, 3.55, 1.00, (0.92, 0.93, 0.95), (0.10, 0.35, 0.70), "coach"),
    ("electric",        10.5, 2.5, 3.25, 0.70, (0.30, 0.75, 0.40), (0.95, 0.95, 0.95), "electric"),
    ("articulated",     14.0, 2.5, 3.25, 0.75, (0.95, 0.45, 0.10), (0.95, 0.95, 0.95), "articulated"),
    ("minibus",          7.0, 2.2, 2.80, 0.65, (0.85, 0.85, 0.88), (0.75, 0.10, 0.15), "mini"),
    ("trolleybus",      10.5, 2.5, 3.25, 0.75, (0.15, 0.40, 0.75), (0.95, 0.95, 0.95), "trolley"),
    ("open_top",        10.5, 2.5, 3.70, 0.70, (0.10, 0.55, 0.30), (0.95, 0.85, 0.30), "opentop"),
    ("airport_shuttle", 11.0, 2.7, 3.00, 0.55, (0.90, 0.92, 0.95), (0.15, 0.45, 0.80), "shuttle"),
    ("vintage",          9.5, 2.4, 3.20, 0.80, (0.55, 0.10, 0.12), (0.90, 0.85, 0.70), "vintage"),
    ("night",           10.5, 2.5, 3.25, 0.75, (0.10, 0.12, 0.35), (0.45, 0.75, 0.95), "night"),
]


def bus_layout(L, W, H, floor, kind):
    """Where a bus's wheels and door are (game axes): what its model and its template share."""
    fz, rz = L / 2, -L / 2
    axle_f, axle_r = fz - max(1.6, L / 6), rz + max(2.0, L * 3 / 14)
    track = 1.1 * W / 2.5
    return {"wheels": {"FL": (-track, 0.5, axle_f), "FR": (track, 0.5, axle_f),
                       "RL": (-track, 0.5, axle_r), "RR": (track, 0.5, axle_r)},
            "wheel_radius": 0.5, "door": (W / 2 + 0.01, 0, fz - 1.1 + 0.55), "door_width": 1.1,
            "steering_wheel": (-(W / 2 - 0.75), floor + 1.35, fz - 0.7),
            "sign": {"at": (0, H - 0.3, fz + 0.02), "size": (min(W - 0.6, W - 2 * BUS_SHAPES[kind][1] - 0.15), 0.22)}}


# The first-person view the cab is built for: the chase camera's eye on every bus
# (ChaseCamera.firstPersonOffset), looking firstPersonPitch degrees down through a 60-degree-high
# lens on a 16:9 frame. The instruments and mirrors are placed where that view shows them, clear
# of the HUD's panels.
CAB_EYE = (-0.7, 2.7, 4.0)
CAB_PITCH = 8.0
CAB_FOV = 60.0
CAB_ASPECT = 16 / 9


def cab_point(u, v, depth):
    """The point the driver sees at (u, v) of the frame (0..1 from its left and top), `depth` metres
    along the view."""
    t = math.tan(math.radians(CAB_FOV / 2))
    xv, yv = (2 * u - 1) * t * CAB_ASPECT * depth, (1 - 2 * v) * t * depth
    p = math.radians(CAB_PITCH)
    ex, ey, ez = CAB_EYE
    return (ex + xv, ey + yv * math.cos(p) - depth * math.sin(p), ez + depth * math.cos(p) + yv * math.sin(p))


def facing_eye(at):
    """Euler angles (degrees) that turn a face's -Z toward the eye from `at`."""
    fx, fy, fz = (at[0] - CAB_EYE[0], at[1] - CAB_EYE[1], at[2] - CAB_EYE[2])
    return (math.degrees(math.atan2(-fy, math.hypot(fx, fz))), math.degrees(math.atan2(fx, fz)), 0.0)


def cab_layout(W, floor):
    """Where a bus's cab parts are (game axes) and how they face: what its model and its template share.
    Mirrors in the order the graphics quality keeps them (low draws only the first): the left one
    outside the windscreen, the right one on its arm ahead of the front, the inner one over the
    windscreen. `look` is the yaw its camera looks along (180: straight back)."""
    gauge = cab_point(0.70, 0.65, 0.85)
    readout = cab_point(0.29, 0.66, 0.80)
    mirrors = []
    for name, (u, v, d), size, look, fov in (("L", (0.12, 0.50, 1.25), (0.24, 0.38), 190, 36),
                                            ("R", (0.92, 0.50, 2.60), (0.30, 0.45), 170, 36),
                                            ("C", (0.62, 0.24, 0.90), (0.50, 0.13), 180, 22)):
        at = cab_point(u, v, d)
        mirrors.append({"name": name, "at": at, "facing": facing_eye(at), "size": size, "look": look, "fov": fov})
    return {"gauge": gauge, "gauge_facing": facing_eye(gauge), "gauge_radius": 0.1,
            "readout": readout, "readout_facing": facing_eye(readout), "readout_size": (0.34, 0.13),
            "console_top": min(gauge[1], readout[1]) - 0.14, "console_z": (gauge[2] - 0.12, gauge[2] + 0.5),
            "width": W, "floor": floor, "mirrors": mirrors}


def cab_nodes(nodes, name, W, floor, colour, stripe):
    """The cab's parts of a bus model: its dashboard across the cab in the trim with a stripe of the
    livery, the dial (a face with its marks in a bezel of the body colour), the needle pointing
    up (+Y), the read-out's bezel and the mirrors' housings, each in its own frame."""
    lay = cab_layout(W, floor)
    trim = mat("cab_trim", (0.2, 0.2, 0.22))
    band = mat(name + "_cabstripe", stripe, rough=0.5)
    top, (z0, z1) = lay["console_top"], lay["console_z"]
    bottom = floor + 0.9
    con = Part()
    con.box(DASH, (0, (bottom + top) / 2, (z0 + z1) / 2), (W - 0.12, top - bottom, z1 - z0), top=(W - 0.12, z1 - z0 - 0.2),
            shift=(0, 0.1))
    con.box(band, (0, top - 0.03, z0 - 0.005), (W - 0.14, 0.03, 0.01))
    # The hoods behind the dial and the read-out, rising out of the dashboard; far enough back that
    # the turned faces clear them.
    gx, gy, gz = lay["gauge"]
    con.box(trim, (gx, (top + gy + 0.14) / 2, gz + 0.11), (0.3, gy + 0.14 - top, 0.1), top=(0.28, 0.06), shift=(0, 0.02))
    rx, ry, rz = lay["readout"]
    con.box(trim, (rx, (top + ry + 0.08) / 2, rz + 0.13), (lay["readout_size"][0] + 0.04, ry + 0.08 - top, 0.08),
            top=(lay["readout_size"][0] + 0.02, 0.05), shift=(0, 0.015))
    nodes.append(("cab_console", (0, 0, 0), con))
    r = lay["gauge_radius"]
    dial = Part()
    dial.cylinder(mat(name + "_cabbezel", colour, rough=0.4), (0, 0, 0.02), r + 0.018, 0.03, "z", seg=24)
    dial.cylinder(mat("dial_face", (0.03, 0.03, 0.035)), (0, 0, -0.001), r, 0.006, "z", seg=24)
    marks, red = mat("dial_marks", (0.92, 0.92, 0.9), emissive=(0.35, 0.35, 0.33)), mat("dial_red", (0.9, 0.15, 0.1), emissive=(0.4, 0.05, 0.03))
    for k in range(9):
        a = math.radians(-120 + 30 * k)
        big = 0.016 if k % 2 == 0 else 0.01
        dial.box(red if k >= 7 else marks, (r * 0.8 * math.sin(a), r * 0.8 * math.cos(a), -0.006), (big, big, 0.004))
    dial.cylinder(CHROME, (0, 0, -0.012), 0.012, 0.008, "z", seg=12)
    nodes.append(("cab_dial", lay["gauge"], dial))
    needle = Part()
    needle.box(mat("needle", (1.0, 0.25, 0.1), emissive=(0.7, 0.15, 0.05)), (0, r * 0.35, -0.01), (0.008, r * 0.85, 0.004))
    nodes.append(("cab_needle", lay["gauge"], needle))
    bezel = Part()
    w, h = lay["readout_size"]
    bezel.box(mat("readout_face", (0.02, 0.025, 0.02)), (0, 0, 0.01), (w, h, 0.02))
    bezel.box(trim, (0, h / 2 + 0.01, 0.01), (w + 0.03, 0.02, 0.03))
    bezel.box(trim, (0, -h / 2 - 0.01, 0.01), (w + 0.03, 0.02, 0.03))
    nodes.append(("cab_readout", lay["readout"], bezel))
    for m in lay["mirrors"]:
        mw, mh = m["size"]
        housing = Part()
        housing.box(DARK, (0, 0, 0.03), (mw + 0.05, mh + 0.05, 0.05))
        if m["name"] != "C":  # the outside ones on an arm toward the body
            side = -1 if m["name"] == "L" else 1
            housing.box(DARK, (-side * (mw / 2 + 0.12), -mh / 4, 0.04), (0.22, 0.03, 0.03))
        else:
            housing.box(DARK, (0, mh / 2 + 0.06, 0.03), (0.03, 0.1, 0.03))
        nodes.append((f"cab_mirror_{m['name']}", m["at"], housing))


def car_layout(L, W, H, kind):
    r = 0.34 if kind not in ("truck", "van") else 0.45
    ax = L / 2 - (0.8 if kind != "truck" else 1.2)
    x = W / 2 - 0.12
    return {"wheels": {"FL": (-x, r, ax), "FR": (x, r, ax), "RL": (-x, r, -ax + 0.1), "RR": (x, r, -ax + 0.1)},
            "wheel_radius": r}


# How each kind of bus is rounded: the bevel along the roof's edges, and how far the front and
# the rear corners are drawn in (a blunt school bus, a coach's swept nose, a rounded minibus).
BUS_SHAPES = {
    # kind         roof bevel  front  rear
    "city":        (0.30, 0.14, 0.10),
    "midi":        (0.45, 0.30, 0.16),
    "school":      (0.14, 0.06, 0.06),
    "double":      (0.32, 0.14, 0.10),
    "coach":       (0.40, 0.26, 0.14),
    "electric":    (0.32, 0.16, 0.10),
    "articulated": (0.30, 0.14, 0.10),
    "mini":        (0.42, 0.24, 0.14),
    "trolley":     (0.30, 0.14, 0.10),
    "opentop":     (0.10, 0.14, 0.10),
    "shuttle":     (0.50, 0.34, 0.20),
    "vintage":     (0.26, 0.10, 0.22),
    "night":       (0.30, 0.18, 0.10),
}


def bus_shell(m, L, W, H, floor, kind, bands):
    """The bus's outside as a bevelled solid: the cross-section's roof edges and sills cut off,
    the front and rear corners drawn in. It is cut in slabs at the window `bands` ((bottom, top)
    pairs): a band is glass all round (the windscreen, the side windows, the rear window), so
    the saloon, its seats and the driver show through it; the rest is paint."""
    bevel, cf, cr = BUS_SHAPES[kind]
    w, y0, y1 = W / 2, floor, H
    right = [(w - 0.04, y0), (w, y0 + 0.06), (w, y1 - bevel * 0.9), (w - bevel * 0.35, y1 - bevel * 0.3),
             (w - bevel, y1)]

    def cut(ya, yb):
        """The cross-section between heights ya and yb, counter-clockwise."""
        def x_at(y):
            for (xa, ya_), (xb, yb_) in zip(right, right[1:]):
                if ya_ <= y <= yb_:
                    return xa + (xb - xa) * ((y - ya_) / (yb_ - ya_) if yb_ > ya_ else 0)
            return right[-1][0]
        half = [(x_at(ya), ya)] + [q for q in right if ya < q[1] < yb] + [(x_at(yb), yb)]
        return half + [(-x, y) for x, y in reversed(half)]

    def at(ring, z, inset, drop):
        sx, sy = (w - inset) / w, (y1 - drop - y0) / (y1 - y0)
        return [(x * sx, y0 + (y - y0) * sy, z) for x, y in ring]

    p = Part()
    breaks = [y0] + [y for band in bands for y in band] + [y1]
    for k, (ya, yb) in enumerate(zip(breaks, breaks[1:])):
        ring = cut(ya, yb)
        p.loft(GLASS if k % 2 else m,
               [at(ring, -L / 2, cr, 0.08), at(ring, -L / 2 + cr, 0, 0), at(ring, L / 2 - cf, 0, 0), at(ring, L / 2, cf, 0.06)])
    return p


def pillars(p, m, W, lo, hi, spans, side):
    """The paint between one side's windows: a pillar at each pane's edge along each span
    (z0, z1, pane) and solid panels over the rest of the band from `spans`' own ends."""
    x, h, y = side * (W / 2 + 0.006), hi - lo, (lo + hi) / 2
    for z0, z1, pane in spans:
        z = z0
        while z <= z1 + 1e-6:
            p.box(m, (x, y, z), (0.03, h, 0.12))
            z += pane


def band_panel(p, m, W, lo, hi, z0, z1, side):
    if z1 - z0 > 0.02:
        p.box(m, (side * (W / 2 + 0.006), (lo + hi) / 2, (z0 + z1) / 2), (0.03, hi - lo, z1 - z0))


def wheel_arch(p, trim, x, side, z, radius, floor):
    """An arch of trim over a wheel, proud of the side, where the body comes down to it."""
    r0, r1, yc = radius + 0.12, radius + 0.22, radius
    lo = math.asin(min(1.0, max(0.0, (floor - yc) / r0)))
    seg = 8
    for k in range(seg):
        a0, a1 = lo + (math.pi - 2 * lo) * k / seg, lo + (math.pi - 2 * lo) * (k + 1) / seg
        pts = [(x, yc + r0 * math.sin(a0), z + r0 * math.cos(a0)), (x, yc + r1 * math.sin(a0), z + r1 * math.cos(a0)),
               (x, yc + r1 * math.sin(a1), z + r1 * math.cos(a1)), (x, yc + r0 * math.sin(a1), z + r0 * math.cos(a1))]
        p.facing(trim, pts, (side, 0, 0))


def bus_model(name, L, W, H, floor, colour, stripe, kind):
    body = mat(name + "_paint", colour, rough=0.4)
    band = mat(name + "_stripe", stripe, rough=0.5)
    bumper = mat("bus_bumper", (0.17, 0.17, 0.19), rough=0.6)
    bevel, cf, cr = BUS_SHAPES[kind]
    fz, rz = L / 2, -L / 2
    nodes = []
    roof_h = 0.18
    top = H - roof_h
    win_lo = floor + {"coach": 1.5, "shuttle": 0.5}.get(kind, 0.95)
    win_hi = top - 0.25
    deck = floor + (H - floor) / 2
    bands = [(win_lo, deck - 0.25), (deck + 0.25, win_hi)] if kind == "double" else [(win_lo, win_hi)]
    p = bus_shell(body, L, W, H, floor, kind, bands)
    # The livery's band along the sides, ending where the corners turn in.
    p.box(band, (0, floor + 0.55, (fz - cf + rz + cr) / 2), (W + 0.02, 0.28, L - cf - cr))
    # Bumpers standing proud of each end.
    p.box(bumper, (0, floor + 0.14, fz + 0.06), (W - 2 * cf + 0.1, 0.3, 0.16), top=(W - 2 * cf, 0.12))
    p.box(bumper, (0, floor + 0.14, rz - 0.06), (W - 2 * cr + 0.1, 0.3, 0.16), top=(W - 2 * cr, 0.12))
    # Wheel arches: the dark opening behind each wheel and its trim round the top.
    layout = bus_layout(L, W, H, floor, kind)
    axle_f, axle_r = layout["wheels"]["FL"][2], layout["wheels"]["RL"][2]
    r = layout["wheel_radius"]
    for z in (axle_f, axle_r) + ((rz + 1.6,) if kind == "articulated" else ()):
        for s in (-1, 1):
            p.box(DARK, (s * (W / 2 - 0.1), (floor - 0.2 + r + 0.6) / 2, z), (0.24, r + 0.6 - floor + 0.2, 1.35))
            wheel_arch(p, bumper, s * (W / 2 + 0.015), s, z, r, floor)
    if kind == "double":
        p.box(band, (0, deck, (fz - cf + rz + cr) / 2), (W + 0.02, 0.2, L - cf - cr))
    # The window bands' pillars and the panels where a side has no window: behind the last pane,
    # ahead of the first on the left, and round the door on the right (the door node fills it).
    door_z = fz - 1.1
    pane = {"coach": 1.9, "double": 1.3}.get(kind, 1.4)
    for lo, hi in bands:
        for s in (-1, 1):
            z0 = rz + 0.5
            z1 = fz - 0.4 if s < 0 or hi > deck + 0.2 and kind == "double" else door_z - 0.7
            n = max(1, int((z1 - z0) / pane + 1e-6))
            pillars(p, body, W, lo, hi, [(z0, z0 + n * pane, pane)], s)
            band_panel(p, body, W, lo, hi, rz + cr, z0, s)
            if s > 0 and z1 < door_z:
                band_panel(p, body, W, lo, hi, z0 + n * pane, door_z + 0.02, s)
                band_panel(p, body, W, lo, hi, door_z + 1.08, fz - cf, s)
            else:
                band_panel(p, body, W, lo, hi, z0 + n * pane, fz - cf, s)
        # The windscreen's corner pillars.
        for s in (-1, 1):
            p.box(body, (s * (W / 2 - cf / 2 - 0.02), (lo + hi) / 2, fz - cf / 2 + 0.02), (cf + 0.1, hi - lo, 0.1))
    # Kind features.
    if kind == "school":
        p.box(body, (0, floor + 0.45, fz + 0.7), (W - 0.1, 0.9, 1.4), top=(W - 0.5, 1.2))  # bonnet
        p.box(CHROME, (0, floor + 0.5, fz + 1.42), (W - 0.6, 0.5, 0.06))
    if kind == "electric":
        for z in (-2.5, 0.0, 2.5):
            p.box(mat("battery", (0.85, 0.87, 0.9)), (0, H + 0.15, z), (W - 0.6, 0.3, 1.8), top=(W - 0.8, 1.6))
    if kind == "trolley":
        for s in (-0.35, 0.35):
            p.box(DARK, (s, H + 0.9, rz + 2.5), (0.06, 0.06, 5.5))
            p.box(DARK, (s, H + 0.15, 1.0), (0.2, 0.3, 0.5))
    if kind == "articulated":
        p.box(DARK, (0, (floor + top) / 2, -1.0), (W + 0.02, top - floor - 0.2, 0.8))  # the bellows
    if kind == "opentop":
        # No roof on the upper deck: a rail instead, seats showing.
        p.box(CHROME, (0, H + 0.5, 0), (W - 0.1, 0.06, L - 0.3))
        for z in range(int(L) - 2):
            p.box(SEAT, (-0.6, H + 0.3, rz + 1.2 + z), (0.9, 0.45, 0.5))
            p.box(SEAT, (0.6, H + 0.3, rz + 1.2 + z), (0.9, 0.45, 0.5))
    if kind == "coach":
        # Luggage bay doors between the axles, under the stripe: flush panels a shade off the
        # paint with dark seams, not a slab standing out of the side.
        bay = mat(name + "_bays", tuple(0.85 * c for c in colour[:3]), rough=0.45)
        z0, z1 = axle_r + 1.0, axle_f - 1.0
        doors = 3
        for s in (-1, 1):
            p.box(bay, (s * (W / 2 + 0.004), floor + 0.26, (z0 + z1) / 2), (0.01, 0.26, z1 - z0))
            for k in range(doors + 1):
                p.box(DARK, (s * (W / 2 + 0.006), floor + 0.26, z0 + (z1 - z0) * k / doors), (0.01, 0.26, 0.03))
    if kind == "vintage":
        p.box(body, (0, H + 0.1, 0), (W - 0.2, 0.25, L - 0.4), top=(W - 1.0, L - 1.5))
        p.box(CHROME, (0, floor + 0.35, fz + 0.04), (W - 0.3, 0.4, 0.05))
    if kind == "city":
        # The engine's cooling pod on the roof at the back.
        p.box(body, (0, H + 0.14, rz + 1.5), (W - 0.6, 0.28, 2.4), top=(W - 0.9, 2.0))
    if kind == "midi":
        p.box(mat("aircon", (0.88, 0.9, 0.92)), (0, H + 0.12, 0.3), (W - 0.9, 0.24, 1.6), top=(W - 1.2, 1.2))
    if kind == "night":
        # A long low fairing and the blue lamps along the roof's edges that mark the night service.
        p.box(body, (0, H + 0.12, -0.4), (W - 0.7, 0.24, L - 2.6), top=(W - 0.9, L - 3.0))
        for s in (-1, 1):
            p.box(mat("night_marker", (0.3, 0.55, 1.0), emissive=(0.25, 0.45, 0.95)), (s * (W / 2 - bevel * 0.6), H - 0.1, 0),
                  (0.05, 0.06, L - 1.2))
    if kind == "shuttle":
        # Glass nearly to the floor, and a flat fairing full length over the wide roof.
        p.box(mat("shuttle_roof", (0.75, 0.78, 0.82)), (0, H + 0.08, 0), (W - 0.9, 0.16, L - 1.2), top=(W - 1.0, L - 1.4))
    if kind in ("vintage", "mini"):
        # A bonnet before the cab, the vintage bus's with its chrome grille.
        nose = 0.9 if kind == "vintage" else 0.6
        p.box(body, (0, floor + 0.4, fz + nose / 2), (W - 0.5, 0.8, nose), top=(W - 0.7, nose - 0.15), shift=(0, -0.05))
        if kind == "vintage":
            p.box(CHROME, (0, floor + 0.4, fz + nose + 0.01), (W - 0.9, 0.55, 0.04))
    # The destination display over the windscreen: a dim board the route and the next stop are lit on.
    sign = layout["sign"]
    p.box(mat("sign", (0.05, 0.05, 0.05), emissive=(0.12, 0.07, 0.01)), sign["at"], (sign["size"][0], sign["size"][1], 0.04))
    # Mirrors on arms reaching forward of the front corners.
    for s in (-1, 1):
        p.box(DARK, (s * (W / 2 - cf + 0.12), win_hi, fz + 0.12), (0.28, 0.04, 0.04))
        p.box(DARK, (s * (W / 2 - cf + 0.26), win_hi - 0.16, fz + 0.2), (0.04, 0.34, 0.04))
        p.box(DARK, (s * (W / 2 - cf + 0.3), win_hi - 0.45, fz + 0.22), (0.1, 0.38, 0.22))
    nodes.append(("body", (0, 0, 0), p))
    # Inside: floor, seats, dashboard. A node of its own, so a first-person view can leave the
    # shell out and still see the saloon.
    p = Part()
    p.box(FLOOR, (0, floor + 0.3, 0), (W - 0.1, 0.04, L - 0.2))
    row = 0
    z = fz - 2.6
    while z > rz + 0.8:
        for s in (-0.7, 0.7):
            p.box(SEAT, (s, floor + 0.55, z), (0.8, 0.45, 0.45))
            p.box(SEAT, (s, floor + 0.95, z - 0.22), (0.8, 0.6, 0.08))
        z -= 1.6 if row % 2 == 0 else 1.5
        row += 1
    p.box(DASH, (-(W / 2 - 0.75), floor + 0.95, fz - 0.45), (1.3, 0.35, 0.5))
    nodes.append(("interior", (0, 0, 0), p))
    # Movable parts.
    for label, at in layout["wheels"].items():
        nodes.append((f"wheel_{label}", at, wheel(layout["wheel_radius"], 0.35)))
    door = Part()
    door.box(GLASS, (0, (floor + win_hi) / 2, -0.55), (0.04, win_hi - floor - 0.1, 1.0))
    door.box(body, (0, floor + 0.25, -0.55), (0.05, 0.45, 1.05))
    nodes.append(("door_front", (W / 2 + 0.01, 0, door_z + 0.55), door))
    if L > 9:
        rear = Part()
        rear.box(GLASS, (0, (floor + win_hi) / 2, -0.55), (0.04, win_hi - floor - 0.1, 1.0))
        nodes.append(("door_rear", (W / 2 + 0.01, 0, 0.2), rear))
    sw = Part()
    sw.cylinder(DARK, (0, 0, 0), 0.22, 0.04, "z", seg=16)
    nodes.append(("steering_wheel", layout["steering_wheel"], sw))
    lamps(nodes, fz, rz, W, floor + 0.5, floor + 0.7)
    cab_nodes(nodes, name, W, floor, colour, stripe)
    return nodes



# ------------------------------------------------------------------ articulated buses
def articulation(kind, L):
    """Where a bus of this kind bends, in game axes: z of its joint and of the second axle of its
    front half (the rear half runs on the model's rear axle). None for a rigid bus."""
    if kind != "articulated":
        return None
    joint = -L / 14
    return {"joint": joint, "mid_axle": joint + 1.2}


def _clip(tri, z, front):
    """The part of a triangle ((position, normal) corners) on one side of the plane at z: a
    polygon of 0, 3 or 4 corners, normals carried along the cut edges."""
    inside = (lambda c: c[0][2] >= z) if front else (lambda c: c[0][2] <= z)
    out = []
    for k, a in enumerate(tri):
        b = tri[(k + 1) % 3]
        if inside(a):
            out.append(a)
        if inside(a) != inside(b):
            t = (z - a[0][2]) / (b[0][2] - a[0][2])
            out.append((tuple(a[0][i] + (b[0][i] - a[0][i]) * t for i in range(3)),
                        norm(tuple(a[1][i] + (b[1][i] - a[1][i]) * t for i in range(3)))))
    return out


def split_at_joint(nodes, z):
    """An articulated bus's model as its two halves: each part laid out in the bus's frame is cut
    at the joint, the front's triangles staying where they were and the rear's moved into the
    frame of the joint (the rear half's object stands there). Parts placed by a node of their own
    (wheels, doors, the cab's instruments) stay with the front; the whole model keeps them all."""
    front, rear = [], []
    for name, at, part in nodes:
        if tuple(at) != (0, 0, 0):
            front.append((name, at, part))
            continue
        halves = (Part(), Part())
        for m, pos, nrm, idx in part.groups.values():
            for i in range(0, len(idx), 3):
                tri = [(pos[idx[i + k]], nrm[idx[i + k]]) for k in range(3)]
                for half, is_front in zip(halves, (True, False)):
                    poly = _clip(tri, z, is_front)
                    if len(poly) < 3:
                        continue
                    g = half._group(m)
                    base = len(g[1])
                    dz = 0 if is_front else z
                    g[1].extend([(p[0], p[1], p[2] - dz) for p, _ in poly])
                    g[2].extend([n for _, n in poly])
                    for k in range(1, len(poly) - 1):
                        g[3].extend([base, base + k, base + k + 1])
        for half, out in zip(halves, (front, rear)):
            if half.groups:
                out.append((name, at, half))
    return front, rear


# One row an AI vehicle, in template order (Prefabs/AI_Moving_Vehicle1 ... 11).
CARS = [
    # name        length width cab height  bonnet  colour               kind
    ("hatchback",  3.9, 1.75, 1.45, 0.9, (0.80, 0.15, 0.12), "car"),
    ("saloon",     4.7, 1.80, 1.42, 1.2, (0.20, 0.30, 0.55), "car"),
    ("suv",        4.7, 1.95, 1.75, 1.1, (0.15, 0.15, 0.16), "suv"),
    ("van",        5.2, 2.0, 2.3, 0.8, (0.92, 0.92, 0.92), "van"),
    ("truck",      4.9, 2.1, 2.6, 0.0, (0.25, 0.45, 0.70), "truck"),
    ("taxi",       4.7, 1.80, 1.45, 1.2, (0.98, 0.80, 0.10), "taxi"),
    ("police",     4.8, 1.85, 1.45, 1.2, (0.95, 0.95, 0.97), "police"),
    ("pickup",     4.6, 1.90, 1.75, 1.1, (0.55, 0.35, 0.20), "pickup"),
    ("estate",     4.8, 1.80, 1.48, 1.1, (0.35, 0.55, 0.35), "car"),
    ("minivan",    4.9, 1.90, 1.75, 0.9, (0.55, 0.58, 0.62), "suv"),
    ("lorry",      5.0, 2.2, 2.8, 0.0, (0.85, 0.30, 0.15), "truck"),
]


def car_model(name, L, W, H, bonnet, colour, kind):
    paint = mat(name + "_paint", colour, rough=0.35)
    p = Part()
    nodes = []
    fz, rz = L / 2, -L / 2
    sill = 0.3
    belt = 0.55 * H if kind not in ("van", "truck") else 0.5 * H
    if kind == "truck":
        cab_l = min(2.0, L * 0.36)
        p.box(paint, (0, (sill + H * 0.85) / 2, fz - cab_l / 2), (W, H * 0.85 - sill, cab_l))
        p.box(GLASS, (0, H * 0.62, fz + 0.01), (W - 0.3, H * 0.3, 0.04))
        box_col = mat(name + "_box", (0.88, 0.88, 0.86))
        p.box(box_col, (0, (sill + 0.4 + H) / 2, rz + (L - cab_l - 0.2) / 2), (W, H - sill - 0.4, L - cab_l - 0.2))
        for s in (-1, 1):
            p.box(GLASS, (s * (W / 2 + 0.01), H * 0.62, fz - 0.8), (0.04, H * 0.28, 1.0))
    else:
        p.box(paint, (0, (sill + belt) / 2, 0), (W, belt - sill, L))
        cab_front = fz - bonnet
        cab_rear = rz + (0.3 if kind in ("car", "taxi", "police", "suv", "van") else 2.0)
        if kind == "van":
            cab_rear = rz + 0.1
        cab_len = cab_front - cab_rear
        slope = 0.5 if kind in ("car", "taxi", "police") else 0.2
        p.box(GLASS, (0, (belt + H) / 2, (cab_front + cab_rear) / 2), (W - 0.12, H - belt, cab_len),
              top=(W - 0.35, cab_len - slope * 2 * (H - belt)))
        p.box(paint, (0, H + 0.02, (cab_front + cab_rear) / 2), (W - 0.35, 0.05, cab_len - slope * 2 * (H - belt) - 0.05))
        # Pillars break the glass into windows.
        for z in (cab_front - 0.05, (cab_front + cab_rear) / 2, cab_rear + 0.05):
            for s in (-1, 1):
                p.box(paint, (s * (W / 2 - 0.12), (belt + H) / 2, z), (0.06, H - belt - 0.05, 0.1))
        if kind == "pickup":
            p.box(DARK, (0, belt + 0.02, rz + 0.9), (W - 0.2, 0.04, 1.7))
    p.box(DARK, (0, sill + 0.05, fz + 0.02), (W, 0.2, 0.1))
    p.box(DARK, (0, sill + 0.05, rz - 0.02), (W, 0.2, 0.1))
    if kind == "taxi":
        p.box(mat("taxi_sign", (0.95, 0.95, 0.9), emissive=(0.8, 0.7, 0.2)), (0, H + 0.15, -0.1), (0.7, 0.2, 0.25))
    if kind == "police":
        p.box(mat("police_stripe", (0.1, 0.2, 0.7)), (0, belt - 0.2, 0), (W + 0.02, 0.18, L - 0.6))
        siren = Part()
        siren.box(mat("siren_blue", (0.1, 0.2, 1.0), emissive=(0.1, 0.2, 1.0)), (-0.3, H + 0.12, -0.1), (0.45, 0.14, 0.25))
        siren.box(mat("siren_red", (1.0, 0.1, 0.1), emissive=(1.0, 0.1, 0.1)), (0.3, H + 0.12, -0.1), (0.45, 0.14, 0.25))
        nodes.append(("lamp_siren", (0, 0, 0), siren))
    nodes.insert(0, ("body", (0, 0, 0), p))
    layout = car_layout(L, W, H, kind)
    for label, at in layout["wheels"].items():
        nodes.append((f"wheel_{label}", at, wheel(layout["wheel_radius"], 0.24)))
    lamps(nodes, fz, rz, W, sill + 0.3, sill + 0.35)
    return nodes


# ------------------------------------------------------------------ people
PEOPLE = [
    # name       height build  shirt               trousers            skin  outfit    hair                 hat   bag
    ("person1", 1.75, 0.45, (0.75, 0.20, 0.20), (0.15, 0.17, 0.25), 0, "shirt", (0.15, 0.10, 0.06), None, False),
    ("person2", 1.62, 0.40, (0.20, 0.55, 0.75), (0.30, 0.30, 0.32), 1, "shirt", (0.15, 0.10, 0.06), None, True),
    ("person3", 1.85, 0.50, (0.90, 0.80, 0.30), (0.20, 0.25, 0.20), 2, "shirt", (0.05, 0.05, 0.05), None, False),
    ("person4", 1.30, 0.34, (0.35, 0.70, 0.35), (0.25, 0.25, 0.55), 0, "shirt", (0.55, 0.35, 0.15), None, True),
    ("person5", 1.70, 0.54, (0.24, 0.28, 0.38), (0.10, 0.10, 0.12), 1, "coat", (0.62, 0.62, 0.6), (0.15, 0.15, 0.17), False),
    ("person6", 1.60, 0.38, (0.78, 0.32, 0.52), (0.22, 0.16, 0.16), 2, "dress", (0.08, 0.06, 0.05), None, True),
    ("person7", 1.92, 0.60, (0.32, 0.33, 0.35), (0.18, 0.28, 0.48), 0, "shirt", (0.85, 0.7, 0.35), (0.8, 0.15, 0.1), False),
    ("person8", 1.66, 0.46, (0.62, 0.5, 0.32), (0.28, 0.22, 0.16), 1, "coat", (0.2, 0.12, 0.08), None, True),
]


def person_model(name, h, build, shirt, trousers, skin, outfit, hair, hat, bag):
    """A passenger of a build (height, shoulders) in an outfit: a shirt, a coat to the knees or a
    dress, a hat (a cap's crown and brim) and a bag at the hip for some."""
    s, t, k = mat(name + "_shirt", shirt), mat(name + "_trousers", trousers), SKIN[skin]
    body = Part()
    leg_h = h * 0.47
    body.box(s, (0, leg_h + h * 0.16, 0), (build, h * 0.32, build * 0.5))
    if outfit == "coat":
        body.box(s, (0, leg_h - h * 0.05, 0), (build * 1.02, h * 0.2, build * 0.54), top=(build, build * 0.52))
    elif outfit == "dress":
        body.box(s, (0, leg_h - h * 0.08, 0), (build * 1.25, h * 0.26, build * 0.8), top=(build * 0.9, build * 0.52))
    body.box(k, (0, leg_h + h * 0.32 + h * 0.07, 0), (build * 0.45, h * 0.13, build * 0.45))
    body.box(mat(name + "_hair", hair), (0, leg_h + h * 0.32 + h * 0.14, -0.02), (build * 0.48, h * 0.04, build * 0.5))
    if hat:
        cap = mat(name + "_hat", hat)
        body.box(cap, (0, leg_h + h * 0.32 + h * 0.17, -0.01), (build * 0.5, h * 0.05, build * 0.52))
        body.box(cap, (0, leg_h + h * 0.32 + h * 0.15, build * 0.3), (build * 0.46, h * 0.012, build * 0.22))
    if bag:
        body.box(mat(name + "_bag", (0.32, 0.2, 0.12)), (build * 0.62, leg_h - h * 0.02, 0), (build * 0.18, h * 0.14, build * 0.5))
    nodes = [("body", (0, 0, 0), body)]
    # Legs and arms hang from their hips and shoulders so the game can swing them.
    for side, label in ((-1, "L"), (1, "R")):
        leg = Part()
        leg.box(t, (0, -leg_h / 2, 0), (build * 0.4, leg_h, build * 0.4))
        leg.box(mat("shoe", (0.08, 0.07, 0.07)), (0, -leg_h + 0.04, 0.03), (build * 0.42, 0.08, build * 0.55))
        nodes.append((f"leg_{label}", (side * build * 0.24, leg_h, 0), leg))
        arm = Part()
        arm.box(s, (0, -h * 0.15, 0), (build * 0.2, h * 0.3, build * 0.25))
        arm.box(k, (0, -h * 0.33, 0), (build * 0.16, h * 0.06, build * 0.2))
        nodes.append((f"arm_{label}", (side * (build / 2 + build * 0.1), leg_h + h * 0.3, 0), arm))
    return nodes


# ------------------------------------------------------------------ the cab's steering wheel
def cab_steering_wheel():
    """The wheel the driver holds in the first-person cab, turning about its own Y axis: a rim
    of short segments, three spokes to a hub and a bright band at the top of the rim (its -Z), so
    a turn of the wheel shows at a glance."""
    rim, spoke, band = mat("wheel_rim", (0.12, 0.12, 0.13)), mat("wheel_spoke", (0.5, 0.5, 0.52), metal=0.6, rough=0.4), \
        mat("wheel_band", (0.95, 0.7, 0.1), emissive=(0.3, 0.2, 0.02))
    p = Part()
    radius, thick, segs = 0.2, 0.032, 24
    for k in range(segs):
        a = 2 * math.pi * (k + 0.5) / segs
        x, z = radius * math.sin(a), -radius * math.cos(a)
        length = 2 * math.pi * radius / segs + 0.004
        top = min(math.degrees(a), 360 - math.degrees(a)) < 25
        seg = Part()
        seg.box(band if top else rim, (0, 0, 0), (length, thick, thick))
        # Turn the segment to run along the rim: about Y by -a.
        p.add_turned(seg, (x, z), math.cos(-a), math.sin(-a))
    for a in (90, 180, 270):  # spokes to 3, 6 and 9 o'clock as the driver sees it (12 o'clock is -Z)
        r = math.radians(a)
        x, z = (radius / 2) * math.sin(r), -(radius / 2) * math.cos(r)
        spokepart = Part()
        spokepart.box(spoke, (0, 0, 0), (radius, 0.018, 0.03))
        p.add_turned(spokepart, (x, z), math.cos(math.pi / 2 - r), math.sin(math.pi / 2 - r))
    p.cylinder(spoke, (0, 0, 0), 0.05, 0.04, "y", seg=16)
    return [("body", (0, 0, 0), p)]


# ------------------------------------------------------------------ street furniture
def shelter():
    p = Part()
    frame = mat("shelter_frame", (0.3, 0.32, 0.35), metal=0.7, rough=0.4)
    p.box(frame, (0, 2.6, 0), (1.6, 0.1, 4.0), top=(1.5, 3.9))
    p.box(mat("shelter_glass", (0.55, 0.7, 0.8, 0.45), rough=0.1), (-0.75, 1.35, 0), (0.04, 2.3, 3.8))
    for z in (-1.95, 1.95):
        p.box(frame, (-0.75, 1.3, z), (0.08, 2.6, 0.08))
        p.box(frame, (0.75, 1.3, z), (0.08, 2.6, 0.08))
    p.box(mat("bench_wood", (0.55, 0.36, 0.2)), (-0.45, 0.5, 0), (0.45, 0.06, 2.6))
    p.box(frame, (0.75, 2.2, 2.3), (0.06, 0.8, 0.06))
    p.box(mat("stop_sign", (0.1, 0.45, 0.15), emissive=(0.05, 0.2, 0.07)), (0.75, 2.7, 2.3), (0.1, 0.5, 0.5))
    return [("body", (0, 0, 0), p)]


def tree(kind):
    p = Part()
    p.cylinder(mat("bark", (0.35, 0.24, 0.15)), (0, 1.2, 0), 0.16, 2.4, "y", seg=8)
    leaf = mat("leaves" + str(kind), (0.2, 0.45, 0.18) if kind == 1 else (0.28, 0.52, 0.2))
    if kind == 1:
        p.box(leaf, (0, 3.2, 0), (2.6, 2.2, 2.6), top=(1.2, 1.2))
        p.box(leaf, (0, 4.6, 0), (1.6, 1.2, 1.6), top=(0.3, 0.3))
    else:
        p.box(leaf, (0, 3.4, 0), (2.8, 2.4, 2.8), top=(2.2, 2.2))
    return [("body", (0, 0, 0), p)]


def traffic_light():
    pole = mat("signal_pole", (0.2, 0.22, 0.22), metal=0.6, rough=0.5)
    p = Part()
    p.cylinder(pole, (0, 1.8, 0), 0.08, 3.6, "y", seg=10)
    p.box(DARK, (0, 3.4, 0.12), (0.4, 1.1, 0.25))
    nodes = [("body", (0, 0, 0), p)]
    # Told apart without their colours too: red a square at the top, amber a diamond (a four-sided
    # prism standing on a corner) in the middle, green a round lamp at the bottom.
    for label, y, col, seg in (("lamp_red", 3.75, (1.0, 0.1, 0.05), 0), ("lamp_amber", 3.4, (1.0, 0.6, 0.0), 4),
                               ("lamp_green", 3.05, (0.1, 1.0, 0.3), 12)):
        lp = Part()
        if seg:
            lp.cylinder(mat(label, col, emissive=col), (0, 0, 0), 0.14 if seg == 4 else 0.13, 0.05, "z", seg=seg)
        else:
            lp.box(mat(label, col, emissive=col), (0, 0, 0), (0.22, 0.22, 0.05))
        nodes.append((label, (0, y, 0.26), lp))
    return nodes


def lamp_post():
    p = Part()
    pole = mat("lamp_pole", (0.25, 0.27, 0.3), metal=0.7)
    p.cylinder(pole, (0, 3.0, 0), 0.07, 6.0, "y", seg=8)
    p.box(pole, (0, 6.0, 0.6), (0.1, 0.1, 1.3))
    lamp = Part()
    lamp.box(mat("street_lamp", (1.0, 0.9, 0.7), emissive=(1.0, 0.85, 0.55)), (0, 0, 0), (0.3, 0.12, 0.5))
    return [("body", (0, 0, 0), p), ("lamp_head", (0, 5.92, 1.1), lamp)]


def bench():
    p = Part()
    wood, iron = mat("bench_wood", (0.55, 0.36, 0.2)), mat("bench_iron", (0.15, 0.15, 0.15))
    p.box(wood, (0, 0.45, 0), (0.45, 0.06, 1.8))
    p.box(wood, (-0.22, 0.75, 0), (0.06, 0.4, 1.8))
    for z in (-0.8, 0.8):
        p.box(iron, (0, 0.22, z), (0.45, 0.44, 0.06))
    return [("body", (0, 0, 0), p)]


def sign_post(colour):
    p = Part()
    p.cylinder(mat("sign_pole", (0.6, 0.6, 0.62), metal=0.8), (0, 1.2, 0), 0.04, 2.4, "y", seg=8)
    p.cylinder(mat("sign_face", colour), (0, 2.4, 0.05), 0.35, 0.04, "z", seg=16)
    p.cylinder(mat("sign_rim", (0.95, 0.95, 0.95)), (0, 2.4, 0.03), 0.38, 0.02, "z", seg=16)
    return [("body", (0, 0, 0), p)]


def crane():
    """A quay's gantry crane over 20 m: two A-frame legs astride the quay (along x, 10 m apart), the
    boom reaching out over the water (+z) and back over the yard, the driver's cab under it, a
    hook on its cable, and a red warning lamp at the top."""
    yellow, steel = mat("crane_paint", (0.95, 0.7, 0.08), rough=0.5), mat("crane_steel", (0.3, 0.32, 0.35), metal=0.7)
    p = Part()
    for x in (-5, 5):
        for z in (-4, 4):
            p.box(yellow, (x, 9, z), (0.6, 18, 0.6), top=(0.5, 0.5), shift=(0, -z * 0.15))
        p.box(yellow, (x, 17.6, 0), (0.7, 0.8, 9))
        p.box(yellow, (x, 1.2, 0), (0.8, 0.5, 9.5))
        for y in (6, 12):
            p.box(steel, (x, y, 0), (0.3, 0.3, 8))
    p.box(yellow, (0, 19, 6), (11, 1.4, 30), top=(10.5, 30))  # the boom, 24 m over the water
    p.box(mat("crane_cab", (0.85, 0.85, 0.82)), (0, 17.5, 12), (2.2, 2, 2.4))
    p.box(GLASS, (0, 17.5, 13.22), (1.8, 1.2, 0.05))
    p.box(steel, (0, 13.5, 16), (0.08, 10, 0.08))
    p.box(steel, (0, 8.4, 16), (1.4, 0.4, 0.6))
    p.box(mat("crane_lamp", (1, 0.15, 0.1), emissive=(1, 0.1, 0.05)), (0, 20, -8.5), (0.4, 0.4, 0.4))
    return [("body", (0, 0, 0), p)]


def container():
    """A shipping container, 1 x 1 x 1 (the scene scales it to 2.4 x 2.6 x 6 or 12): ribbed sides,
    doors at one end; its paint is the MeshRenderer's colour over white."""
    paint, dark = mat("container_paint", (1, 1, 1), rough=0.6), mat("container_seam", (0.55, 0.55, 0.55))
    p = Part()
    p.box(paint, (0, 0.5, 0), (1, 1, 1))
    for k in range(9):
        z = -0.44 + 0.11 * k
        for sx in (-1, 1):
            p.box(dark, (sx * 0.503, 0.5, z), (0.006, 0.92, 0.02))
    p.box(dark, (0, 0.5, 0.503), (0.02, 0.92, 0.006))
    for sx in (-0.25, 0.25):
        p.box(dark, (sx, 0.5, 0.505), (0.03, 0.9, 0.006))
    return [("body", (0, 0, 0), p)]


def floodlight():
    """A yard's floodlight mast: a lattice-grey pole, a lamp bank facing down over the yard (+z)."""
    pole = mat("mast", (0.4, 0.42, 0.45), metal=0.6)
    p = Part()
    p.cylinder(pole, (0, 6, 0), 0.16, 12, "y", seg=8)
    p.box(pole, (0, 12.1, 0.4), (1.6, 0.2, 0.9))
    lamp = Part()
    lamp.box(mat("flood_lamp", (1, 0.97, 0.85), emissive=(1, 0.95, 0.8)), (0, 0, 0), (1.4, 0.12, 0.7))
    return [("body", (0, 0, 0), p), ("lamp_head", (0, 11.95, 0.45), lamp)]


def litter_bin():
    p = Part()
    green = mat("bin_green", (0.12, 0.35, 0.2))
    p.box(green, (0, 0.45, 0), (0.5, 0.9, 0.5), top=(0.46, 0.46))
    p.box(mat("bin_lid", (0.08, 0.2, 0.12)), (0, 0.93, 0), (0.54, 0.06, 0.54))
    return [("body", (0, 0, 0), p)]


def bollard():
    p = Part()
    p.cylinder(mat("bollard_black", (0.1, 0.1, 0.11), metal=0.4), (0, 0.45, 0), 0.1, 0.9, "y", seg=8)
    p.cylinder(mat("bollard_band", (0.9, 0.9, 0.88)), (0, 0.78, 0), 0.105, 0.08, "y", seg=8)
    return [("body", (0, 0, 0), p)]


def cone():
    p = Part()
    orange = mat("cone_orange", (1.0, 0.4, 0.05))
    p.box(orange, (0, 0.35, 0), (0.3, 0.7, 0.3), top=(0.05, 0.05))
    p.box(mat("cone_white", (0.95, 0.95, 0.95)), (0, 0.42, 0), (0.17, 0.1, 0.17))
    p.box(DARK, (0, 0.02, 0), (0.45, 0.04, 0.45))
    return [("body", (0, 0, 0), p)]


# Buildings are unit footprints (1 x 1 m, the scene scales them) with floors drawn as window bands;
# one row a kind: facade colour, window colour, floors per unit height, roof, and what its street
# floor holds. The street faces are the block's +x and -x sides (the level turns each block so).
BUILDINGS = [
    ("building_office", (0.55, 0.6, 0.68), (0.25, 0.35, 0.48), 10, "flat", "lobby"),
    ("building_brick", (0.58, 0.3, 0.22), (0.2, 0.22, 0.25), 4, "flat", "shops"),
    ("building_house", (0.88, 0.84, 0.72), (0.3, 0.32, 0.35), 2, "pitched", "door"),
    ("building_shop", (0.8, 0.76, 0.7), (0.22, 0.3, 0.38), 3, "flat", "shops"),
    ("building_warehouse", (0.45, 0.48, 0.5), (0.3, 0.33, 0.36), 1, "shed", "loading"),
]
# The awnings' colours, by kind, so a street of shops is not one colour.
AWNINGS = {"building_brick": (0.15, 0.45, 0.3), "building_shop": (0.75, 0.2, 0.15)}
LIT = Mat("lit_window", (0.9, 0.78, 0.55, 1), emissive=(0.62, 0.48, 0.26))


def street_faces(p, m, y, height, z, width, proud=0.503):
    """A panel on both street faces (+x and -x) at height y, `width` along the block."""
    for sx in (-1, 1):
        p.box(m, (sx * proud, y, z), (0.006, height, width))


def building(name, facade, window, floors, roof, ground):
    """A 1 x 1 x 1 block (origin at the ground, centre of the footprint): window bands a floor, a
    street floor of its kind (shop windows under awnings, an office's glass lobby, a front door,
    a warehouse's loading doors), its roof's fittings, and in a node of its own ("windows_lit")
    the panes lit after dark."""
    f, w = mat(name + "_facade", facade), mat(name + "_window", window, rough=0.2, metal=0.3)
    trim = mat(name + "_trim", [c * 0.7 for c in facade])
    door = mat("door_wood", (0.3, 0.18, 0.1))
    p, lit = Part(), Part()
    p.box(f, (0, 0.5, 0), (1, 1, 1))
    g = min(1.0 / floors, 0.3)  # the street floor's share of the height
    first = 1 if ground in ("shops", "lobby") else 0
    for i in range(first, floors):
        y = (i + 0.55) / floors
        hgt = 0.45 / floors
        for side in range(4):
            c = {0: (0, y, 0.502), 1: (0, y, -0.502), 2: (0.502, y, 0), 3: (-0.502, y, 0)}[side]
            sz = (0.8, hgt, 0.004) if side < 2 else (0.004, hgt, 0.8)
            p.box(w, c, sz)
            # About one pane in three is lit at night, the same ones on every block of a kind.
            for k in range(5):
                if (i * 7 + side * 5 + k * 3 + len(name)) % 8 < 3:
                    off = -0.32 + 0.16 * k
                    lc = {0: (off, y, 0.5035), 1: (off, y, -0.5035), 2: (0.5035, y, off), 3: (-0.5035, y, off)}[side]
                    lit.box(LIT, lc, (0.09, hgt * 0.8, 0.004) if side < 2 else (0.004, hgt * 0.8, 0.09))
    if ground == "shops":
        glass = mat("shop_glass", (0.45, 0.58, 0.66), rough=0.1, metal=0.2)
        awning = mat(name + "_awning", AWNINGS.get(name, (0.2, 0.3, 0.6)))
        sign = mat(name + "_shopsign", (0.95, 0.88, 0.55), emissive=(0.3, 0.25, 0.08))
        for z in (-0.25, 0.25):
            street_faces(p, glass, g * 0.42, g * 0.58, z, 0.36)
            street_faces(lit, LIT, g * 0.42, g * 0.5, z, 0.3, proud=0.5045)
            for sx in (-1, 1):
                p.box(awning, (sx * 0.53, g * 0.8, z), (0.06, g * 0.07, 0.42), top=(0.02, 0.42), shift=(-sx * 0.02, 0))
        street_faces(p, door, g * 0.36, g * 0.72, 0, 0.07)
        street_faces(p, sign, g * 0.93, g * 0.1, 0, 0.8)
    elif ground == "lobby":
        lobby = mat("lobby_glass", (0.14, 0.2, 0.26), rough=0.1, metal=0.4)
        street_faces(p, lobby, g * 0.45, g * 0.8, 0, 0.9)
        street_faces(lit, LIT, g * 0.4, g * 0.6, 0, 0.3, proud=0.5045)
        street_faces(p, mat("lobby_door", (0.35, 0.45, 0.5)), g * 0.35, g * 0.7, 0, 0.12, proud=0.505)
        for sx in (-1, 1):
            p.box(trim, (sx * 0.54, g * 0.86, 0), (0.08, g * 0.05, 0.3))
    elif ground == "door":
        street_faces(p, door, g * 0.36, g * 0.72, 0.18, 0.1)
        for sx in (-1, 1):
            p.box(trim, (sx * 0.515, g * 0.03, 0.18), (0.03, g * 0.06, 0.16))
    elif ground == "loading":
        roller = mat("roller_door", (0.62, 0.64, 0.66), metal=0.5, rough=0.5)
        for z in (-0.25, 0.2):
            street_faces(p, roller, 0.16, 0.32, z, 0.22)
            for k in range(6):
                street_faces(p, trim, 0.03 + 0.05 * k, 0.008, z, 0.22, proud=0.507)
        street_faces(p, door, 0.09, 0.18, 0.42, 0.06)
        street_faces(lit, LIT, 0.36, 0.03, 0.42, 0.06, proud=0.507)
    roof_mat = mat(name + "_roof", (0.45, 0.18, 0.12) if roof == "pitched" else (0.35, 0.37, 0.4))
    if roof == "pitched":
        p.box(roof_mat, (0, 1.12, 0), (1.05, 0.24, 1.05), top=(0.05, 1.05))
        p.box(trim, (0.2, 1.16, 0.3), (0.1, 0.22, 0.1))  # the chimney
    elif roof == "shed":
        p.box(roof_mat, (0, 1.04, 0), (1.02, 0.08, 1.02), top=(0.6, 1.02))
        for z in (-0.3, 0.0, 0.3):
            p.box(mat("skylight", (0.55, 0.65, 0.72), rough=0.1), (0, 1.075, z), (0.5, 0.012, 0.12))
    else:
        p.box(mat(name + "_parapet", [c * 0.8 for c in facade]), (0, 1.01, 0), (1.02, 0.02, 1.02))
        # Plant on the roof: a housing and a tank.
        p.box(roof_mat, (0.2, 1.03, -0.25), (0.3, 0.06, 0.25))
        p.cylinder(roof_mat, (-0.25, 1.04, 0.25), 0.08, 0.08, "y", seg=10)
    return [("body", (0, 0, 0), p), ("windows_lit", (0, 0, 0), lit)]


def main():
    os.makedirs(OUT, exist_ok=True)
    out = {}
    for row in BUSES:
        out["bus_" + row[0]] = bus_model(*row)
        bend = articulation(row[7], row[1])
        if bend:  # the garage shows it whole; on the road each half draws its own
            out["bus_" + row[0] + "_front"], out["bus_" + row[0] + "_rear"] = split_at_joint(out["bus_" + row[0]], bend["joint"])
    for row in CARS:
        out["car_" + row[0]] = car_model(*row)
    for row in PEOPLE:
        out[row[0]] = person_model(*row)
    for row in BUILDINGS:
        out[row[0]] = building(*row)
    out["shelter"] = shelter()
    out["tree_conifer"] = tree(1)
    out["tree_round"] = tree(2)
    out["traffic_light"] = traffic_light()
    out["lamp_post"] = lamp_post()
    out["bench"] = bench()
    out["sign_stop"] = sign_post((0.8, 0.1, 0.1))
    out["sign_bus"] = sign_post((0.1, 0.3, 0.8))
    out["cone"] = cone()
    out["crane"] = crane()
    out["container"] = container()
    out["floodlight"] = floodlight()
    out["litter_bin"] = litter_bin()
    out["bollard"] = bollard()
    out["steering_wheel"] = cab_steering_wheel()
    for name in sorted(out):
        write_glb(os.path.join(OUT, name + ".glb"), out[name])


if __name__ == "__main__":
    main()

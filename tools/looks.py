"""How the game's things look: the scene objects that put the generated models (tools/make_models.py)
on buses, AI vehicles, passengers and the street, for the content generators to use. Every
function returns plain scene-file objects or override dictionaries; nothing here writes files.

The models are made from the same rows (BUSES, CARS, PEOPLE): a bus template takes its wheel
places, door and steering wheel from bus_layout(), so its wheel colliders sit in its model's
arches."""
import make_models as mm
import tables

WHITE = [1, 1, 1, 1]
SHELL_LAYER = 21  # the first-person view leaves a bus's outside out, and sees its saloon


# Parts too small (or too far inside) to cast a shadow worth its draw in the shadow pass.
NO_SHADOW = ("wheel_", "lamp_", "interior", "door_", "leg_", "arm_", "cab_")


def mesh(model, node=None, color=WHITE, **extra):
    c = {"type": "MeshRenderer", "model": model, "color": color}
    if node:
        c["node"] = node
        if node.startswith(NO_SHADOW):
            c["castShadows"] = False
    c.update(extra)
    return c


def r3(v):
    return [round(x, 3) for x in v]


# ------------------------------------------------------------------ buses
# A garage slot n is row n of the bus table (content/buses.json), which names its model. The
# level spawns TRUCK_<slot>, so there are templates for at least MIN_SLOTS slots: slots past the
# table repeat full-size models (in a lighter tint), each its own model whatever rows the table
# gains before it, and none of them in the garage.
MIN_SLOTS = 15
REPEAT_SLOTS = {14: "city", 15: "electric"}
_buses = []


def bus_table():
    if not _buses:
        _buses.extend(tables.buses())
    return _buses


def bus_slots():
    """How many bus templates there are: every row of the table, and the repeat slots."""
    return max(MIN_SLOTS, len(bus_table()))


def is_repeat_slot(n):
    return n > len(bus_table())


def bus_spec(n):
    """Slot n's row of the bus table (1-based); a repeat slot takes the first row of its model."""
    table = bus_table()
    if n <= len(table):
        return table[n - 1]
    model = REPEAT_SLOTS.get(n, table[0]["model"])
    return next(b for b in table if b["model"] == model)


def bus_row(n):
    """Slot n's model row (tools/make_models.py)."""
    model = bus_spec(n)["model"]
    return next(row for row in mm.BUSES if row[0] == model)


def bus_model_name(n):
    return "bus_" + bus_row(n)[0]


def bus_layout(n):
    name, L, W, H, floor, _colour, _stripe, kind = bus_row(n)
    lay = mm.bus_layout(L, W, H, floor, kind)
    lay.update({"length": L, "width": W, "height": H, "floor": floor, "kind": kind, "name": name})
    return lay


def bus_display_name(n):
    return bus_row(n)[0].replace("_", " ").upper()


# Where the base template's first-person cab object (Playersteeringsetup) sits on the bus: the
# cab's parts are placed in the bus's frame and shifted by this under it.
CAB_SETUP = (-0.8, 2.1, 4.6)
CAB_MODEL_PARTS = ["cabconsole", "cabgauge", "cabneedle", "cabreadout", "cabmirrorL", "cabmirrorR", "cabmirrorC"]
SEGMENTS = "abcdefg"


def in_cab(p):
    return r3([p[0] - CAB_SETUP[0], p[1] - CAB_SETUP[1], p[2] - CAB_SETUP[2]])


def digit(prefix, parent, x, w=0.028, h=0.05, t=0.006):
    """A seven-segment digit centred at x on a read-out's face: segment objects a..g (box meshes)."""
    places = {"a": (0, h / 2, w, t), "b": (w / 2, h / 4, t, h / 2), "c": (w / 2, -h / 4, t, h / 2),
              "d": (0, -h / 2, w, t), "e": (-w / 2, -h / 4, t, h / 2), "f": (-w / 2, h / 4, t, h / 2),
              "g": (0, 0, w, t)}
    objs = []
    for seg in SEGMENTS:
        sx, sy, sw, sh = places[seg]
        objs.append({"id": f"{prefix}{seg}", "name": "Segment", "parent": parent, "position": r3([x + sx, sy, -0.003]),
                     "scale": r3([sw, sh, 0.004]),
                     "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0.09, 0.07, 0.06, 1],
                                     "castShadows": False}]})
    return objs, [f"#{prefix}{seg}:MeshRenderer" for seg in SEGMENTS]


# The HUD's panels the cab's mirrors keep clear of (CabMirrors), by object name.
MIRRORS_KEEP_CLEAR = ["Pausebtn", "Healthsetup", "Timer", "Cashtext", "Camerabutton", "Mapcamimage", "Routeguide",
                      "Steeringcontrol", "Buscontrols", "Accelerator", "Brake"]


def cab_visuals(cab, model, lay, root="bus"):
    """The first-person cab of a bus under `cab` (live only in that view): the dashboard with its
    dial and turning needle, a read-out of speed and gear, and the mirrors, each a glass
    showing the picture of a camera looking back from it (CabDashboard drives the instruments).
    CabMirrors leaves out the mirrors the graphics quality draws no picture in and fits the others
    to the window."""
    c = mm.cab_layout(lay["width"], lay["floor"])
    objs = [{"id": "cabconsole", "name": "Cabconsole", "parent": cab, "position": in_cab((0, 0, 0)),
             "components": [mesh(model, "cab_console")]},
            {"id": "cabgauge", "name": "Speeddial", "parent": cab, "position": in_cab(c["gauge"]),
             "rotation": r3(c["gauge_facing"]), "components": [mesh(model, "cab_dial")]},
            {"id": "cabneedle", "name": "Needle", "parent": "cabgauge", "components": [mesh(model, "cab_needle")]},
            {"id": "cabreadout", "name": "Readout", "parent": cab, "position": in_cab(c["readout"]),
             "rotation": r3(c["readout_facing"]), "components": [mesh(model, "cab_readout")]}]
    # Speed (three tall digits) and, in a cell of its own past a divider, the gear: two things,
    # large, in two colours, so a glance reads them (the stops are the route guide's "STOP k OF n").
    speed, gear = [], []
    for k, x in enumerate((-0.125, -0.063, -0.001)):
        o, refs = digit(f"cabspeed{k}", "cabreadout", x, w=0.046, h=0.086, t=0.011)
        objs += o
        speed += refs
    o, gear = digit("cabgear", "cabreadout", 0.108, w=0.046, h=0.086, t=0.011)
    objs += o
    objs.append({"id": "cabdivider", "name": "Divider", "parent": "cabreadout", "position": [0.054, 0, -0.002],
                 "scale": [0.004, 0.1, 0.004],
                 "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0.3, 0.3, 0.32, 1], "castShadows": False}]})
    objs.append({"id": "cabdash", "name": "Cabdashboard", "parent": cab,
                 "components": [{"type": "CabDashboard", "Needle": "#cabneedle", "Speeddigits": speed,
                                 "Geardigit": gear}]})
    for m in c["mirrors"]:
        mid = f"cabmirror{m['name']}"
        w, h = m["size"]
        objs.append({"id": mid, "name": "Mirror", "parent": cab, "position": in_cab(m["at"]),
                     "rotation": r3(m["facing"]), "components": [mesh(model, f"cab_mirror_{m['name']}")]})
        objs.append({"id": f"{mid}_glass", "name": "Mirrorglass", "parent": mid, "scale": r3([w, h, 0.01]),
                     "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0.42, 0.47, 0.54, 1],
                                     "castShadows": False}]})
        objs.append({"id": f"{mid}_camera", "name": "Mirrorcamera", "parent": cab, "position": in_cab(m["at"]),
                     "rotation": [0, m["look"], 0],
                     "components": [{"type": "Camera", "fieldOfView": m["fov"], "nearClip": 0.3, "farClip": 200,
                                     "targetRenderer": f"#{mid}_glass:MeshRenderer"}]})
    names = [m["name"] for m in c["mirrors"]]
    objs.append({"id": "cabmirrors", "name": "Cabmirrors", "parent": cab,
                 "components": [{"type": "CabMirrors", "Vehicle": f"#{root}",
                                 "Mirrors": [f"#cabmirror{n}" for n in names],
                                 "Mirrorcameras": [f"#cabmirror{n}_camera" for n in names],
                                 "Keepclear": MIRRORS_KEEP_CLEAR}]})
    return objs


# The destination display's cells and how a segment lies in a cell (x, y, width, height, as
# shares of the cell; b and c on the right as one faces the display).
SIGN_CELLS = 9
SIGN_SEGMENTS = {"a": (0, 0.36, 0.5, 0.09), "b": (0.25, 0.18, 0.09, 0.36), "c": (0.25, -0.18, 0.09, 0.36),
                 "d": (0, -0.36, 0.5, 0.09), "e": (-0.25, -0.18, 0.09, 0.36), "f": (-0.25, 0.18, 0.09, 0.36),
                 "g": (0, 0, 0.5, 0.09)}


def destination_board(root, lay):
    """The destination display's lit cells on the model's board (the Destinationsign component
    lights them): a board object at the board's face, one box a segment, the cells running from
    the bus's right to its left, which is left to right seen from ahead."""
    w, h = lay["sign"]["size"]
    cw = w / SIGN_CELLS
    objs = [{"id": "destboard", "name": "Destinationboard", "parent": root, "layer": SHELL_LAYER,
             "position": r3(board_at(lay))}]
    refs = []
    for k in range(SIGN_CELLS):
        x0 = w / 2 - (k + 0.5) * cw
        for seg in SEGMENTS:
            sx, sy, sw, sh = SIGN_SEGMENTS[seg]
            oid = f"dest{k}{seg}"
            # Seen from ahead the bus's -x is on the right: a right-hand segment lies at -x.
            objs.append({"id": oid, "name": "Segment", "parent": "destboard", "layer": SHELL_LAYER,
                         "position": r3([x0 - sx * cw * 1.4, sy * h * 0.85, 0]),
                         "scale": r3([sw * cw * 1.4, sh * h * 0.85, 0.01]),
                         "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0.05, 0.045, 0.04, 1],
                                         "castShadows": False}]})
            refs.append(f"#{oid}:MeshRenderer")
    objs.append({"id": "destsign", "name": "Destinationsign", "parent": root,
                 "components": [{"type": "Destinationsign", "Segments": refs}]})
    return objs


def board_at(lay):
    x, y, z = lay["sign"]["at"]
    return [x, y, z + 0.025]


def head_beams(root, lay):
    """The headlights' beams: a spot light at each lamp, tipped down to light the road ahead
    (BusLamps switches them with the headlights)."""
    return [{"id": f"headbeam{side}", "name": "Headbeam", "parent": root, "position": r3(beam_at(lay, s)),
             "rotation": [6, 0, 0],
             "components": [{"type": "Light", "lightType": "Spot", "color": [1, 0.94, 0.8, 1], "intensity": 4.5,
                             "range": 42, "spotAngle": 56, "enabled": False}]}
            for side, s in (("L", -1), ("R", 1))]


def beam_at(lay, s):
    return [s * (lay["width"] / 2 - 0.3), lay["floor"] + 0.5, lay["length"] / 2 + 0.15]


def wipers(cab):
    """Two wiper blades at the foot of the windscreen as the driver sees it, lying along it at
    rest; Wipers sweeps them up while it rains."""
    objs, blades = [], []
    for k, u in enumerate((0.3, 0.66)):
        at = mm.cab_point(u, 0.74, 1.6)
        face = mm.facing_eye(at)
        oid = f"wiper{k}"
        objs.append({"id": oid, "name": "Wiper", "parent": cab, "position": in_cab(at),
                     "rotation": r3([face[0], face[1], 80])})
        objs.append({"name": "Blade", "parent": oid, "position": [0, 0.42, 0], "scale": [0.035, 0.84, 0.015],
                     "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0.3, 0.3, 0.32, 1],
                                     "castShadows": False}]})
        blades.append(f"#{oid}")
    objs.append({"id": "wipers", "name": "Wipers", "parent": cab,
                 "components": [{"type": "Wipers", "Blades": blades, "sweepDegrees": -100}]})
    return objs


def bus_visuals(root, wheel_ids, door_id, cab="fpsetup"):
    """The look of a bus base template, for bus 1's model (the slots' overrides switch models):
    its shell on SHELL_LAYER, its saloon, a model wheel following each wheel collider, the lamps
    (the brake lamps light through their emission), the door panel under the door animator's
    object, swinging on "Open" and "Close", and the first-person cab's parts under `cab`."""
    model = bus_model_name(1)
    lay = bus_layout(1)
    objs = [
        {"id": "shell", "name": "Shell", "parent": root, "layer": SHELL_LAYER, "components": [mesh(model, "body")]},
        {"id": "saloon", "name": "Saloon", "parent": root, "components": [mesh(model, "interior")]},
    ]
    for label, wid in wheel_ids.items():
        objs.append({"id": f"{wid}_model", "name": f"Wheel{label}", "parent": root,
                     "position": r3(lay["wheels"][label]),
                     "components": [{"type": "WheelModel", "wheel": f"#{wid}:WheelCollider"},
                                    mesh(model, f"wheel_{label}")]})
    for oid, node in (("headlamps", "lamp_head"), ("brakelamps", "lamp_brake"),
                      ("indicatorleft", "lamp_indicator_L"), ("indicatorright", "lamp_indicator_R")):
        objs.append({"id": oid, "name": oid.capitalize(), "parent": root, "layer": SHELL_LAYER,
                     "components": [mesh(model, node)]})
    objs.append({"id": "doorpanel", "name": "Doorpanel", "parent": door_id, "layer": SHELL_LAYER,
                 "components": [mesh(model, "door_front")]})
    objs += cab_visuals(cab, model, lay, root)
    objs += head_beams(root, lay) + destination_board(root, lay) + wipers(cab)
    return objs


def door_animation(panel_id="doorpanel"):
    """Components for the door animator's object: the panel swings out on "Open" and back on
    "Close", with the door sounds."""
    return [{"type": "PoseAnimator", "parts": [f"#{panel_id}"], "states": ["Close", "Open"],
             "rotations": [[0, 0, 0], [0, -100, 0]], "blendTime": 0.6},
            {"type": "AnimatorSounds", "states": ["Open", "Close"],
             "sounds": [f"#{panel_id}_open:AudioSource", f"#{panel_id}_close:AudioSource"]}]


def door_sounds(panel_id="doorpanel"):
    return [{"id": f"{panel_id}_open", "name": "Dooropen", "parent": panel_id,
             "components": [{"type": "AudioSource", "clip": "door_open", "playOnAwake": False, "spatialBlend": 1,
                             "minDistance": 4}]},
            {"id": f"{panel_id}_close", "name": "Doorclose", "parent": panel_id,
             "components": [{"type": "AudioSource", "clip": "door_close", "playOnAwake": False, "spatialBlend": 1,
                             "minDistance": 4}]}]


def bus_sounds(root):
    """The bus's own sound objects and its BusAudio and ImpactSound (for the root's components)."""
    objs = []
    for oid, clip, loop, vol in (("enginesound", "engine_bus", True, 0.6), ("brakesound", "brake_hiss", False, 0.7),
                                 ("hornsound", "horn", False, 0.9), ("hitsound", "hit", False, 0.8),
                                 ("crashsound", "crash", False, 1.0)):
        objs.append({"id": oid, "name": oid.capitalize(), "parent": root,
                     "components": [{"type": "AudioSource", "clip": clip, "loop": loop, "volume": vol,
                                     "playOnAwake": False, "spatialBlend": 0.6, "minDistance": 6}]})
    components = [
        {"type": "BusAudio", "engine": "#enginesound:AudioSource", "brakes": "#brakesound:AudioSource",
         "horn": "#hornsound:AudioSource"},
        {"type": "ImpactSound", "knock": "#hitsound:AudioSource", "crash": "#crashsound:AudioSource"},
    ]
    return objs, components


def bus_overrides(n, wheel_ids, door_id):
    """What slot n changes in the base: its model on every part, the wheel colliders where its
    model's wheels are, the door where its model's door is."""
    model = bus_model_name(n)
    lay = bus_layout(n)
    over = {"shell": {"MeshRenderer": {"model": model}}, "saloon": {"MeshRenderer": {"model": model}},
            "doorpanel": {"MeshRenderer": {"model": model}}}
    for oid in ["headlamps", "brakelamps", "indicatorleft", "indicatorright"] + CAB_MODEL_PARTS:
        over[oid] = {"MeshRenderer": {"model": model}}
    for label, wid in wheel_ids.items():
        x, y, z = lay["wheels"][label]
        over[wid] = {"position": r3([x, 0.8, z])}
        over[f"{wid}_model"] = {"position": r3([x, y, z]), "MeshRenderer": {"model": model}}
    dx, _, dz = lay["door"]
    over[door_id] = {"position": r3([dx, 0, dz])}
    # The beams at this model's lamps, the display on its board, stretched to the board's width.
    for side, s in (("L", -1), ("R", 1)):
        over[f"headbeam{side}"] = {"position": r3(beam_at(lay, s))}
    first = bus_layout(1)["sign"]["size"][0]
    over["destboard"] = {"position": r3(board_at(lay)), "scale": r3([lay["sign"]["size"][0] / first, 1, 1])}
    return over


# ------------------------------------------------------------------ AI vehicles
# The model each AI vehicle template (1..11) wears, chosen to fit its hull's kind (car, van, truck).
AI_MODELS = ["hatchback", "saloon", "van", "estate", "truck", "pickup", "minivan", "suv", "lorry", "taxi", "police"]


def car_row(n):
    name = AI_MODELS[(n - 1) % len(AI_MODELS)]
    return next(row for row in mm.CARS if row[0] == name)


def car_model_name(n):
    return "car_" + car_row(n)[0]


def car_fit(n, hull_width, hull_length):
    """The scale that fits vehicle n's model over its hull's footprint (heights kept)."""
    _name, L, W, *_ = car_row(n)
    return [round(hull_width / W, 3), 1, round(hull_length / L, 3)]


def car_layout(n):
    name, L, W, H, _bonnet, _colour, kind = car_row(n)
    lay = mm.car_layout(L, W, H, kind)
    lay.update({"length": L, "width": W, "height": H, "kind": kind, "name": name})
    return lay


# ------------------------------------------------------------------ people
def person_model_name(k):
    return mm.PEOPLE[k % len(mm.PEOPLE)][0]


def person_visuals(parent, k, prefix):
    """A passenger's body and limbs under `parent` (the object with the Animator), and the
    PoseAnimator that walks and seats them on the animator's "Walk", "Sit" and "Idle"."""
    model = person_model_name(k)
    name, h, build, *_ = mm.PEOPLE[k % len(mm.PEOPLE)]
    leg_h = h * 0.47
    parts = {"body": (0, 0, 0), "leg_L": (-build * 0.24, leg_h, 0), "leg_R": (build * 0.24, leg_h, 0),
             "arm_L": (-(build / 2 + build * 0.1), leg_h + h * 0.3, 0), "arm_R": (build / 2 + build * 0.1, leg_h + h * 0.3, 0)}
    # The parts hang from a pivot that turns the waiting figure toward the bus (Lookatbus).
    objs = [{"id": f"{prefix}_figure", "name": "Figure", "parent": parent,
             "components": [{"type": "Lookatbus", "Swayphase": round(1.7 * k % 6.283, 3)}]}]
    for node, at in parts.items():
        objs.append({"id": f"{prefix}_{node}", "name": node.capitalize(), "parent": f"{prefix}_figure", "position": r3(at),
                     "components": [mesh(model, node)]})
    limbs = [f"#{prefix}_leg_L", f"#{prefix}_leg_R", f"#{prefix}_arm_L", f"#{prefix}_arm_R"]
    # Seated: thighs forward, arms on the knees, the whole body lower by most of a thigh.
    sit_drop = [0, -leg_h * 0.55, 0]
    anim = {"type": "PoseAnimator", "parts": limbs + [f"#{prefix}_body"], "states": ["Idle", "Walk", "Sit"],
            "rotations": [[0, 0, 0]] * 5 + [[0, 0, 0]] * 5 + [[-90, 0, 0], [-90, 0, 0], [-60, 0, 0], [-60, 0, 0], [0, 0, 0]],
            "offsets": [[0, 0, 0]] * 10 + [sit_drop] * 5,
            "swings": [0, 28, 0], "swingRate": 1.6, "blendTime": 0.3}
    return objs, anim


# ------------------------------------------------------------------ the street
def prop(oid, parent, model, pos, yaw=0, scale=None, name=None, layer=0):
    o = {"id": oid, "name": name or model.capitalize(), "parent": parent, "position": r3(pos),
         "components": [mesh(model)]}
    if yaw:
        o["rotation"] = [0, round(yaw % 360, 3), 0]
    if scale:
        o["scale"] = r3(scale)
    if layer:
        o["layer"] = layer
    return o


BUILDING_KINDS = [row[0] for row in mm.BUILDINGS]

"""How the game's things look: the scene objects that put the generated models (tools/make_models.py)
on buses, AI vehicles, passengers and the street, for the content generators to use. Every
function returns plain scene-file objects or override dictionaries; nothing here writes files.

The models are made from the same rows (BUSES, CARS, PEOPLE): a bus template takes its wheel
places, door and steering wheel from bus_layout(), so its wheel colliders sit in its model's
arches."""
import make_models as mm

WHITE = [1, 1, 1, 1]
SHELL_LAYER = 21  # the first-person view leaves a bus's outside out, and sees its saloon


def mesh(model, node=None, color=WHITE, **extra):
    c = {"type": "MeshRenderer", "model": model, "color": color}
    if node:
        c["node"] = node
    c.update(extra)
    return c


def r3(v):
    return [round(x, 3) for x in v]


# ------------------------------------------------------------------ buses
# Slots past the thirteen models repeat full-size ones (in a lighter tint).
REPEATS = ["city", "electric", "night"]


def bus_row(n):
    """The garage's bus n (1-based)."""
    if n <= len(mm.BUSES):
        return mm.BUSES[n - 1]
    name = REPEATS[(n - len(mm.BUSES) - 1) % len(REPEATS)]
    return next(row for row in mm.BUSES if row[0] == name)


def bus_model_name(n):
    return "bus_" + bus_row(n)[0]


def bus_layout(n):
    name, L, W, H, floor, _colour, _stripe, kind = bus_row(n)
    lay = mm.bus_layout(L, W, H, floor, kind)
    lay.update({"length": L, "width": W, "height": H, "floor": floor, "kind": kind, "name": name})
    return lay


def bus_display_name(n):
    return bus_row(n)[0].replace("_", " ").upper()


def bus_visuals(root, wheel_ids, door_id):
    """The look of a bus base template, for bus 1's model (the slots' overrides switch models):
    its shell on SHELL_LAYER, its saloon, a model wheel following each wheel collider, the lamps
    (the brake lamps light through their emission) and the door panel under the door animator's
    object, swinging on "Open" and "Close"."""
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
    for oid in ("headlamps", "brakelamps", "indicatorleft", "indicatorright"):
        over[oid] = {"MeshRenderer": {"model": model}}
    for label, wid in wheel_ids.items():
        x, y, z = lay["wheels"][label]
        over[wid] = {"position": r3([x, 0.8, z])}
        over[f"{wid}_model"] = {"position": r3([x, y, z]), "MeshRenderer": {"model": model}}
    dx, _, dz = lay["door"]
    over[door_id] = {"position": r3([dx, 0, dz])}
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
    objs = []
    for node, at in parts.items():
        objs.append({"id": f"{prefix}_{node}", "name": node.capitalize(), "parent": parent, "position": r3(at),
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

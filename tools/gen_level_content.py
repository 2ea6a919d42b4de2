#!/usr/bin/env python3
"""Builds the game's level content from the level table content/levels.json:

  content/templates/Prefabs/Busbase.json, TRUCK_1..15.json   the buses: one base, paint and power per slot
                                                             (power, mass, brakes, steering: content/buses.json)
  content/templates/Prefabs/AIbase.json, AI_Moving_Vehicle1..11.json   AI traffic: one base, shape and paints
  content/scenes/LEVEL<theme>_R.json   one scene per theme with the level groups of its levels

python3 tools/gen_level_content.py [OUTDIR]  (OUTDIR defaults to the repository this file sits in).
The output is committed; run this after editing the table or the generator. The same table gives the
same bytes: every random choice is drawn from a generator seeded per theme."""
import json, math, os, random, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import looks  # noqa: E402  the generated models on buses, vehicles, people and the street
import articulated  # noqa: E402  the articulated bus's rear half

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = sys.argv[1] if len(sys.argv) > 1 else REPO
TABLE = json.load(open(os.path.join(REPO, "content", "levels.json")))
BUS_TABLE = json.load(open(os.path.join(REPO, "content", "buses.json")))["buses"]

GREY = [0.32, 0.33, 0.35, 1]
# The building models each theme's blocks are made of (downtown, seafront, industrial).
BUILDING_KINDS = {1: ["building_office", "building_brick", "building_shop"],
                  2: ["building_house", "building_shop", "building_brick"],
                  3: ["building_warehouse", "building_brick", "building_office"]}

# Surfaces that wear a texture (tiled in world space, metres a tile); their colour then tints it.
SURFACE_TEXTURES = {"Surface": ("asphalt", 6), "Grass": ("grass", 8), "Pavement": ("pavement", 3),
                    "Beach": ("sand", 6), "Sea": ("water", 12), "Canal": ("water", 8), "Kerb": ("concrete", 2)}

def box_visual(name, parent, size, color, pos=(0, 0, 0), oid=None, mesh="box", active=True, layer=0, rot=None):
    renderer = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    if name in SURFACE_TEXTURES:
        tex, tile = SURFACE_TEXTURES[name]
        # The textures carry their own shade: the colour only leans the surface toward it.
        renderer.update({"texture": tex, "textureScale": tile,
                         "color": [round(min(1.0, 0.55 + c), 3) for c in color[:3]] + [color[3] if len(color) > 3 else 1]})
    o = {"name": name, "parent": parent, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in size],
         "components": [renderer]}
    if rot is not None: o["rotation"] = [round(v, 3) for v in rot]
    if oid: o["id"] = oid
    if not active: o["active"] = False
    if layer: o["layer"] = layer
    return o

# ------------------------------------------------------------------ the bus
SEATS = 12

# The driver's seat (the figure's origin, in the bus's frame), shoulders and arm bones: reaching
# every grip round the wheel from the seat behind it.
DRIVER_SEAT = (-0.7, 1.55, 4.05)
DRIVER_SHOULDERS = {"left": (-0.22, 0.87, 0.2), "right": (0.22, 0.87, 0.2)}
UPPER_ARM, FOREARM = 0.36, 0.38
SHIRT, SKIN, KNUCKLES, TROUSERS = [0.2, 0.3, 0.6, 1], [0.8, 0.6, 0.47, 1], [0.66, 0.48, 0.37, 1], [0.15, 0.15, 0.2, 1]

def driver_figure(oid, name, parent, seat, hands_component, body):
    """A driver at `seat` under `parent`: the animator and hands component on the figure's object,
    two arms of three bones each (upper arm, forearm, hand; each bone's object at its joint, its
    +Z toward the next, its mesh a child), and with `body` a torso, head and lap (on the shell
    layer, which the first-person view leaves out)."""
    arms = {side: [f"#{oid}_{side}{bone}" for bone in ("upperarm", "forearm", "hand")] for side in ("left", "right")}
    objs = [{"id": oid, "name": name, "parent": parent, "position": list(seat),
             "components": [{"type": "Animator", "parameters": ["leftOpen", "rightOpen"],
                             "leftArm": arms["left"], "rightArm": arms["right"]}, hands_component]}]
    if body:
        objs.append(box_visual("Torso", oid, [0.4, 0.42, 0.25], SHIRT, (0, 0.45, 0.1), mesh="capsule", layer=looks.SHELL_LAYER))
        objs.append(box_visual("Head", oid, [0.23, 0.25, 0.23], SKIN, (0, 1.1, 0.12), mesh="sphere", layer=looks.SHELL_LAYER))
        objs.append(box_visual("Lap", oid, [0.38, 0.16, 0.5], TROUSERS, (0, 0.02, 0.3), layer=looks.SHELL_LAYER))
    for side, (x, y, z) in DRIVER_SHOULDERS.items():
        upper, fore, hand = (f"{oid}_{side}{bone}" for bone in ("upperarm", "forearm", "hand"))
        Side = side.capitalize()
        objs.append({"id": upper, "name": f"{Side}upperarm", "parent": oid, "position": [x, y, z]})
        objs.append(box_visual("Sleeve", upper, [0.11, UPPER_ARM / 2 + 0.03, 0.11], SHIRT, (0, 0, UPPER_ARM / 2),
                               mesh="capsule", rot=(90, 0, 0)))
        objs.append({"id": fore, "name": f"{Side}forearm", "parent": upper, "position": [0, 0, UPPER_ARM]})
        objs.append(box_visual("Sleeve", fore, [0.095, FOREARM / 2, 0.095], SHIRT, (0, 0, FOREARM / 2 - 0.03),
                               mesh="capsule", rot=(90, 0, 0)))
        objs.append({"id": hand, "name": f"{Side}hand", "parent": fore, "position": [0, 0, FOREARM]})
        # A fist round the rim, its knuckles a shade darker.
        objs.append(box_visual("Fist", hand, [0.07, 0.05, 0.08], SKIN, (0, 0, 0)))
        objs.append(box_visual("Knuckles", hand, [0.072, 0.02, 0.05], KNUCKLES, (0, 0.02, 0.01)))
    return objs

def bus_base():
    objs = []
    root = "bus"
    seats = [f"seat{i}" for i in range(SEATS)]
    wheels = [("WheelFL", -1.1, 3.5), ("WheelFR", 1.1, 3.5), ("WheelRL", -1.1, -3.0), ("WheelRR", 1.1, -3.0)]
    objs.append({
        "id": root, "name": "TRUCK", "tag": "Player",
        # The layer AI drivers collide with, so bus and traffic meet; the wheels stay on layer 0,
        # which ignores AI parts, so the bus never rides up on a car.
        "layer": 13,
        "components": [
            {"type": "Rigidbody", "mass": 6000, "drag": 0.05, "angularDrag": 0.5, "centerOfMass": [0, 0.7, 0]},
            {"type": "BoxCollider", "size": [2.5, 2.5, 10.5], "center": [0, 2.0, 0]},
            {"type": "BusController", "playerControlled": True, "maxMotorTorque": 9000, "topSpeedKmh": 70},
            {"type": "CheckTrigger",
             "Seats": [f"#{s}" for s in seats], "Doorpoint": "#door",
             "Cameraposition": "#campos", "Mapset": "#mapset", "Smokeobj": "#smoke", "Fireobj": "#fire",
             "Driver": "#driver", "Playersteeringsetup": "#fpsetup", "Lookposition": "#lookpos",
             "_Thisrigidbody": "#bus:Rigidbody", "Dooranim": "#doors:Animator", "Trailer": "#trailer"},
            {"type": "Tyrecheck"},
        ]})
    # The look: the slot's model (its shell on layer 21, which the first-person view leaves out
    # for the cab inside Playersteeringsetup), its saloon, lamps, door and a model wheel on each
    # wheel collider.
    for name, x, z in wheels:
        objs.append({"id": name, "name": name, "parent": root, "position": [x, 0.8, z],
                     "components": [{"type": "WheelCollider", "radius": 0.5, "suspensionDistance": 0.3, "mass": 60}]})
    objs += looks.bus_visuals(root, BUS_WHEELS, "doors")
    sounds, listeners = looks.bus_sounds(root)
    objs[0]["components"] += listeners
    objs += sounds
    # The lamps' switches (headlights, indicators, hazards; the brake lamps follow the brake).
    objs[0]["components"].append({"type": "BusLamps", "tick": "#lampstick:AudioSource"})
    objs.append({"id": "lampstick", "name": "Indicatortick", "parent": root,
                 "components": [{"type": "AudioSource", "clip": "indicator_tick", "playOnAwake": False, "volume": 0.5}]})
    objs.append({"id": "seats", "name": "Seats", "parent": root})
    for i, s in enumerate(seats):
        row, side = divmod(i, 2)
        objs.append({"id": s, "name": f"Seat{i}", "parent": "seats",
                     "position": [-0.7 if side == 0 else 0.7, 1.3, round(2.6 - row * 1.2, 2)]})
    objs.append({"id": "door", "name": "Doorpoint", "parent": root, "position": [1.6, 0, 4.2]})
    objs.append({"id": "doors", "name": "Door", "parent": root, "position": [1.26, 0, 4.2],
                 "components": [{"type": "Animator", "parameters": ["Open", "Close"]}] + looks.door_animation()})
    objs += looks.door_sounds()
    objs.append({"id": "campos", "name": "Cameraposition", "parent": root, "position": [11, 4.5, 14]})
    objs.append({"id": "lookpos", "name": "Lookposition", "parent": root, "position": [1.6, 1.2, 4.2]})
    objs.append({"id": "mapset", "name": "Mapset", "parent": root, "active": False, "layer": 20})
    objs.append(box_visual("Marker", "mapset", [3, 0.1, 6], [0.1, 0.4, 1, 1], (0, 30, 0), layer=20))
    # Damage: smoke from the engine, then fire (the damage rule switches them on).
    objs.append({"id": "smoke", "name": "Smoke", "parent": root, "position": [0, 3.4, 4.2], "active": False,
                 "components": [{"type": "ParticleSystem", "rate": 18, "lifetime": 2.2, "velocity": [0, 1.4, 0],
                                 "spread": 0.5, "startSize": 0.6, "endSize": 2.4,
                                 "startColor": [0.3, 0.3, 0.3, 0.75], "endColor": [0.55, 0.55, 0.55, 0]}]})
    objs.append({"id": "fire", "name": "Fire", "parent": root, "position": [0, 3.3, 4.6], "active": False,
                 "components": [{"type": "ParticleSystem", "additive": True, "rate": 40, "lifetime": 0.6,
                                 "velocity": [0, 1.6, 0], "spread": 0.4, "buoyancy": 1, "startSize": 0.8,
                                 "endSize": 0.2, "startColor": [1, 0.6, 0.1, 0.9], "endColor": [1, 0.15, 0, 0]}]})
    # The driver's hands follow the wheel: it turns after the bus's steering and the hand targets
    # move through their grips around it (the hands component's own poses).
    grips = {"leftIkTarget": (-0.2, 0.05, 10), "leftIkTarget2": (-0.15, 0.18, 30), "leftIkTarget3": (0, 0.22, 60),
             "leftIkTarget4": (0.15, 0.18, 90), "leftIkTarget5": (0.2, 0.05, 120),
             "rightIkTarget": (0.2, 0.05, -10), "rightIkTarget2": (0.15, -0.15, -30), "rightIkTarget3": (0, -0.22, -60),
             "rightIkTarget4": (-0.15, -0.18, -90), "rightIkTarget5": (-0.2, -0.05, -120)}
    driver_hands = {"type": "hands", "Steeringobj": "#steeringwheel", "carController": "#bus:BusController",
                    "hintLeft": "#hintleft", "hintRight": "#hintright"}
    driver_hands.update({field: f"#grip_{field}" for field in grips})
    # The driver seen from outside: a seated figure whose arms the animator's inverse kinematics
    # puts on the grips. The first-person view hides it (the rules swap it for the cab), so the
    # cab has a pair of arms of its own on the same grips, with its own hands component, turning
    # the same wheel.
    objs += driver_figure("driver", "Driver", root, DRIVER_SEAT, driver_hands, body=True)
    objs.append({"id": "fpsetup", "name": "Playersteeringsetup", "parent": root, "position": list(looks.CAB_SETUP)})
    cab_seat = [round(DRIVER_SEAT[i] - looks.CAB_SETUP[i], 3) for i in range(3)]
    objs += driver_figure("cabdriver", "Cabdriver", "fpsetup", cab_seat, dict(driver_hands), body=False)
    # The cab as the driver sees it from the eye at (-0.7, 2.7, 4.0): the wheel and the dashboard
    # along the bottom of the view, the windscreen's frame around the road ahead.
    # The wheel turns about its own axis: a rim with a bright band at its top and three spokes.
    objs.append({"id": "steeringwheel", "name": "Steeringwheel", "parent": "fpsetup", "position": [0.1, 0.2, 0.15],
                 "rotation": [50, 0, 0]})
    objs.append({"name": "Rim", "parent": "steeringwheel",
                 "components": [{"type": "MeshRenderer", "model": "steering_wheel", "node": "body",
                                 "color": [1, 1, 1, 1], "castShadows": False}]})
    # The grips lie in the wheel's plane (the rig turned so its XY plane is the wheel's face).
    objs.append({"id": "handrig", "name": "Handrig", "parent": "fpsetup", "position": [0.1, 0.2, 0.15],
                 "rotation": [-40, 0, 0]})
    for field, (x, y, roll) in grips.items():
        objs.append({"id": f"grip_{field}", "name": "Grip", "parent": "handrig", "position": [x, y, 0],
                     "rotation": [0, 0, roll % 360]})
    for oid, x in (("hintleft", -0.4), ("hintright", 0.4)):
        objs.append({"id": oid, "name": "Hint", "parent": "handrig", "position": [x, -0.3, -0.3]})
    cab = [("Dashboard", [2.4, 0.5, 0.45], (0.8, -0.1, 0.4), [0.18, 0.18, 0.2, 1]),
           ("Pillarleft", [0.1, 1.05, 0.1], (-0.45, 0.6, 0.6), [0.15, 0.15, 0.17, 1]),
           ("Pillarright", [0.1, 1.05, 0.1], (2.05, 0.6, 0.6), [0.15, 0.15, 0.17, 1]),
           ("Roofedge", [2.5, 0.2, 0.4], (0.8, 1.15, 0.5), [0.15, 0.15, 0.17, 1])]
    for name, size, pos, color in cab:
        objs.append(box_visual(name, "fpsetup", size, color, pos))
    # The roof rack the level's cargo rides in (each level brings its own, see cargo()).
    # Its rails are a kinematic body of their own that follows the bus: they hold sliding crates,
    # and their trigger contacts are not the bus's (a zone must see the bus once).
    objs.append({"id": "trailer", "name": "Trailer", "parent": root, "tag": "Trailer", "position": [0, 3.3, -2.5],
                 "components": [{"type": "Rigidbody", "mass": 50, "isKinematic": True, "useGravity": False}]})
    objs.append(box_visual("Rack", "trailer", [2.2, 0.08, 4.0], [0.25, 0.25, 0.25, 1], (0, 0, 0)))
    for k, (x, z, sx, sz) in enumerate([(-1.15, 0, 0.1, 4.4), (1.15, 0, 0.1, 4.4), (0, -2.15, 2.4, 0.1), (0, 2.15, 2.4, 0.1)]):
        objs.append({"id": f"rail{k}", "name": "Rail", "parent": "trailer", "tag": "Trailer", "position": [x, 0.45, z],
                     "components": [{"type": "BoxCollider", "size": [sx, 0.7, sz]}]})
        objs.append(box_visual("Railbar", f"rail{k}", [sx, 0.7, sz], [0.3, 0.3, 0.32, 1]))
    return {"name": "Prefabs/Busbase", "objects": objs}

BUS_WHEELS = {"FL": "WheelFL", "FR": "WheelFR", "RL": "WheelRL", "RR": "WheelRR"}

def bus_spec(n):
    """Bus n's row of the bus table (1-based); a slot past the table repeats its model's row."""
    model = looks.bus_row(n)[0]
    if n <= len(BUS_TABLE):
        assert BUS_TABLE[n - 1]["model"] == model, f"bus {n}: the table says {BUS_TABLE[n - 1]['model']}, the models {model}"
        return BUS_TABLE[n - 1]
    return next(b for b in BUS_TABLE if b["model"] == model)

def truck(n, paint):
    # The slot's own model on the one base, its collider and wheels where that model has them,
    # and the slot's drivetrain and body from the bus table. Slots past the models' count repeat
    # them in a lighter tint.
    over = looks.bus_overrides(n, BUS_WHEELS, "doors")
    lay = looks.bus_layout(n)
    L, W, H, floor = lay["length"], lay["width"], lay["height"], lay["floor"]
    spec = bus_spec(n)
    over["bus"] = {"BusController": {"maxMotorTorque": spec["torque"], "topSpeedKmh": spec["topSpeed"],
                                     "maxBrakeTorque": spec["brake"], "maxSteerAngle": spec["steer"]},
                   "Rigidbody": {"mass": spec["mass"]},
                   # Its underside at the base's 0.75 m whatever the model: clear of kerbs and ramps,
                   # low enough that the AI drivers' sensor rays (0.9 m up their cars) meet it.
                   "BoxCollider": {"size": [round(W, 3), round(H - 0.75, 3), round(L, 3)],
                                   "center": [0, round((0.75 + H) / 2, 3), 0]}}
    dx, _, dz = lay["door"]
    over["door"] = {"position": [round(dx + 0.4, 3), 0, round(dz - 0.55, 3)]}
    over["lookpos"] = {"position": [round(dx + 0.4, 3), 1.2, round(dz - 0.55, 3)]}
    # The roof rack rides just above this slot's roof, clear of its body, and on it end to end.
    over["trailer"] = {"position": [0, round(H + 0.05, 3), round(max(-2.5, -L / 2 + 2.3), 3)]}
    if n > len(looks.mm.BUSES):
        over["shell"]["MeshRenderer"]["color"] = [0.85, 0.92, 1.0, 1]
    return articulated.articulate(n, {"name": f"TRUCK_{n}", "objects": [{
        "template": "Prefabs/Busbase", "id": "bus", "name": f"TRUCK_{n}", "overrides": over}]}, spec)

# ------------------------------------------------------------------ AI traffic
# Eleven vehicles on one chassis: body shape and paints vary. The driver's object (the first
# child) is on layer 8; its front ray origins stand ahead of every collider of its own, so the
# rays never meet the vehicle itself.
AI_SHAPES = {  # name: (body size, body centre height, has a cab)
    "car": ([1.8, 1.0, 4.2], 1.0, True),
    "van": ([1.9, 1.9, 4.6], 1.45, False),
    "truck": ([2.1, 2.2, 4.8], 1.6, False),
}
AI_KINDS = [("car", [[0.8, 0.1, 0.1, 1], [0.1, 0.3, 0.8, 1], [0.9, 0.9, 0.9, 1]]),
            ("car", [[0.1, 0.1, 0.12, 1], [0.6, 0.6, 0.62, 1]]),
            ("van", [[0.95, 0.95, 0.95, 1], [0.9, 0.8, 0.2, 1]]),
            ("car", [[0.2, 0.55, 0.3, 1], [0.45, 0.2, 0.15, 1]]),
            ("truck", [[0.25, 0.35, 0.6, 1], [0.7, 0.3, 0.1, 1]]),
            ("car", [[0.95, 0.55, 0.1, 1]]),
            ("van", [[0.3, 0.3, 0.3, 1], [0.55, 0.7, 0.85, 1]]),
            ("car", [[0.6, 0.1, 0.5, 1], [0.85, 0.85, 0.5, 1]]),
            ("truck", [[0.8, 0.8, 0.78, 1]]),
            ("car", [[0.95, 0.85, 0.1, 1]]),         # taxi
            ("car", [[0.1, 0.15, 0.35, 1]])]         # police, with a siren

def ai_parts(kind):
    """Where the shape-dependent parts of a vehicle go: part id -> object keys and component fields."""
    body, body_y, _ = AI_SHAPES[kind]
    half = body[2] / 2
    top = body_y + body[1] / 2
    parts = {
        "hull": {"BoxCollider": {"size": [body[0], round(top - 0.2, 3), body[2]], "center": [0, round((top + 0.2) / 2, 3), 0]}},
        "FrontLeft": {"position": [-0.8, 0.6, round(half - 0.8, 3)]}, "FrontRight": {"position": [0.8, 0.6, round(half - 0.8, 3)]},
        "RearLeft": {"position": [-0.8, 0.45, round(-half + 0.8, 3)]}, "RearRight": {"position": [0.8, 0.45, round(-half + 0.8, 3)]},
        "brakeL": {"position": [-0.6, body_y, round(-half - 0.3, 3)]}, "brakeR": {"position": [0.6, body_y, round(-half - 0.3, 3)]},
        "sirenbox": {"position": [0, round(top + 0.7, 3), 0]},
        # The stop trigger stands a little out of the front, short of the ray origins.
        "stoptrigger": {"position": [0, body_y, round(half + 0.1, 3)], "BoxCollider": {"size": [body[0], 0.8, 0.4]}},
    }
    for oid, x in (("rayleft", -0.7), ("raycenter", 0), ("rayright", 0.7)):
        parts[oid] = {"position": [x, 0.9, round(half + 0.4, 3)]}
    return parts

def ai_base():
    kind, paints = AI_KINDS[0]
    parts = ai_parts(kind)
    objs = [{"id": "root", "name": "AI_Moving_Vehicle"}]
    car = {"id": "car", "name": "Vehicle", "parent": "root", "tag": "AI", "layer": 8, "components": [
        {"type": "Rigidbody", "mass": 1200, "drag": 0, "angularDrag": 0.5, "centerOfMass": [0, 0.3, 0]},
        {"type": "MovingAICar",
         "FrontLeftWheel": "#FrontLeft:WheelCollider", "FrontRightWheel": "#FrontRight:WheelCollider",
         "RearLeftWheel": "#RearLeft:WheelCollider", "RearRightWheel": "#RearRight:WheelCollider",
         "vehicleCenterOfMass": 0.3, "steeringSharpness": 15, "Speedofvehicle": 3,
         "CarBody": "#body", "CarBodyMaterial": [[1, 1, 1, 1]], "Vehiclesound": "engine_car",
         # The siren's source is on every vehicle, silent without a clip; the police car has one.
         "Sirensoundclip": None, "Thisaudio": "#car:AudioSource", "Siresound": "#sirenbox:AudioSource",
         "Raycastobj": "#raycenter", "RaycastobjLeft": "#rayleft", "RaycastobjRight": "#rayright",
         "Brakelights": ["#brakeL:Light", "#brakeR:Light"], "Brakelampmesh": "#brakelamps:MeshRenderer",
         "Iscop": False},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1}]}
    objs.append(car)
    # The hull is a child of the driver's object, so another vehicle's stop trigger that runs into
    # it finds this driver on its parent. Down to 0.2 above the road: the vehicle rests on it while
    # its wheels are off (its first 2 s).
    objs.append({"id": "hull", "name": "Hull", "parent": "car", "layer": 8, "components": [
        {"type": "BoxCollider", **parts["hull"]["BoxCollider"]}]})
    # The look: vehicle 1's model over the hull's footprint (each vehicle's override puts on its
    # own), its brake lamps, and a model wheel on each wheel collider.
    model = looks.car_model_name(1)
    objs.append({"id": "body", "name": "Body", "parent": "car", "layer": 8, "scale": ai_fit(1, kind),
                 "components": [looks.mesh(model, "body")]})
    objs.append({"id": "brakelamps", "name": "Brakelamps", "parent": "body", "layer": 8,
                 "components": [looks.mesh(model, "lamp_brake")]})
    for name, label in (("FrontLeft", "FL"), ("FrontRight", "FR"), ("RearLeft", "RL"), ("RearRight", "RR")):
        objs.append({"id": name, "name": name, "parent": "car", "layer": 14, "position": parts[name]["position"],
                     "components": [{"type": "WheelCollider", "radius": 0.4, "suspensionDistance": 0.2, "mass": 20}]})
        objs.append({"id": f"{name}_model", "name": "Tyre", "parent": "car", "layer": 8,
                     "components": [{"type": "WheelModel", "wheel": f"#{name}:WheelCollider"},
                                    looks.mesh(model, f"wheel_{label}")]})
    for oid, name in (("rayleft", "RaycastLeft"), ("raycenter", "Raycast"), ("rayright", "RaycastRight")):
        objs.append({"id": oid, "name": name, "parent": "car", "layer": 8, "position": parts[oid]["position"]})
    for oid in ("brakeL", "brakeR"):
        objs.append({"id": oid, "name": "Brakelight", "parent": "car", "layer": 8, "position": parts[oid]["position"],
                     "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.05, 0.05, 1],
                                     "intensity": 1.2, "range": 3}]})
    objs.append({"id": "sirenbox", "name": "Siren", "parent": "car", "layer": 8, "active": False,
                 "position": parts["sirenbox"]["position"], "scale": [1.0, 0.15, 0.3],
                 "components": [{"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1},
                                {"type": "MeshRenderer", "mesh": "box", "color": [0.2, 0.3, 1.0, 1]}]})
    st = parts["stoptrigger"]
    objs.append({"id": "stoptrigger", "name": "Stoptrigger", "parent": "car", "layer": 8, "position": st["position"],
                 "components": [{"type": "BoxCollider", "size": st["BoxCollider"]["size"], "isTrigger": True},
                                {"type": "CheckAIplayers"}]})
    return {"name": "Prefabs/AIbase", "objects": objs}

def ai_fit(n, kind):
    body = AI_SHAPES[kind][0]
    return looks.car_fit(n, body[0], body[2])

def ai_vehicle(n, kind, paints):
    over = ai_parts(kind) if kind != AI_KINDS[0][0] else {}
    over = {k: v for k, v in over.items()}
    model = looks.car_model_name(n)
    # The model carries the paint; the driver's colour pick leaves it as it is.
    over["body"] = {"position": [0, 0, 0], "scale": ai_fit(n, kind), "MeshRenderer": {"model": model}}
    over["brakelamps"] = {"MeshRenderer": {"model": model}}
    for name in ("FrontLeft", "FrontRight", "RearLeft", "RearRight"):
        over[f"{name}_model"] = {"MeshRenderer": {"model": model}}
    car = {"MovingAICar": {"CarBodyMaterial": [[1, 1, 1, 1]]}}
    if n == 11:
        car["MovingAICar"].update({"Sirensoundclip": "siren_police", "Iscop": True})
        over["sirenbox"] = {"active": True, "position": [0, 0, 0], "scale": [1, 1, 1],
                            "MeshRenderer": {"model": model, "node": "lamp_siren", "color": [1, 1, 1, 1]}}
    over["car"] = car
    return {"name": f"Prefabs/AI_Moving_Vehicle{n}", "objects": [{
        "template": "Prefabs/AIbase", "id": "root", "name": f"AI_Moving_Vehicle{n}", "overrides": over}]}

# ------------------------------------------------------------------ the level scenes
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
def p3(p, y=0.0):
    """A map point on the ground of the theme being built (a hill's road lifts it), `y` above that."""
    return [r3(p[0]), r3(TERRAIN.at(p) + y) + 0.0, r3(p[1])]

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

class Scene:
    def __init__(self):
        self.objs = []
        self.ids = set()
    def add(self, o):
        if "id" in o:
            assert o["id"] not in self.ids, o["id"]
            self.ids.add(o["id"])
        self.objs.append(o)
        return o

def trigger_box(size, center_y=2.0):
    return {"type": "BoxCollider", "size": size, "center": [0, center_y, 0], "isTrigger": True}

CANAL_END = 695.0  # where the industrial canal ends, under the ring road's east side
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

TERRAIN = Terrain({})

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

def build_world(s, tn, theme, rng, keepout, bays):
    segs, nodes = streets_of(theme), nodes_of(theme)
    x0, z0, x1, z1 = theme["bounds"]
    s.add({"name": "Directional Light", "rotation": theme["sunRotation"],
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
                           "components": [looks.mesh(kind, color=[r3(min(1.0, 0.35 + shade)), r3(min(1.0, 0.35 + shade)),
                                                                  r3(min(1.0, 0.35 + shade)), 1])]})
                t += w + rng.uniform(2, 6)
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
    night = theme.get("night", False)
    for k, (p, y, side) in enumerate(spots[theme["trees"]: theme["trees"] + theme["lamps"]]):
        lid = f"lamp{k}"
        # The lamp's arm reaches over the road.
        s.add(looks.prop(lid, "street", "lamp_post", tuple(p3(p)), yaw=y + (90 if side > 0 else 270), name="Lamp"))
        if night:
            s.add({"name": "Glow", "parent": lid, "position": [0, 5.7, 1.1],
                   "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.8, 0.5, 1], "intensity": 1.4, "range": 14}]})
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

def leg_length(route, i): return length(sub(tuple(route[i + 1]), tuple(route[i])))

def ring_clear(lv, p, what):
    for c in TERRAIN.rings:
        assert length(sub(p, c)) > TERRAIN.outer(c) + 2, f"level {lv['number']}: {what} in the roundabout at {c}"

def route_plan(lv):
    """The bus's way through a level, in driving order: (kind, point, heading, extra)."""
    route = [tuple(p) for p in lv["route"]]
    TERRAIN.check_way(route, f"level {lv['number']}")
    assert route[0] not in TERRAIN.rings and route[-1] not in TERRAIN.rings, f"level {lv['number']}: starts or ends in a roundabout"
    last = len(route) - 2
    events = {i: [] for i in range(last + 1)}
    for k, st in enumerate(lv["stops"]):
        events[st["leg"]].append((st["at"], "Stop", k + 1, st))
    assert lv["finish"]["leg"] == last, f"level {lv['number']}: the finish is on the last leg"
    events[last].append((lv["finish"]["at"], "Finish", 0, lv["finish"]))
    plan = []
    for i in range(last + 1):
        a, b = route[i], route[i + 1]
        L = leg_length(route, i)
        d = unit(sub(b, a))
        # A stop's way in and out stays clear of a roundabout at either end of its leg.
        lo = TERRAIN.outer(a) + 28 if a in TERRAIN.rings else 24
        hi = TERRAIN.outer(b) + 28 if b in TERRAIN.rings else 24
        for at, kind, no, ev in sorted(events[i], key=lambda e: e[0]):
            assert lo <= at <= L - (6 if kind == "Finish" else hi), f"level {lv['number']}: {kind} at {at} of leg {i} ({L:.0f} m)"
            plan.append(("W", lane_point(a, b, at - 20, LANE), d, None))
            plan.append((kind, lane_point(a, b, at, STOP), d, no))
            if kind == "Finish": return plan
            plan.append(("W", lane_point(a, b, at + 20, LANE), d, None))
        c = route[i + 2]
        if b in TERRAIN.rings:
            plan += [("W", p, d, None) for p in TERRAIN.ring_path(b, d, unit(sub(c, b)))]
        else:
            plan += [("W", p, d, None) for p in TERRAIN.turn(a, b, c, LANE)]
    return plan

def ai_loop(loop, name):
    """The AI lane round a loop, in waypoints at most 40 m apart; and the level stretches a car
    can start on."""
    pts = [tuple(p) for p in loop]
    TERRAIN.check_way(pts, f"AI loop {name}", closed=True)
    n = len(pts)
    path = []
    for i in range(n):
        a, b, c = pts[i - 1], pts[i], pts[(i + 1) % n]
        if b in TERRAIN.rings: path += TERRAIN.ring_path(b, unit(sub(b, a)), unit(sub(c, b)))
        else: path += TERRAIN.turn(a, b, c, LANE)
    wps, starts = [], []
    m = len(path)
    for i in range(m):
        a, b = path[i], path[(i + 1) % m]
        L = length(sub(b, a))
        pieces = max(1, math.ceil(L / 40))
        d = unit(sub(b, a))
        for k in range(1, pieces + 1):
            p = add(a, mul(sub(b, a), k / pieces))
            st = add(p, mul(d, -20))
            # A car is put down level, so it starts where the road is.
            if L / pieces >= 24 and abs(TERRAIN.at(add(st, mul(d, 5))) - TERRAIN.at(add(st, mul(d, -5)))) < 0.02:
                starts.append((st, yaw(sub(b, a))))
            wps.append(p)
    return wps, starts

def level_group(s, lv, theme, scene_signals):
    n = lv["number"]
    route = [tuple(p) for p in lv["route"]]
    L = f"Level{n}"
    s.add({"id": L, "name": L, "active": False})
    rid = f"Route{n}"
    s.add({"id": rid, "name": rid, "parent": L})
    seat = 0
    pas = []
    stop_no = 0
    for k, (kind, p, d, no) in enumerate(route_plan(lv)):
        wname = {"W": f"Waypoint{k}", "Stop": f"Stop{no}", "Finish": "Finish"}[kind]
        s.add({"id": f"L{n}_wp{k}", "name": wname, "parent": rid, "position": p3(p)})
        if kind == "W": continue
        zid = f"L{n}_{'stop%d' % no if kind == 'Stop' else 'finish'}"
        zname = f"L{n}Busstop{no}" if kind == "Stop" else f"L{n}Finishpoint"
        y = r3(yaw(d))
        if kind == "Stop":
            # The zone reaches from the lane's middle to the bay's kerb, so a bus that stands in the
            # lane beside the stop is in it and told to pull in; it is served only in the bay
            # (Parkingslot's bay, the painted one). Rays pass it (layer 2), so traffic looks past.
            lane_side, kerb_side = LANE - STOP, BAY + BAY_W / 2 - STOP
            zone = {"type": "BoxCollider", "size": [r3(kerb_side - lane_side), 4, BAY_PAINT + 10],
                    "center": [r3((kerb_side + lane_side) / 2), 2.0, 0], "isTrigger": True}
        else:
            # The finish completes on entering: its zone is where it has always been.
            zone = trigger_box([5, 4, 14])
        s.add({"id": zid, "name": zname, "parent": L, "tag": "Parkingslot" if kind == "Stop" else "Finishpoint",
               "position": p3(p), "rotation": [0, y, 0], "layer": 2 if kind == "Stop" else 0,
               "components": [zone,
                              {"type": "Parkingslot", "Finishpointanim": f"#{zid}_marker",
                               "Boardinggroup": no if kind == "Stop" else 0,
                               "Baycenter": [r3(BAY - STOP), 0, 0], "Baysize": [BAY_W, 0, BAY_PAINT],
                               "_Checkmapobjref": f"#{zid}_icon:CheckMapobject"}]})
        # The painted bay, on the bay's surface (the street's paving takes it in, build_world):
        # a tinted fill and a solid border the driver sees from the cab.
        color = [0.1, 0.75, 0.25, 0.6] if kind == "Stop" else [1.0, 0.8, 0.1, 0.6]
        line = [0.98, 0.85, 0.1, 1] if kind == "Stop" else [0.95, 0.95, 0.9, 1]
        s.add({"id": f"{zid}_marker", "name": "Marker", "parent": zid, "position": [r3(BAY - STOP), 0, 0]})
        s.add(box_visual("Fill", f"{zid}_marker", [BAY_W - 0.3, 0.02, BAY_PAINT - 0.3], color, (0, 0.008, 0)))
        for x, w, l, z in ((-(BAY_W / 2 - 0.15), 0.3, BAY_PAINT, 0), (BAY_W / 2 - 0.15, 0.3, BAY_PAINT, 0),
                           (0, BAY_W, 0.3, -(BAY_PAINT / 2 - 0.15)), (0, BAY_W, 0.3, BAY_PAINT / 2 - 0.15)):
            s.add(box_visual("Line", f"{zid}_marker", [w, 0.02, l], line, (x, 0.012, z)))
        s.add({"id": f"{zid}_icon", "name": "Mapicon", "parent": zid,
               "components": [{"type": "CheckMapobject", "Playerobj": "#playerdummy", "Iconobj": f"#{zid}_iconimg"}]})
        s.add(box_visual("Icon", f"{zid}_icon", [8, 0.1, 8], color[:3] + [1], (0, 30, 0), oid=f"{zid}_iconimg", layer=20))
        if kind != "Stop": continue
        if lv["stops"][no - 1].get("leadIn"):
            # A newcomer's first stop: arrows in the lane leading over into the bay.
            for z, x, turn in ((-30, LANE - STOP, 0), (-21, LANE - STOP + 0.6, 20), (-13, LANE - STOP + 2.0, 30)):
                e = add(mul(d, math.cos(math.radians(turn))), mul(right(d), math.sin(math.radians(turn))))
                arrow(s, L, add(add(p, mul(d, z)), mul(right(d), x)), e, line)
        s.add(looks.prop(f"{zid}_shelter", zid, "shelter", (5.4, 0, 2), name="Shelter"))
        s.add(looks.prop(f"{zid}_sign", zid, "sign_bus", (4.0, 0, -5), yaw=270, name="Stopsign"))
        for q in range(lv["stops"][no - 1]["passengers"]):
            pid = f"L{n}_s{no}_p{q}"
            figure, walk = looks.person_visuals(pid, n + no + q, pid)
            s.add({"id": pid, "name": f"L{n}Passenger{no}_{q + 1}", "parent": zid,
                   "position": [4.2, 0, r3(-3 + 2 * q)], "rotation": [0, 270, 0],
                   "components": [{"type": "Animator", "parameters": ["Idle", "Walk", "Sit"]},
                                  {"type": "Charactermove", "Level": no, "SeatNumber": seat, "Speed": 3}, walk]})
            for o in figure:
                s.add(o)
            pas.append(f"#{pid}:Charactermove")
            seat += 1
    assert seat <= SEATS, f"level {n}: {seat} passengers for {SEATS} seats"
    # The level's own bays carry the bus (their look is the town's, build_world); a bank under
    # one on a hill carries it and the pavement behind it, short of the street's own surface.
    for k, (p, q, side) in enumerate(bay_runs(bays_of([lv]))):
        road_box(s, f"L{n}_bay{k}", L, p, q, BAY_W, bank=(BAY_W + 3.6, side * 1.8), visual=False)
    cargo(s, lv, L)
    s.add({"id": f"L{n}_passengers", "name": "Passengers", "parent": L,
           "components": [{"type": "CharactersHandler", "_Allchars": pas}]})
    # A light before each listed junction, facing the bus, so AI traffic driving the same way stops
    # at it too. Green first: the bus pays only on red.
    for k, j in enumerate(lv["lights"]):
        a, b = route[j - 1], route[j]
        assert b not in TERRAIN.rings, f"level {n}: a red light at the roundabout at {b}"
        d = unit(sub(b, a))
        p = lane_point(a, b, leg_length(route, j - 1) - LIGHT_BACK, LANE)
        lid = f"L{n}_red{k}"
        s.add({"template": "Prefabs/TrafficLight", "id": lid, "name": f"Redsignal{k + 1}", "parent": L,
               "position": p3(p), "rotation": [0, r3((yaw(d) + 180) % 360), 0],
               "overrides": {"light": {"CheckSignal": {"Trafficsignal": "Green" if k % 2 == 0 else "Red"}}}})
        scene_signals.append(f"#{lid}")
    for k, st in enumerate(lv["stars"]):
        p = lane_point(route[st["leg"]], route[st["leg"] + 1], st["at"], LANE)
        ring_clear(lv, p, f"star {k + 1}")
        s.add({"id": f"L{n}_star{k}", "name": f"Star{k + 1}", "parent": L, "tag": "Star", "position": p3(p),
               "components": [{"type": "SphereCollider", "radius": 1.5, "center": [0, 1.5, 0], "isTrigger": True}]})
        s.add(box_visual("Shape", f"L{n}_star{k}", [1, 1, 1], [1, 0.85, 0.1, 1], (0, 1.5, 0), mesh="sphere"))
    for k, sv in enumerate(lv["saves"]):
        a, b = route[sv["leg"]], route[sv["leg"] + 1]
        p = lane_point(a, b, sv["at"], LANE)
        ring_clear(lv, p, f"save point {k + 1}")
        s.add({"id": f"L{n}_save{k}", "name": f"Savepoint{k + 1}", "parent": L, "tag": "Savepoint",
               "position": p3(p), "rotation": [0, r3(yaw(sub(b, a))), 0], "components": [trigger_box([6, 4, 2])]})
    cx, cz = lv["crash"]
    s.add({"id": f"L{n}_crash", "name": "Crashpoint", "parent": L, "tag": "Crashpoint", "position": [cx, 0, cz],
           "components": [trigger_box([10, 4, 4])]})
    s.add(box_visual("Barrier", f"L{n}_crash", [10, 1, 0.5], [0.9, 0.5, 0.1, 1], (0, 0.5, 0)))
    # Life on the pavements (after the crash point: the level's first "Crashpoint" is its own).
    for k, cr in enumerate(lv.get("crossings", [])):
        crossing(s, lv, k, cr, L)
    for k, pk in enumerate(lv.get("parked", [])):
        parked_car(s, lv, k, pk, L)
    # Traffic: a loop of the theme's streets in the right-hand lane, crossing or sharing the
    # bus's route, and the cars that start on it.
    wps, starts = ai_loop(theme["aiLoops"][lv["ai"]["loop"]], lv["ai"]["loop"])
    aid = f"L{n}_airoute"
    s.add({"id": aid, "name": "AIRoute", "parent": L})
    for k, p in enumerate(wps):
        s.add({"id": f"L{n}_aiwp{k}", "name": f"AIWaypoint{k}", "parent": aid, "tag": "Waypoint", "position": p3(p),
               "components": [{"type": "SphereCollider", "radius": 1.5, "center": [0, 1, 0], "isTrigger": True}]})
    # The loop wraps one waypoint before the end of the list, so the last one is never a target.
    s.add({"id": f"L{n}_aiwpend", "name": "AIWaypointEnd", "parent": aid, "position": p3(wps[0])})
    start = lane_point(route[0], route[1], 0, LANE)
    starts = [st for st in starts if length(sub(st[0], start)) > 40]
    cars = lv["ai"]["cars"]
    assert cars <= len(starts), f"level {n}: {cars} cars for {len(starts)} places on loop {lv['ai']['loop']}"
    chosen = [starts[int(i * len(starts) / cars)] for i in range(cars)]
    s.add({"id": f"L{n}_aimarkers", "name": "AIMarkers", "parent": L})
    for k, (p, y) in enumerate(chosen):
        s.add({"id": f"L{n}_aimarker{k}", "name": f"AIMarker{k}", "parent": f"L{n}_aimarkers", "position": p3(p),
               "rotation": [0, r3(y), 0]})
    s.add({"id": f"L{n}_aispawner", "name": "AIspawner", "parent": L,
           "components": [{"type": "CreateAIplayers", "Allvehicles": [f"#L{n}_aimarker{k}" for k in range(cars)],
                           "Waypointscontainers": [f"#{aid}"]}]})
    return f"#{rid}"

CROSS_BACK = 10.5  # a crossing's middle line stands this far before the junction's centre (past the stop line)
KERB_OFF = ROAD_W / 2 + 1.8  # where pedestrians wait, on the pavement, from the road's centre line
WALK_SPEED = 1.4  # m/s

def crossing(s, lv, k, cr, L):
    """A pedestrian crossing on the leg that comes to the light at route point `light`, between its
    stop line and the junction: stripes across the road, and `people` pedestrians on the kerbs who
    cross while the light holds the traffic (its red). They alternate sides, each on a line of
    its own so that none meets another head on, stepping out 3 s apart from 2 s into the red: the
    last of four is still on the road as the light turns green."""
    n = lv["number"]
    route = [tuple(p) for p in lv["route"]]
    j = cr["light"]
    assert j in lv["lights"], f"level {n}: a crossing at route point {j}, which has no light"
    a, b = route[j - 1], route[j]
    d = unit(sub(b, a))
    at = leg_length(route, j - 1) - CROSS_BACK
    mid = lane_point(a, b, at, 0)
    assert b not in TERRAIN.radii, f"level {n}: a crossing at the rounded corner at {b}"
    for ev in lv["stops"] + [lv["finish"]]:
        assert ev["leg"] != j - 1 or abs(ev["at"] - at) > 24, f"level {n}: a crossing in the stop at {ev['at']} of leg {j - 1}"
    cid = f"L{n}_crossing{k}"
    s.add({"id": cid, "name": f"Crossing{k + 1}", "parent": L, "position": p3(mid), "rotation": [0, r3(yaw(d)), 0]})
    for q in range(6):
        x = -ROAD_W / 2 + 1 + q * 2
        s.add(box_visual("Zebra", cid, [1.0, 0.02, 3.2], [0.95, 0.95, 0.92, 1], (x, 0.012, 0)))
    light = f"#L{n}_red{lv['lights'].index(j)}:CheckSignal"
    for q in range(cr["people"]):
        side = 1 if q % 2 == 0 else -1
        line = side * (0.6 + 0.7 * (q // 2))
        near = lane_point(a, b, at + line, side * KERB_OFF)
        far = lane_point(a, b, at + line, -side * KERB_OFF)
        pid = f"L{n}_c{k}_p{q}"
        figure, walk = looks.person_visuals(pid, 7 * n + 3 * k + q + 5, pid)
        box = {"type": "BoxCollider", "size": [0.7, 1.8, 0.7], "center": [0, 0.9, 0], "isTrigger": True}
        # (Under the level, not the crossing: the kerbs are world points, so is where it stands.)
        # What the bus meets: a crash point's tag, on the layer rays pass through.
        s.add({"id": pid, "name": f"L{n}Pedestrian{k + 1}_{q + 1}", "parent": L, "tag": "Crashpoint", "layer": 2,
               "position": p3(near), "rotation": [0, r3(yaw(sub(far, near))), 0],
               "components": [box, {"type": "Animator", "parameters": ["Idle", "Walk", "Sit"]},
                              {"type": "Pedestrian", "Signal": light, "Nearkerb": p3(near), "Farkerb": p3(far),
                               "Startdelay": 2 + 3 * q, "Speed": WALK_SPEED,
                               "Hitzone": f"#{pid}:BoxCollider", "Body": f"#{pid}_seen:BoxCollider"}, walk]})
        # What AI drivers see (while it is on the road).
        s.add({"id": f"{pid}_seen", "name": "Seen", "parent": pid, "tag": "Pedestrian", "components": [dict(box)]})
        for o in figure:
            s.add(o)

PARK_OFF = 7.3  # a parking bay's middle from the road's centre line, beside the lane
PARK_LEN, PARK_W = 6.5, 2.6  # a bay's length and width

def parking_bay(lv, pk):
    """Where a parked car stands: (centre, heading). A bay is beside the lane on the route's leg
    `leg`, `at` metres along it, on its right or (with "side": "left") across the road, the car
    facing the way that side's lane drives."""
    route = [tuple(p) for p in lv["route"]]
    a, b = route[pk["leg"]], route[pk["leg"] + 1]
    side = -1 if pk.get("side") == "left" else 1
    d = unit(sub(b, a))
    return lane_point(a, b, pk["at"], side * PARK_OFF), d if side > 0 else mul(d, -1)

def bay_corners(c, d):
    return [add(add(c, mul(d, u * PARK_LEN / 2)), mul(right(d), v * PARK_W / 2)) for u in (-1, 1) for v in (-1, 1)]

CONES = 4  # loose cones on the far verge near the first level's start

def cone_spot(route, k): return lane_point(route[0], route[1], 30 + 4 * k, -ROAD_W / 2 - 1.2)

def check_bays(theme, levels):
    """No parking bay stands in a lane an AI car or the bus drives, in a junction, at a crossing or
    a light, on a hill, or in the bay of any level's stop or finish."""
    lanes = []
    for name, loop in theme["aiLoops"].items():
        wps, _ = ai_loop(loop, name)
        lanes += list(zip(wps, wps[1:] + wps[:1]))
    for lv in levels:
        route = [tuple(p) for p in lv["route"]]
        pts = [lane_point(route[0], route[1], 0, LANE)] + [p for kind, p, d, no in route_plan(lv) if kind == "W"]
        lanes += list(zip(pts, pts[1:]))
    zones = [p for lv in levels for kind, p, d, no in route_plan(lv) if kind != "W"]
    first = [tuple(p) for p in levels[0]["route"]]
    cones = [cone_spot(first, k) for k in range(CONES)]
    for lv in levels:
        n = lv["number"]
        route = [tuple(p) for p in lv["route"]]
        marks = [lane_point(route[j - 1], route[j], leg_length(route, j - 1) - LIGHT_BACK, 0) for j in lv["lights"]]
        for k, pk in enumerate(lv.get("parked", [])):
            c, d = parking_bay(lv, pk)
            what = f"level {n}: parked car {k + 1}"
            for q in bay_corners(c, d):
                for a, b in lanes:
                    assert seg_dist(q, a, b) > 2.4, f"{what} in a lane near {a}-{b}"
            for z in zones:
                assert length(sub(c, z)) > 20 + PARK_LEN, f"{what} in a stop's bay at {z}"
            for z in cones:
                assert length(sub(c, z)) > PARK_LEN / 2 + 2, f"{what} on the cones at {z}"
            for p in nodes_of(theme):
                assert length(sub(c, p)) > ROAD_W + PARK_LEN, f"{what} in the junction at {p}"
            for m in marks:
                assert length(sub(c, m)) > 20, f"{what} at a light or crossing near {m}"
            ring_clear(lv, c, f"parked car {k + 1}")
            assert abs(TERRAIN.at(add(c, mul(d, 3))) - TERRAIN.at(add(c, mul(d, -3)))) < 0.02, f"{what} on a hill"

def parked_car(s, lv, k, pk, L):
    """A parked car in its bay: a body with a collider of its own and no wheels of its own to drive
    (it never moves), wearing one of the AI vehicles' models, on a bay marked out beside the lane."""
    n = lv["number"]
    c, d = parking_bay(lv, pk)
    kind_no = (3 * n + k) % 4
    model_no = [1, 2, 4, 10][kind_no]  # cars, not vans or trucks: the bays are car-sized
    body = AI_SHAPES["car"][0]
    oid = f"L{n}_parked{k}"
    s.add({"id": oid, "name": f"Parkedcar{k + 1}", "parent": L, "position": p3(c), "rotation": [0, r3(yaw(d)), 0],
           "components": [{"type": "BoxCollider", "size": [body[0], 1.4, body[2]], "center": [0, 0.9, 0]}]})
    model = looks.car_model_name(model_no)
    # Its wheels stand on the pavement the bay is marked on.
    s.add({"id": f"{oid}_body", "name": "Body", "parent": oid, "position": [0, 0.11, 0], "scale": looks.car_fit(model_no, body[0], body[2]),
           "components": [looks.mesh(model, "body")]})
    for label, at in looks.car_layout(model_no)["wheels"].items():
        s.add({"name": "Tyre", "parent": f"{oid}_body", "position": [r3(v) for v in at],
               "components": [looks.mesh(model, f"wheel_{label}")]})
    for side in (-1, 1):
        q = add(c, mul(right(d), side * PARK_W / 2))
        slab(s, "Bayline", L, add(q, mul(d, -PARK_LEN / 2)), add(q, mul(d, PARK_LEN / 2)), TERRAIN.at(q), TERRAIN.at(q),
             0.12, 0.02, [0.95, 0.95, 0.92, 1], top=0.13)

ROOF = 3.3  # the rack's floor above the bus's origin
RACK_Z = -2.5  # and its centre behind the origin (on the base bus; a short bus carries it further forward)

def cargo(s, lv, L):
    """The level's cargo, on the rack of the bus standing at the start point: luggage that cannot
    fall (no collider; a level needs cargo not to fail at once) or, in a cargo level, crates with
    bodies of their own that slide and fall, and count as lost on the ground ("Base")."""
    route = [tuple(p) for p in lv["route"]]
    start, d = lane_point(route[0], route[1], 0, LANE), unit(sub(route[1], route[0]))
    def on_roof(x, z):
        return add(add(start, mul(right(d), x)), mul(d, z + RACK_Z))
    y = r3(yaw(d))
    n = lv["number"]
    if lv.get("cargo"):
        for k, (x, z) in enumerate([(-0.5, -0.9), (0.5, -0.9), (0, 0.9)]):
            cid = f"L{n}_crate{k}"
            s.add({"id": cid, "name": f"Crate{k + 1}", "parent": L, "tag": "Goods", "position": p3(on_roof(x, z), ROOF + 0.5),
                   "rotation": [0, y, 0],
                   "components": [{"type": "Rigidbody", "mass": 60, "drag": 0.05, "angularDrag": 0.5},
                                  {"type": "BoxCollider", "size": [1, 1, 1]},
                                  {"type": "CheckObject", "deckOffset": [0, ROOF, RACK_Z]},
                                  {"type": "MeshRenderer", "mesh": "box", "color": [0.62, 0.44, 0.22, 1]}],
                   "scale": [0.9, 0.9, 0.9]})
        return
    for k, x in enumerate([-0.5, 0.5]):
        s.add({"id": f"L{n}_luggage{k}", "name": f"Cargo{k + 1}", "parent": L, "tag": "Goods",
               "position": p3(on_roof(x, 0), ROOF + 0.45), "rotation": [0, y, 0],
               "components": [{"type": "CheckObject"}, {"type": "MeshRenderer", "mesh": "box", "color": [0.6, 0.42, 0.2, 1]}]})

def bays_of(levels):
    """Every stop's and finish's bay in the levels, (centre, heading), each place once."""
    out = []
    for lv in levels:
        for kind, p, d, no in route_plan(lv):
            q = add(p, mul(right(d), BAY - STOP))
            if kind != "W" and all(length(sub(q, o)) > 0.5 for o, _ in out): out.append((q, d))
    return out

def keepout_of(levels):
    """Places buildings and trees keep clear of: stops with their bays and shelters, start points."""
    out = []
    for lv in levels:
        route = [tuple(p) for p in lv["route"]]
        out.append((lane_point(route[0], route[1], 0, LANE), 12))
        for kind, p, d, no in route_plan(lv):
            if kind != "W": out.append((p, 24))
        for pk in lv.get("parked", []):
            out.append((parking_bay(lv, pk)[0], PARK_LEN / 2 + 1.5))
    return out

def level_scene(tn, theme, levels):
    global TERRAIN
    TERRAIN = Terrain(theme)
    s = Scene()
    rng = random.Random(1000 + tn)
    check_bays(theme, levels)
    build_world(s, tn, theme, rng, keepout_of(levels), bays_of(levels))
    s.add({"id": "camera", "name": "Main Camera", "position": [2.5, 4, -10],
           # Everything but layer 20, the minimap's backdrop, which only the map camera shows.
           "components": [{"type": "Camera", "fieldOfView": 60, "cullingMask": -1048577},
                          {"type": "ChaseCamera", "distance": 16, "height": 5.5},
                          # The orbit view: the player drags around the bus and zooms; left alone it circles.
                          {"type": "OrbitCamera", "distance": 16, "minDistance": 9, "maxDistance": 35, "pitch": 16,
                           "minPitch": 3, "maxPitch": 70, "smoothing": 8, "autoRotateSpeed": 20}]})
    s.add({"id": "playerdummy", "name": "Playerdummy"})
    s.add({"id": "starts", "name": "Startpoints"})
    for lv in levels:
        route = [tuple(p) for p in lv["route"]]
        p = lane_point(route[0], route[1], 0, LANE)
        s.add({"id": f"Playerpos{lv['number']}", "name": f"Playerpos{lv['number']}", "parent": "starts",
               "position": p3(p), "rotation": [0, r3(yaw(sub(route[1], route[0]))), 0]})
    # Loose traffic cones on the far verge near the first start, resting until something knocks them. They start as
    # dynamic bodies at rest: a kinematic one weighs as much as a wall at the moment of the hit.
    route = [tuple(p) for p in levels[0]["route"]]
    s.add({"id": "cones", "name": "Cones"})
    for k in range(CONES):
        p = cone_spot(route, k)
        s.add({"id": f"cone{k}", "name": f"Cone{k + 1}", "parent": "cones", "position": p3(p),
               "components": [{"type": "Rigidbody", "mass": 4},
                              {"type": "BoxCollider", "size": [0.5, 0.8, 0.5], "center": [0, 0.4, 0]},
                              {"type": "TriggerEnter"}]})
        s.add(box_visual("Shape", f"cone{k}", [0.45, 0.4, 0.45], [1.0, 0.45, 0.05, 1], (0, 0.4, 0), mesh="cylinder"))
    routes, signals = [], []
    for lv in levels:
        routes.append(level_group(s, lv, theme, signals))
    s.add({"id": "leveltarget", "name": "Leveltarget",
           "components": [{"type": "Leveltarget", "Levels": [f"#Level{lv['number']}" for lv in levels],
                           "Playerpositions": [f"#Playerpos{lv['number']}" for lv in levels],
                           "Playerobj": "#playerdummy", "Mapbaseset": "#mapbase"}]})
    # The autopilot's routes are indexed by level number; a level of another theme has none here.
    by_number = {lv["number"]: r for lv, r in zip(levels, routes)}
    s.add({"id": "autopilot", "name": "Autopilot",
           "components": [{"type": "Autopilot", "Routes": [by_number.get(k) for k in range(1, max(by_number) + 1)],
                           "Signals": signals}]})
    # The HUD template cannot name this scene's camera, so its view button is bound here.
    s.add({"template": "HUD", "id": "hud",
           "overrides": {"camerabtn": {"Button": {"onClick": ["#hud:UIcontrol.Buttonsound", "#camera:ChaseCamera.SwitchView"]}}}})
    return {"name": f"LEVEL{tn}_R", "objects": s.objs}

# ------------------------------------------------------------------ the menu's level list
def clock_text(seconds):
    return f"{seconds // 60}:{seconds % 60:02d}"

def level_card(k, lv):
    """One level's card: its map picture (tools/make_level_maps.py draws it with the theme's
    frame), its number on the dark strip, its theme on the top strip, its stops and time limit
    on a band above the number, and a lock that veils the whole card while the level is locked
    and says which level opens it. The lock takes no presses: the card's own button refuses a
    locked level, and its second action has the level list say what opens it. From the top the
    card keeps room for the records band and the NEXT mark (menus/Levelcards.cpp adds them)."""
    n = lv["number"]
    col, row = k % 5, k // 5
    name = TABLE["themes"][str(lv["theme"])]["name"].upper()
    stops = len(lv["stops"])
    info = f"{stops} STOP{'S' if stops != 1 else ''} IN {clock_text(lv['time'])}"
    opens = f"OPENS AFTER LEVEL {n - 1}" if n > 1 else "LOCKED"
    return [
        {"id": f"level{n}", "name": f"Level{n}", "parent": "levels", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [-380 + 190 * col, 120 - 132 * row, 0], "size": [180, 124, 0]},
            {"type": "Image", "color": [1, 1, 1, 1], "sprite": f"levelmap{n}"},
            {"type": "Button", "onClick": [["#levels:Levelselection.ClikedOnLevel", n], ["#canvas:Levelcards.Lockedclicked", n]]}]},
        {"id": f"level{n}_label", "name": "Text", "parent": f"level{n}", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0, 0], "position": [0, 15, 0], "size": [180, 26, 0]},
            {"type": "Text", "text": f"LEVEL {n}", "fontSize": 21, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]},
        {"id": f"level{n}_theme", "name": "Theme", "parent": f"level{n}", "components": [
            {"type": "RectTransform", "anchor": [0.5, 1, 0], "position": [0, -11, 0], "size": [180, 22, 0]},
            {"type": "Text", "text": name, "fontSize": 15, "color": [0.12, 0.12, 0.12, 1], "alignment": "MiddleCenter"}]},
        {"id": f"level{n}_info", "name": "Info", "parent": f"level{n}", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0, 0], "position": [0, 41, 0], "size": [172, 16, 0]},
            {"type": "Image", "color": [0.05, 0.06, 0.1, 0.75], "raycastTarget": False}]},
        {"id": f"level{n}_info_text", "name": "Text", "parent": f"level{n}_info", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, 0, 0], "size": [172, 16, 0]},
            {"type": "Text", "text": info, "fontSize": 13, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]},
        {"id": f"lock{n}", "name": "Lock", "parent": f"level{n}", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, 0, 0], "size": [180, 124, 0]},
            {"type": "Image", "color": [0.04, 0.05, 0.08, 0.45], "sprite": "panel", "raycastTarget": False}]},
        {"id": f"lock{n}_icon", "name": "Padlock", "parent": f"lock{n}", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, 20, 0], "size": [30, 30, 0]},
            {"type": "Image", "color": [1, 1, 1, 0.95], "sprite": "padlock", "raycastTarget": False}]},
        {"id": f"lock{n}_label", "name": "Text", "parent": f"lock{n}", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, -4, 0], "size": [180, 16, 0]},
            {"type": "Text", "text": opens, "fontSize": 13, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]}]

def menu_levels(menu, levels):
    """The level page of the menu scene: one card per level of the table, its lock and theme."""
    objs = menu["objects"]
    card_ids = set()
    for o in objs:
        if o.get("parent") == "levels" and (o.get("id", "")[5:].isdigit() and o["id"].startswith("level") or o.get("id") == "levels_notice"):
            card_ids.add(o["id"])
    gone = set(card_ids)
    changed = True
    while changed:
        changed = False
        for o in objs:
            if o.get("parent") in gone and o.get("id") not in gone:
                gone.add(o.get("id", o.get("name")))
                changed = True
    keep = [o for o in objs if o.get("id", o.get("name")) not in gone and o.get("parent") not in gone]
    cards = []
    for k, lv in enumerate(levels):
        cards += level_card(k, lv)
    # The page's notice line, between the title row and the cards: what opens a locked level.
    cards += [{"id": "levels_notice", "name": "Notice", "parent": "levels", "active": False, "components": [
                  {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, 226, 0], "size": [760, 40, 0]},
                  {"type": "Image", "color": [0.05, 0.06, 0.1, 0.8], "sprite": "panel", "raycastTarget": False}]},
              {"id": "levels_notice_text", "name": "Text", "parent": "levels_notice", "components": [
                  {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, 0, 0], "size": [760, 40, 0]},
                  {"type": "Text", "text": "", "fontSize": 24, "color": [1, 0.85, 0.3, 1], "alignment": "MiddleCenter"}]}]
    # Cards go where the old ones were, so the draw order of the page is kept.
    idx = next(i for i, o in enumerate(keep) if o.get("id") == "levelscroll")
    keep[idx:idx] = cards
    for o in keep:
        if o.get("id") == "canvas":
            for c in o["components"]:
                if c["type"] == "Levelcards":
                    c["Noticeset"] = "#levels_notice"
                    c["Noticetext"] = "#levels_notice_text:Text"
        if o.get("id") == "levels":
            for c in o["components"]:
                if c["type"] == "Levelselection":
                    c["Lockobj"] = [f"#lock{lv['number']}" for lv in levels]
                    c["Themeimages"] = [f"#level{lv['number']}:Image" for lv in levels]
                    c["Themenumbers"] = [lv["theme"] for lv in levels]
    menu["objects"] = keep
    return menu

# ------------------------------------------------------------------ the menu's panel effects
EFFECT_TYPES = {"MoveEffectHandler", "MoveTweenAnim", "FadeEffectHandler", "ScaleTweenAnim", "LoopScaleTweenAnim",
                "Checkscalevalues", "Buttonanim", "EnableObjectsnow", "Canvashandler"}

def menu_effect_table(levels):
    """Which menu element slides, fades, grows or pulses when it is shown, by id. The effects run
    when their element is activated: the main page's at the scene's start (it opens 0.15 s later),
    the settings and garage pages' as they open, the level list's 0.5 s after its page object
    comes on, when it opens. Buttons never grow from zero (a zero scale refuses presses)."""
    def slide(side, dist, time=0.6, delay=0.0):
        return {"type": "MoveEffectHandler", "_moveMode": side, "moveTime": time, "moveDelay": delay, "defaultValue": dist}
    def pulse(delay, k=1.06, time=0.6):
        return {"type": "LoopScaleTweenAnim", "_xx": k, "_yy": k, "_time": time, "_delay": delay, "_easetype": "easeInOutSine"}
    keep, press = {"type": "Checkscalevalues"}, {"type": "Buttonanim"}
    t = {
        "canvas": [{"type": "Canvashandler", "Thiscanvas": "#canvas:Canvas", "Thiscanvasscaler": "#canvas:CanvasScaler",
                    "Thisgraphicraycaster": "#canvas:GraphicRaycaster"}],
        "title": [{"type": "ScaleTweenAnim", "AnimTime": 0.6, "AnimDelay": 0.15, "tweenType": "easeOutBack",
                   "IsAnimOncePerSceneActive": True}],
        # PLAY rises with the row below it and then beckons.
        "playbtn": [press, keep, slide("Down", 400, 0.6, 0.15), pulse(1.0)],
        "settingsbtn": [press, slide("Down", 300, 0.6, 0.2)],
        "achievementsbtn": [press, slide("Down", 300, 0.6, 0.25)],
        "leaderboardbtn": [press, slide("Down", 300, 0.6, 0.3)],
        "quitbtn": [press, slide("Up", 300, 0.6, 0.2)],
        "helpbtn": [press, slide("Up", 300, 0.6, 0.25)],
        # Settings: the two panels come in from either side.
        "settings_panel": [slide("Left", 1400, 0.5)],
        "settings_options": [slide("Right", 1400, 0.5, 0.05)],
        # Garage: the top row drops in, the arrows come in from their edges, SELECT beckons and
        # the short of cash note pops up.
        "garage_title": [slide("Up", 250, 0.5)],
        "garage_cashbg": [slide("Up", 250, 0.5, 0.05)],
        "garage_back": [press, slide("Up", 250, 0.5)],
        "prevbtn": [press, slide("Left", 400, 0.5)],
        "nextbtn": [press, slide("Right", 400, 0.5)],
        "pricebg": [{"type": "FadeEffectHandler", "_fademode": "FadeIn", "fadeAmount": 0.6, "fadeTime": 0.5}],
        "buybtn": [press, slide("Down", 300, 0.5)],
        "selectbtn": [press, keep, pulse(0.3)],
        "nocash": [keep, {"type": "ScaleTweenAnim", "AnimTime": 0.3, "tweenType": "easeOutBack"}],
        "hand_arrow": [keep, pulse(0, 1.25, 0.4)],
        # Level list: the backdrop fades in as the page opens, the cards rise one after another.
        "levels_bg": [{"type": "FadeEffectHandler", "_fademode": "FadeIn", "fadeAmount": 0.85, "fadeTime": 0.4, "fadeDelay": 0.45}],
        "levels_title": [slide("Left", 600, 0.5, 0.45)],
        "levels_cashbg": [slide("Right", 600, 0.5, 0.45)],
        "levels_back": [press, slide("Left", 600, 0.5, 0.45)],
    }
    for k, lv in enumerate(levels):
        t[f"level{lv['number']}"] = [press, slide("Down", 800, 0.5, 0.45 + 0.03 * k)]
    return t

def menu_effects(menu, levels):
    """Puts the effect table on the menu scene; what was there of these kinds is replaced, so a
    second run writes the same file."""
    table = menu_effect_table(levels)
    seen = set()
    for o in menu["objects"]:
        if o.get("id") not in table: continue
        comps = [c for c in o.get("components", []) if c["type"] not in EFFECT_TYPES]
        o["components"] = comps + table[o["id"]]
        seen.add(o["id"])
    assert seen == set(table), f"menu effects for missing objects: {sorted(set(table) - seen)}"
    return menu

def scene_text(d):
    """The hand-kept scene layout: one object a line, each component on a line of its own."""
    def obj(o):
        if "components" not in o: return "    " + json.dumps(o)
        head = json.dumps({k: v for k, v in o.items() if k != "components"})[:-1]
        if not o["components"]: return "    " + head + ', "components": [\n ] }'
        return "    " + head + ', "components": [\n' + ",\n".join("        " + json.dumps(c) for c in o["components"]) + " ] }"
    return '{ "name": ' + json.dumps(d["name"]) + ',\n  "objects": [\n' + ",\n".join(obj(o) for o in d["objects"]) + " ] }\n"

def write(rel, data):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

PAINT = [[0.95, 0.75, 0.1, 1], [0.85, 0.15, 0.12, 1], [0.15, 0.45, 0.85, 1], [0.2, 0.65, 0.3, 1],
         [0.9, 0.9, 0.9, 1], [0.55, 0.25, 0.7, 1], [0.95, 0.5, 0.1, 1], [0.1, 0.6, 0.65, 1],
         [0.3, 0.3, 0.32, 1], [0.75, 0.6, 0.45, 1], [0.9, 0.35, 0.55, 1], [0.45, 0.7, 0.1, 1],
         [0.1, 0.2, 0.45, 1], [0.6, 0.1, 0.2, 1], [0.95, 0.85, 0.55, 1]]

write("content/templates/Prefabs/Busbase.json", bus_base())
for n, paint in enumerate(PAINT, start=1):
    write(f"content/templates/TRUCK_{n}.json", truck(n, paint))
write("content/templates/Prefabs/AIbase.json", ai_base())
for n, (kind, paints) in enumerate(AI_KINDS, start=1):
    write(f"content/templates/Prefabs/AI_Moving_Vehicle{n}.json", ai_vehicle(n, kind, paints))
levels = TABLE["levels"]
for tn, theme in sorted(TABLE["themes"].items()):
    write(f"content/scenes/LEVEL{tn}_R.json", level_scene(int(tn), theme, [lv for lv in levels if lv["theme"] == int(tn)]))
# ------------------------------------------------------------------ the garage's buses
MENU_BUS_WHEELS = {"FL": "tyre_fl", "FR": "tyre_fr", "RL": "tyre_rl", "RR": "tyre_rr"}
MENU_BUS_LAMPS = {"lamps_head": "lamp_head", "lamps_brake": "lamp_brake"}

def menu_bus():
    """The garage's display bus: bus 1's model standing on its wheels (each slot's instance wears
    its own model, see menu_garage)."""
    model, lay = looks.bus_model_name(1), looks.bus_layout(1)
    objs = [{"id": "bus", "name": "MenuBus"},
            {"id": "body", "name": "Body", "parent": "bus", "components": [looks.mesh(model, "body")]},
            {"id": "saloon", "name": "Saloon", "parent": "bus", "components": [looks.mesh(model, "interior")]}]
    for label, oid in MENU_BUS_WHEELS.items():
        objs.append({"id": oid, "name": "Tyre" + label, "parent": "bus", "position": [r3(v) for v in lay["wheels"][label]],
                     "components": [looks.mesh(model, f"wheel_{label}")]})
    for oid, node in MENU_BUS_LAMPS.items():
        objs.append({"id": oid, "name": oid.capitalize(), "parent": "bus", "components": [looks.mesh(model, node)]})
    return {"name": "MenuBus", "objects": objs}

def menu_garage(menu):
    """Each garage slot's display bus wears that slot's model (slot k is bus k + 1)."""
    for o in menu["objects"]:
        if o.get("template") != "MenuBus" or not o.get("id", "").startswith("bus"):
            continue
        n = int(o["id"][3:]) + 1
        model, lay = looks.bus_model_name(n), looks.bus_layout(n)
        over = {"body": {"MeshRenderer": {"model": model}}, "saloon": {"MeshRenderer": {"model": model}}}
        for label, oid in MENU_BUS_WHEELS.items():
            over[oid] = {"position": [r3(v) for v in lay["wheels"][label]], "MeshRenderer": {"model": model}}
        for oid in MENU_BUS_LAMPS:
            over[oid] = {"MeshRenderer": {"model": model}}
        o["overrides"] = over
    return menu

# ------------------------------------------------------------------ the garage's prices and figures
KMH50 = 50 / 3.6
WHEEL_R = 0.5
LINEAR_DRAG = -math.log(1 - 0.05)  # the bus body's drag 0.05, as the physics applies it each second

def zero_to_50(b):
    """Seconds from standstill to 50 km/h at full throttle: the drivetrain's pull (torque at the
    wheel rim over the mass, fading over the last 15 % below top speed) less the body's drag."""
    v, t, dt, top = 0.0, 0.0, 0.01, b["topSpeed"] / 3.6
    while v < KMH50 and t < 60:
        fade = min(1.0, max(0.0, (top - v) / (0.15 * top)))
        v += (b["torque"] / WHEEL_R / b["mass"] * fade - LINEAR_DRAG * v) * dt
        t += dt
    return round(t, 1)

def stop_from_50(b):
    """Metres to a standstill from 50 km/h on every wheel's brake (four, or an articulated bus's six)."""
    return round(KMH50 ** 2 / (2 * articulated.wheel_count(b) * b["brake"] / WHEEL_R / b["mass"]), 1)

def garage_stats(menu):
    """The garage's prices and its read-out of the bus on show (name, top speed, 0-50 km/h,
    stopping distance, seats: one row of figures a bar each), from the bus table."""
    objs = [o for o in menu["objects"] if not o.get("id", "").startswith("busstats")]
    for o in objs:
        for c in o.get("components", []):
            if c["type"] == "Upgradepage":
                c["Allcosts"] = [b["price"] for b in BUS_TABLE[:len(c["Allbuses"])]]
    def ui(oid, parent, anchor, pos, size, *comps):
        return {"id": oid, "name": oid[8:].capitalize() or "Busstats", "parent": parent, "components": [
            {"type": "RectTransform", "anchor": anchor + [0], "position": pos + [0], "size": size + [0]}, *comps]}
    def text(t, fs, align="MiddleLeft", color=(1, 1, 1, 1)):
        return {"type": "Text", "text": t, "fontSize": fs, "color": list(color), "alignment": align}
    # Bottom left, clear of the bus on show and of the arrows.
    panel = [ui("busstats", "garage", [0, 0], [230, 160], [400, 280],
                {"type": "Image", "color": [0, 0, 0, 0.6], "raycastTarget": False},
                {"type": "Busstats", "Garage": "#garage:Upgradepage",
                 "Names": [b["name"] for b in BUS_TABLE], "Topspeeds": [b["topSpeed"] for b in BUS_TABLE],
                 "Zeroto50s": [zero_to_50(b) for b in BUS_TABLE], "Stopdistances": [stop_from_50(b) for b in BUS_TABLE],
                 "Seats": [b["seats"] for b in BUS_TABLE],
                 "_Nametext": "#busstatsname:Text", "_Speedtext": "#busstatsspeed_value:Text",
                 "_Acceltext": "#busstatsaccel_value:Text", "_Braketext": "#busstatsbrake_value:Text",
                 "_Seatstext": "#busstatsseats_value:Text", "Speedbar": "#busstatsspeed_bar:Image",
                 "Accelbar": "#busstatsaccel_bar:Image", "Brakebar": "#busstatsbrake_bar:Image",
                 "Seatsbar": "#busstatsseats_bar:Image"}),
             ui("busstatsname", "busstats", [0.5, 1], [0, -30], [380, 48], text(BUS_TABLE[0]["name"], 32, "MiddleCenter",
                                                                              (0.98, 0.76, 0.12, 1)))]
    for k, (row, label) in enumerate((("speed", "TOP SPEED"), ("accel", "0-50 KM/H"), ("brake", "STOP FROM 50"),
                                      ("seats", "SEATS"))):
        y = -85 - 50 * k
        panel += [ui(f"busstats{row}", "busstats", [0, 1], [200, y], [380, 46]),
                  ui(f"busstats{row}_label", f"busstats{row}", [0, 0.5], [80, 10], [160, 24], text(label, 18)),
                  ui(f"busstats{row}_value", f"busstats{row}", [1, 0.5], [-70, 10], [140, 24], text("", 18, "MiddleRight")),
                  ui(f"busstats{row}_track", f"busstats{row}", [0.5, 0.5], [0, -12], [360, 8],
                     {"type": "Image", "color": [1, 1, 1, 0.18], "raycastTarget": False}),
                  ui(f"busstats{row}_bar", f"busstats{row}_track", [0.5, 0.5], [0, 0], [360, 8],
                     {"type": "Image", "color": [0.3, 0.8, 0.4, 1], "raycastTarget": False})]
    # Drawn over the garage's backdrop, under its buttons: just after the garage's cash panel.
    at = next(i for i, o in enumerate(objs) if o.get("id") == "pricebg")
    objs[at:at] = panel
    menu["objects"] = objs
    return menu

# ------------------------------------------------------------------ the controls page
KEY_ACTIONS = 14  # rows of the controls page: the game's keyboard actions (profile/KeyBindings.h)

def controls_page(menu):
    """The controls page over the settings page (its KEYS button opens it): a row a keyboard action,
    which the page fills with the action's name and key, and a notice line. Also the help page's
    three columns of actions, keys and controller buttons, which the help page fills."""
    objs = [o for o in menu["objects"] if not o.get("id", "").startswith(("controls", "settings_keys", "helppage_keys"))]
    def ui(oid, parent, anchor, pos, size, *comps, name=None):
        return {"id": oid, "name": name or "Text", "parent": parent, "components": [
            {"type": "RectTransform", "anchor": anchor + [0], "position": pos + [0], "size": size + [0]}, *comps]}
    def text(t, fs, align="MiddleCenter", color=(1, 1, 1, 1)):
        return {"type": "Text", "text": t, "fontSize": fs, "color": list(color), "alignment": align}
    def button(calls, color, shortcuts=None):
        b = {"type": "Button", "onClick": calls}
        if shortcuts: b["shortcuts"] = shortcuts
        return [{"type": "Image", "color": color, "sprite": "button_round"}, b]
    keys_btn = [ui("settings_keys", "settings_panel", [0.5, 0.5], [0, -110], [320, 56],
                   *button(["#controls:Controlspage.Open"], [0.2, 0.45, 0.85, 1]), name="Keysbutton"),
                ui("settings_keys_label", "settings_keys", [0.5, 0.5], [0, 0], [320, 56], text("KEYS", 24))]
    at = next(i for i, o in enumerate(objs) if o.get("id") == "settings_back")
    objs[at:at] = keys_btn
    page = [{"id": "controls", "name": "Controlspage", "parent": "canvas", "components": [
                {"type": "RectTransform", "stretch": True},
                {"type": "Controlspage", "Page": "#controls_page",
                 "Labeltexts": [f"#controls_row{k}_label:Text" for k in range(KEY_ACTIONS)],
                 "Keytexts": [f"#controls_row{k}_key:Text" for k in range(KEY_ACTIONS)],
                 "Noticetext": "#controls_notice:Text"}]},
            {"id": "controls_page", "name": "Page", "parent": "controls", "active": False, "components": [
                {"type": "RectTransform", "stretch": True}, {"type": "Image", "color": [0, 0, 0, 0.8]}]},
            ui("controls_panel", "controls_page", [0.5, 0.5], [0, 0], [1000, 640],
               {"type": "Image", "color": [0.08, 0.12, 0.2, 0.95], "sprite": "panel"}, name="Panel"),
            ui("controls_title", "controls_panel", [0.5, 1], [0, -45], [960, 60], text("KEYS", 38), name="Title")]
    for k in range(KEY_ACTIONS):
        col, row = divmod(k, 7)
        rid = f"controls_row{k}"
        page += [ui(rid, "controls_panel", [0.5, 1], [-240 + 480 * col, -115 - 58 * row], [460, 50],
                    {"type": "Image", "color": [1, 1, 1, 0.12], "sprite": "button_round"},
                    {"type": "Button", "onClick": [["#controls:Controlspage.Pick", k]]}, name=f"Row{k}"),
                 ui(f"{rid}_label", rid, [0, 0.5], [140, 0], [250, 40], text("", 20, "MiddleLeft"), name="Label"),
                 ui(f"{rid}_key", rid, [1, 0.5], [-90, 0], [160, 40], text("", 22, "MiddleRight", (0.98, 0.76, 0.12, 1)),
                    name="Key")]
    page += [ui("controls_notice", "controls_panel", [0.5, 0], [0, 140], [960, 40], text("", 20), name="Notice"),
             ui("controls_defaults", "controls_panel", [0.5, 0], [-140, 60], [240, 64],
                *button(["#controls:Controlspage.Resetdefaults"], [0.2, 0.45, 0.85, 1]), name="Defaultsbutton"),
             ui("controls_defaults_label", "controls_defaults", [0.5, 0.5], [0, 0], [240, 64], text("DEFAULTS", 24)),
             ui("controls_back", "controls_panel", [0.5, 0], [140, 60], [240, 64],
                *button(["#controls:Controlspage.Close"], [0.98, 0.76, 0.12, 1], ["Escape"]), name="Backbutton"),
             ui("controls_back_label", "controls_back", [0.5, 0.5], [0, 0], [240, 64],
                text("BACK", 28, color=(0.1, 0.1, 0.1, 1)))]
    at = next(i for i, o in enumerate(objs) if o.get("id") == "quit")
    objs[at:at] = page
    objs = help_keys(objs, ui, text)
    menu["objects"] = objs
    return menu

HELP_RULES = ("Serve every bus stop: stand still in its zone until the bar fills.\n"
              "Then reach the finish. A red light costs 20 seconds. The arrow keys drive too;\n"
              "keys can be moved on the settings page's KEYS.")

def help_keys(objs, ui, text):
    """The help page's key table (filled by the page from the player's keys) above the rules."""
    for o in objs:
        if o.get("id") == "helppage":
            for c in o["components"]:
                if c["type"] == "Helppage":
                    c.update({"Actionstext": "#helppage_keys_actions:Text", "Keystext": "#helppage_keys_keys:Text",
                              "Padtext": "#helppage_keys_pad:Text"})
        if o.get("id") == "helppage_text":
            for c in o["components"]:
                if c["type"] == "RectTransform":
                    c.update({"anchor": [0.5, 0, 0], "position": [0, 150, 0], "size": [900, 80, 0]})
                if c["type"] == "Text":
                    c.update({"text": HELP_RULES, "fontSize": 20, "alignment": "MiddleCenter"})
    table = [ui("helppage_keys_actions", "helppage_panel", [0.5, 1], [-200, -265], [300, 370], text("", 19, "UpperLeft"),
                name="Actions"),
             ui("helppage_keys_keys", "helppage_panel", [0.5, 1], [40, -265], [160, 370],
                text("", 19, "UpperLeft", (0.98, 0.76, 0.12, 1)), name="Keys"),
             ui("helppage_keys_pad", "helppage_panel", [0.5, 1], [260, -265], [260, 370], text("", 19, "UpperLeft"), name="Pad")]
    at = next(i for i, o in enumerate(objs) if o.get("id") == "helppage_back")
    objs[at:at] = table
    return objs


# The settings page's option rows, in the order of the settings (profile/GameSettings.h): id,
# object name, title. Each row steps its setting down and up and shows its value.
SETTING_ROWS = [
    ("music", "Optmusic", "MUSIC VOLUME"), ("effects", "Opteffects", "EFFECTS VOLUME"),
    ("graphics", "Optgraphics", "GRAPHICS"), ("display", "Optdisplay", "DISPLAY"),
    ("steering", "Optsteering", "STEERING SPEED"), ("autocentre", "Optautocentre", "AUTO-CENTRE"),
    ("camera", "Optcamera", "CAMERA"), ("units", "Optunits", "UNITS"),
    ("controls", "Optcontrols", "ON-SCREEN CONTROLS"), ("largetext", "Optlargetext", "LARGE TEXT"),
    ("timeassist", "Opttimeassist", "TIME ASSIST"), ("vsync", "Optvsync", "VSYNC"),
    ("framecap", "Optframecap", "FRAME CAP"), ("fullscreensize", "Optfullscreensize", "FULL SCREEN SIZE"),
    ("rumble", "Optrumble", "CONTROLLER RUMBLE"),
]

def settings_options(menu):
    """The rows of the settings page's options panel, spaced to fit the panel."""
    objs = [o for o in menu["objects"] if not o.get("id", "").startswith("opt_")]
    def rect(anchor, pos, size):
        return {"type": "RectTransform", "anchor": anchor + [0], "position": pos + [0], "size": size + [0]}
    def text(t, fs, align="MiddleCenter", color=(1, 1, 1, 1)):
        return {"type": "Text", "text": t, "fontSize": fs, "color": list(color), "alignment": align}
    rows = []
    for k, (rid, name, title) in enumerate(SETTING_ROWS):
        oid = "opt_" + rid
        def step(side, x, label, op):
            return [{"id": f"{oid}_{side}", "name": side.capitalize(), "parent": oid, "components": [
                        rect([1, 0.5], [x, 0], [40, 32]),
                        {"type": "Image", "color": [0.2, 0.45, 0.85, 1], "sprite": "button_round"},
                        {"type": "Button", "onClick": [[f"#settings_options:Settingsoptions.{op}", k]]}]},
                    {"id": f"{oid}_{side}_label", "name": "Text", "parent": f"{oid}_{side}", "components": [
                        rect([0.5, 0.5], [0, 0], [40, 32]), text(label, 22)]}]
        rows += [{"id": oid, "name": name, "parent": "settings_options", "components": [
                     rect([0.5, 0.5], [0, 252 - 38 * k], [580, 36])]},
                 {"id": oid + "_title", "name": "Title", "parent": oid, "components": [
                     rect([0, 0.5], [130, 0], [250, 36]), text(title, 17, "MiddleLeft")]}]
        rows += step("down", -290, "<", "Stepdown")
        rows.append({"id": oid + "_value", "name": "Value", "parent": oid, "components": [
                        rect([1, 0.5], [-170, 0], [180, 36]), text("", 18, color=(0.98, 0.76, 0.12, 1))]})
        rows += step("up", -50, ">", "Stepup")
    for o in objs:
        if o.get("id") == "settings_options":
            for c in o["components"]:
                if c["type"] == "Settingsoptions":
                    c["Valuetexts"] = [f"#opt_{rid}_value:Text" for rid, _, _ in SETTING_ROWS]
    at = next(i for i, o in enumerate(objs) if o.get("id") == "settings_options_title") + 1
    objs[at:at] = rows
    menu["objects"] = objs
    return menu

menu = menu_effects(settings_options(controls_page(garage_stats(menu_garage(menu_levels(json.load(open(os.path.join(REPO, "content/scenes/Menupage.json"))), levels))))), levels)
write("content/templates/MenuBus.json", menu_bus())
with open(os.path.join(OUT, "content/scenes/Menupage.json"), "w") as f:
    f.write(scene_text(menu))
build = json.load(open(os.path.join(REPO, "content/build.json")))
names = [s["name"] for s in build["scenes"]]
for tn in sorted(TABLE["themes"]):
    if f"LEVEL{tn}_R" not in names:
        build["scenes"].append({"name": f"LEVEL{tn}_R", "file": f"scenes/LEVEL{tn}_R.json"})
with open(os.path.join(OUT, "content/build.json"), "w") as f:
    f.write("{ \"scenes\": [\n" + ",\n".join(f'    {{ "name": "{s["name"]}", "file": "{s["file"]}" }}' for s in build["scenes"]) + " ] }\n")

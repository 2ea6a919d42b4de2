#!/usr/bin/env python3
"""Writes the vehicle templates from the bus table content/buses.json and the model rows:

  content/templates/Prefabs/Busbase.json, TRUCK_1..15.json   the buses: one base, paint and power per slot
                                                             (power, mass, brakes, steering: content/buses.json)
  content/templates/Prefabs/AIbase.json, AI_Moving_Vehicle1..11.json   AI traffic: one base, shape and paints

python3 tools/make_vehicle_templates.py [OUTDIR]  (OUTDIR defaults to the repository this file sits in).
The output is committed; tools/regen.py runs this with the other generators."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import looks  # noqa: E402  the generated models on buses, vehicles, people and the street
import tables  # noqa: E402
import articulated  # noqa: E402  the articulated bus's rear half
from scene_parts import box_visual, write  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUS_TABLE = tables.buses()

# ------------------------------------------------------------------ the bus
SEATS = 12
# A bus takes a quarter as many riders standing as its seats.
STANDING_SHARE = 4

# The driver's seat (the figure's origin, in the bus's frame), shoulders and arm bones: reaching
# every grip round the wheel from the seat behind it.
DRIVER_SEAT = (-0.7, 1.55, 4.05)
DRIVER_SHOULDERS = {"left": (-0.22, 0.87, 0.2), "right": (0.22, 0.87, 0.2)}
UPPER_ARM, FOREARM = 0.36, 0.38
SHIRT, SKIN, KNUCKLES, TROUSERS = [0.2, 0.3, 0.6, 1], [0.8, 0.6, 0.47, 1], [0.66, 0.48, 0.37, 1], [0.15, 0.15, 0.2, 1]

def seat_position(i):
    """Where passenger seat i is on the base bus: two a row, rows 1.2 m apart from the front."""
    row, side = divmod(i, 2)
    return [-0.7 if side == 0 else 0.7, 1.3, round(2.6 - row * 1.2, 2)]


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
             "_Thisrigidbody": "#bus:Rigidbody", "Dooranim": "#doors:Animator", "Trailer": "#trailer",
             "Kneelbody": "#shell", "Ramp": "#ramp"},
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
        objs.append({"id": s, "name": f"Seat{i}", "parent": "seats", "position": seat_position(i)})
    objs.append({"id": "door", "name": "Doorpoint", "parent": root, "position": [1.6, 0, 4.2]})
    # The ramp a kneeling bus lets down at its door for a wheelchair or a pram, from the step to
    # the kerb.
    objs.append(box_visual("Ramp", "door", [1.5, 0.04, 0.9], [0.55, 0.57, 0.6, 1], (0.35, 0.14, 0), oid="ramp",
                           active=False, rot=(0, 0, -6)))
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
                   "CheckTrigger": {"Seatcount": spec["seats"], "Standingplaces": spec["seats"] // STANDING_SHARE},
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
        "template": "Prefabs/Busbase", "id": "bus", "name": f"TRUCK_{n}", "overrides": over}]}, spec,
        [seat_position(i) for i in range(SEATS)])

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

PAINT = [[0.95, 0.75, 0.1, 1], [0.85, 0.15, 0.12, 1], [0.15, 0.45, 0.85, 1], [0.2, 0.65, 0.3, 1],
         [0.9, 0.9, 0.9, 1], [0.55, 0.25, 0.7, 1], [0.95, 0.5, 0.1, 1], [0.1, 0.6, 0.65, 1],
         [0.3, 0.3, 0.32, 1], [0.75, 0.6, 0.45, 1], [0.9, 0.35, 0.55, 1], [0.45, 0.7, 0.1, 1],
         [0.1, 0.2, 0.45, 1], [0.6, 0.1, 0.2, 1], [0.95, 0.85, 0.55, 1]]

def main(out):
    write(out, "content/templates/Prefabs/Busbase.json", bus_base())
    for n, paint in enumerate(PAINT, start=1):
        write(out, f"content/templates/TRUCK_{n}.json", truck(n, paint))
    write(out, "content/templates/Prefabs/AIbase.json", ai_base())
    for n, (kind, paints) in enumerate(AI_KINDS, start=1):
        write(out, f"content/templates/Prefabs/AI_Moving_Vehicle{n}.json", ai_vehicle(n, kind, paints))

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else REPO)

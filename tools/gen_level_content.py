#!/usr/bin/env python3
"""Writes the bus templates content/templates/TRUCK_1..15.json and the level scene content/scenes/LEVEL1_R.json.

The JSON files are committed; run this (python3 tools/gen_level_content.py [REPO]) after changing it,
not as part of the build."""
import json, os, sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "/work/main"

GREY = [0.32, 0.33, 0.35, 1]
GRASS = [0.30, 0.52, 0.28, 1]

def box_visual(name, parent, size, color, pos=(0, 0, 0), oid=None, mesh="box", active=True, layer=0):
    o = {"name": name, "parent": parent, "position": list(pos), "scale": list(size),
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color}]}
    if oid: o["id"] = oid
    if not active: o["active"] = False
    if layer: o["layer"] = layer
    return o

# ------------------------------------------------------------------ the bus
def truck(n, body_color):
    objs = []
    root = "bus"
    seats = [f"seat{i}" for i in range(8)]
    wheels = [("WheelFL", -1.1, 3.5), ("WheelFR", 1.1, 3.5), ("WheelRL", -1.1, -3.0), ("WheelRR", 1.1, -3.0)]
    objs.append({
        "id": root, "name": f"TRUCK_{n}", "tag": "Player", "layer": 0,
        "components": [
            {"type": "Rigidbody", "mass": 6000, "drag": 0.05, "angularDrag": 0.5, "centerOfMass": [0, 0.7, 0]},
            {"type": "BoxCollider", "size": [2.5, 2.5, 10.5], "center": [0, 2.0, 0]},
            {"type": "BusController", "playerControlled": True, "maxMotorTorque": 9000 + 400 * (n - 1),
             "topSpeedKmh": 70 + 2 * (n - 1)},
            {"type": "CheckTrigger",
             "Seats": [f"#{s}" for s in seats], "Doorpoint": "#door",
             "Cameraposition": "#campos", "Mapset": "#mapset", "Smokeobj": "#smoke", "Fireobj": "#fire",
             "Driver": "#driver", "Playersteeringsetup": "#fpsetup", "Lookposition": "#lookpos",
             "_Thisrigidbody": "#bus:Rigidbody", "Dooranim": "#doors:Animator", "Trailer": "#trailer"},
            {"type": "Tyrecheck"},
        ]})
    # The shell (layer 21) surrounds the driver's eye: the first-person view leaves it out and
    # shows the cab inside Playersteeringsetup instead.
    SHELL = 21
    objs.append(box_visual("Body", root, [2.5, 2.5, 10.5], body_color, (0, 2.0, 0), oid="body", layer=SHELL))
    objs.append(box_visual("Windscreen", root, [2.3, 1.0, 0.05], [0.2, 0.3, 0.4, 1], (0, 2.6, 5.26), layer=SHELL))
    objs.append(box_visual("Stripe", root, [2.52, 0.3, 10.52], [0.9, 0.9, 0.9, 1], (0, 1.4, 0), layer=SHELL))
    for name, x, z in wheels:
        objs.append({"id": name, "name": name, "parent": root, "position": [x, 0.8, z],
                     "components": [{"type": "WheelCollider", "radius": 0.5, "suspensionDistance": 0.3, "mass": 60}]})
        objs.append({"name": "Tyre", "id": name + "_tyre", "parent": name, "position": [0, -0.3, 0],
                     "rotation": [0, 0, 90], "scale": [1.0, 0.35, 1.0],
                     "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0.08, 0.08, 0.08, 1]}]})
    objs.append({"id": "seats", "name": "Seats", "parent": root})
    for i, s in enumerate(seats):
        row, side = divmod(i, 2)
        objs.append({"id": s, "name": f"Seat{i}", "parent": "seats",
                     "position": [-0.7 if side == 0 else 0.7, 1.3, 2.0 - row * 1.6]})
    objs.append({"id": "door", "name": "Doorpoint", "parent": root, "position": [1.6, 0, 4.2]})
    objs.append({"id": "doors", "name": "Door", "parent": root, "position": [1.26, 1.8, 4.2],
                 "components": [{"type": "Animator", "parameters": ["Open", "Close"]},
                                {"type": "MeshRenderer", "mesh": "box", "color": [0.15, 0.2, 0.25, 1]}],
                 "scale": [0.05, 2.0, 1.1]})
    objs.append({"id": "campos", "name": "Cameraposition", "parent": root, "position": [11, 4.5, 14]})
    objs.append({"id": "lookpos", "name": "Lookposition", "parent": root, "position": [1.6, 1.2, 4.2]})
    objs.append({"id": "mapset", "name": "Mapset", "parent": root, "active": False, "layer": 20})
    objs.append(box_visual("Marker", "mapset", [3, 0.1, 6], [0.1, 0.4, 1, 1], (0, 30, 0), layer=20))
    objs.append(box_visual("Smoke", root, [1.2, 1.2, 1.2], [0.4, 0.4, 0.4, 0.6], (0, 3.6, 4.6), oid="smoke", mesh="sphere", active=False))
    objs.append(box_visual("Fire", root, [1.0, 1.0, 1.0], [1.0, 0.4, 0.05, 1], (0, 3.4, 4.9), oid="fire", mesh="sphere", active=False))
    objs.append({"id": "driver", "name": "Driver", "parent": root, "position": [-0.8, 1.3, 4.3],
                 "components": [{"type": "MeshRenderer", "mesh": "capsule", "color": [0.2, 0.3, 0.6, 1]}],
                 "scale": [0.5, 0.6, 0.5]})
    # The cab as the driver sees it from the eye at (-0.7, 2.7, 4.0): the wheel and the dashboard
    # along the bottom of the view, the windscreen's frame around the road ahead.
    objs.append({"id": "fpsetup", "name": "Playersteeringsetup", "parent": root, "position": [-0.8, 2.1, 4.6]})
    objs.append({"name": "Steeringwheel", "parent": "fpsetup", "position": [0.1, 0.2, 0.15], "rotation": [50, 0, 0],
                 "scale": [0.45, 0.04, 0.45],
                 "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0.1, 0.1, 0.1, 1]}]})
    cab = [("Dashboard", [2.4, 0.5, 0.45], (0.8, -0.1, 0.4), [0.18, 0.18, 0.2, 1]),
           ("Pillarleft", [0.1, 1.05, 0.1], (-0.45, 0.6, 0.6), [0.15, 0.15, 0.17, 1]),
           ("Pillarright", [0.1, 1.05, 0.1], (2.05, 0.6, 0.6), [0.15, 0.15, 0.17, 1]),
           ("Roofedge", [2.5, 0.2, 0.4], (0.8, 1.15, 0.5), [0.15, 0.15, 0.17, 1])]
    for name, size, pos, color in cab:
        objs.append(box_visual(name, "fpsetup", size, color, pos))
    # Cargo rides in a roof rack. It has no colliders of its own: every collider of the bus's
    # shape reports its own trigger contacts, and a zone must see the bus once.
    objs.append({"id": "trailer", "name": "Trailer", "parent": root, "tag": "Trailer", "position": [0, 3.3, -2.5]})
    objs.append(box_visual("Rack", "trailer", [2.2, 0.08, 4.0], [0.25, 0.25, 0.25, 1], (0, 0, 0)))
    for k, x in enumerate([-0.5, 0.5]):
        objs.append({"id": f"cargo{k}", "name": f"Cargo{k + 1}", "parent": "trailer", "tag": "Goods",
                     "position": [x, 0.45, 0],
                     "components": [{"type": "CheckObject"},
                                    {"type": "MeshRenderer", "mesh": "box", "color": [0.6, 0.42, 0.2, 1]}],
                     "scale": [1, 1, 1]})
    return {"name": f"TRUCK_{n}", "objects": objs}

# ------------------------------------------------------------------ AI traffic
# Eleven vehicles on one chassis: body shape and paints vary. The driver's object (the first
# child) is on layer 8; its front ray origins stand ahead of every collider of its own, so the
# rays never meet the vehicle itself.
AI_SHAPES = {  # name: (body size, body centre height, cab)
    "car": ([1.8, 1.0, 4.2], 1.0, ([1.6, 0.6, 2.0], 1.75, -0.3)),
    "van": ([1.9, 1.9, 4.6], 1.45, None),
    "truck": ([2.1, 2.2, 4.8], 1.6, None),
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

def ai_vehicle(n, kind, paints):
    body, body_y, cab = AI_SHAPES[kind]
    half = body[2] / 2
    top = body_y + body[1] / 2
    siren = n == 11
    objs = [{"id": "root", "name": f"AI_Moving_Vehicle{n}"}]
    wheels = [("FrontLeft", -0.8, 0.6, half - 0.8), ("FrontRight", 0.8, 0.6, half - 0.8),
              ("RearLeft", -0.8, 0.45, -half + 0.8), ("RearRight", 0.8, 0.45, -half + 0.8)]
    car = {"id": "car", "name": "Vehicle", "parent": "root", "tag": "AI", "layer": 8, "components": [
        {"type": "Rigidbody", "mass": 1200, "drag": 0, "angularDrag": 0.5, "centerOfMass": [0, 0.3, 0]},
        {"type": "MovingAICar",
         "FrontLeftWheel": "#FrontLeft:WheelCollider", "FrontRightWheel": "#FrontRight:WheelCollider",
         "RearLeftWheel": "#RearLeft:WheelCollider", "RearRightWheel": "#RearRight:WheelCollider",
         "vehicleCenterOfMass": 0.3, "steeringSharpness": 15, "Speedofvehicle": 3,
         "CarBody": "#body", "CarBodyMaterial": paints, "Vehiclesound": "engine",
         "Sirensoundclip": "siren" if siren else None,
         "Thisaudio": "#car:AudioSource", "Siresound": "#sirenbox:AudioSource" if siren else None,
         "Raycastobj": "#raycenter", "RaycastobjLeft": "#rayleft", "RaycastobjRight": "#rayright",
         "Brakelights": ["#brakeL:Light", "#brakeR:Light"], "Iscop": siren},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1}]}
    objs.append(car)
    # The hull is a child of the driver's object, so another vehicle's stop trigger that runs into
    # it finds this driver on its parent. Down to 0.2 above the road: the vehicle rests on it while
    # its wheels are off (its first 2 s).
    objs.append({"id": "hull", "name": "Hull", "parent": "car", "layer": 8, "components": [
        {"type": "BoxCollider", "size": [body[0], top - 0.2, body[2]], "center": [0, (top + 0.2) / 2, 0]}]})
    objs.append(box_visual("Body", "car", body, paints[0], (0, body_y, 0), oid="body", layer=8))
    if cab:
        size, y, z = cab
        objs.append(box_visual("Cab", "car", size, [0.2, 0.25, 0.3, 1], (0, y, z), layer=8))
    for name, x, y, z in wheels:
        objs.append({"id": name, "name": name, "parent": "car", "layer": 14, "position": [x, y, z],
                     "components": [{"type": "WheelCollider", "radius": 0.4, "suspensionDistance": 0.2, "mass": 20}]})
        objs.append({"name": "Tyre", "parent": name, "layer": 14, "position": [0, -0.2, 0], "rotation": [0, 0, 90],
                     "scale": [0.8, 0.12, 0.8],
                     "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0.08, 0.08, 0.08, 1]}]})
    for oid, x in (("rayleft", -0.7), ("raycenter", 0), ("rayright", 0.7)):
        objs.append({"id": oid, "name": {"rayleft": "RaycastLeft", "raycenter": "Raycast",
                                         "rayright": "RaycastRight"}[oid], "parent": "car", "layer": 8,
                     "position": [x, 0.9, half + 0.4]})
    for oid, x in (("brakeL", -0.6), ("brakeR", 0.6)):
        objs.append({"id": oid, "name": "Brakelight", "parent": "car", "layer": 8, "position": [x, body_y, -half - 0.3],
                     "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.05, 0.05, 1],
                                     "intensity": 1.2, "range": 3}]})
    if siren:
        objs.append({"id": "sirenbox", "name": "Siren", "parent": "car", "layer": 8,
                     "position": [0, body_y + body[1] / 2 + 0.7, 0], "scale": [1.0, 0.15, 0.3],
                     "components": [{"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1},
                                    {"type": "MeshRenderer", "mesh": "box", "color": [0.2, 0.3, 1.0, 1]}]})
    # The stop trigger stands a little out of the front, short of the ray origins.
    objs.append({"id": "stoptrigger", "name": "Stoptrigger", "parent": "car", "layer": 8,
                 "position": [0, body_y, half + 0.1],
                 "components": [{"type": "BoxCollider", "size": [body[0], 0.8, 0.4], "isTrigger": True},
                                {"type": "CheckAIplayers"}]})
    return {"name": f"Prefabs/AI_Moving_Vehicle{n}", "objects": objs}

# ------------------------------------------------------------------ the level scene
class Scene:
    def __init__(self):
        self.objs = []
    def add(self, o):
        self.objs.append(o)
        return o

def trigger_box(size, center_y=2.0):
    return {"type": "BoxCollider", "size": size, "center": [0, center_y, 0], "isTrigger": True}

# AI traffic keeps to a loop of its own west of the bus's roads: south in the west lane of
# RoadA, west along a connector, north along RoadD, east back along a second connector. The bus
# never drives there, so traffic and its light neither block nor penalise the bus.
AI_LOOP = [(-2.5, 240), (-2.5, 180), (-2.5, 120), (-2.5, 60), (-2.5, 0), (-2.5, -22), (-12, -35), (-27, -35),
           (-37.5, -20), (-37.5, 40), (-37.5, 100), (-37.5, 215), (-37.5, 245), (-27, 256), (-12, 256)]
AI_LIGHT = (-37.5, 160, 180)  # x, z, yaw: faces the northbound traffic on RoadD
AI_MARKERS = [(-2.5, 210, 180), (-2.5, 90, 180), (-2.5, 30, 180), (-37.5, 10, 0), (-37.5, 70, 0)]

def add_traffic(s):
    s.add({"id": "airoads", "name": "Trafficroads"})
    for name, x, z, sx, sz in [("RoadD", -40, 110, 12, 304), ("RoadS", -21, -35, 44, 12), ("RoadN", -21, 256, 44, 12)]:
        s.add({"id": name, "name": name, "parent": "airoads", "tag": "Base", "layer": 15, "position": [x, 0, z],
               "components": [{"type": "BoxCollider", "size": [sx, 0.2, sz], "center": [0, -0.1, 0]}]})
        s.add(box_visual("Surface", name, [sx, 0.2, sz], GREY, (0, -0.1, 0), layer=15))
    s.add({"id": "airoute", "name": "AIRoute"})
    for k, (x, z) in enumerate(AI_LOOP):
        s.add({"id": f"aiwp{k}", "name": f"AIWaypoint{k}", "parent": "airoute", "tag": "Waypoint",
               "position": [x, 0, z],
               "components": [{"type": "SphereCollider", "radius": 1.5, "center": [0, 1, 0], "isTrigger": True}]})
    # The loop wraps one waypoint before the end of the list, so the last one is never a target.
    s.add({"id": "aiwpend", "name": "AIWaypointEnd", "parent": "airoute", "position": [AI_LOOP[0][0], 0, AI_LOOP[0][1]]})
    x, z, yaw = AI_LIGHT
    s.add({"template": "Prefabs/TrafficLight", "id": "ailight", "name": "Trafficlight", "position": [x, 0, z],
           "rotation": [0, yaw, 0]})
    s.add({"id": "aimarkers", "name": "AIMarkers"})
    for k, (x, z, yaw) in enumerate(AI_MARKERS):
        s.add({"id": f"aimarker{k}", "name": f"AIMarker{k}", "parent": "aimarkers", "position": [x, 0, z],
               "rotation": [0, yaw, 0]})
    s.add({"id": "aispawner", "name": "AIspawner",
           "components": [{"type": "CreateAIplayers", "Allvehicles": [f"#aimarker{k}" for k in range(len(AI_MARKERS))],
                           "Waypointscontainers": ["#airoute"]}]})

def level_scene():
    s = Scene()
    s.add({"name": "Directional Light", "rotation": [50, -30, 0],
           "components": [{"type": "Light", "color": [1, 0.97, 0.9, 1], "intensity": 1.1}]})
    s.add({"id": "camera", "name": "Main Camera", "position": [2.5, 4, -10],
           # Everything but layer 20, the minimap's backdrop, which only the map camera shows.
           "components": [{"type": "Camera", "fieldOfView": 60, "cullingMask": -1048577},
                          {"type": "ChaseCamera", "distance": 16, "height": 5.5},
                          # The orbit view: the player drags around the bus and zooms; left alone it circles.
                          {"type": "OrbitCamera", "distance": 16, "minDistance": 9, "maxDistance": 35, "pitch": 16,
                           "minPitch": 3, "maxPitch": 70, "smoothing": 8, "autoRotateSpeed": 20}]})
    # Ground and roads: static colliders on the drivable layer, tagged "Base" (cargo that falls
    # onto them counts as dropped).
    s.add({"id": "ground", "name": "Ground", "tag": "Base", "layer": 15, "position": [150, -0.05, 200],
           "components": [{"type": "BoxCollider", "size": [900, 0.1, 900], "center": [0, -0.05, 0]}]})
    s.add(box_visual("Grass", "ground", [900, 0.1, 900], GRASS, (0, -0.05, 0)))
    roads = [("RoadA", 0, 110, 12, 300), ("RoadB", 150, 200, 312, 12), ("RoadC", 300, 317, 12, 246)]
    s.add({"id": "roads", "name": "Roads"})
    for name, x, z, sx, sz in roads:
        s.add({"id": name, "name": name, "parent": "roads", "tag": "Base", "layer": 15, "position": [x, 0, z],
               "components": [{"type": "BoxCollider", "size": [sx, 0.2, sz], "center": [0, -0.1, 0]}]})
        s.add(box_visual("Surface", name, [sx, 0.2, sz], GREY, (0, -0.1, 0), layer=15))
    s.add({"id": "mapbase", "name": "Mapbase", "active": False, "layer": 20})
    # The minimap looks straight down on the level, so its backdrop lies under the ground: it shows
    # only where there is no ground, and never hides the roads and the icons.
    s.add(box_visual("Mapplane", "mapbase", [900, 0.1, 900], [0.15, 0.2, 0.15, 1], (150, -2, 200), layer=20))
    s.add({"id": "playerdummy", "name": "Playerdummy"})
    # Loose traffic cones on the verge: still until something knocks them.
    s.add({"id": "cones", "name": "Cones"})
    for k, (x, z) in enumerate([(-8, 24), (-8, 28), (-8, 32), (-8, 36)]):
        s.add({"id": f"cone{k}", "name": f"Cone{k + 1}", "parent": "cones", "position": [x, 0, z],
               "components": [{"type": "Rigidbody", "mass": 4, "isKinematic": True},
                              {"type": "BoxCollider", "size": [0.5, 0.8, 0.5], "center": [0, 0.4, 0]},
                              {"type": "TriggerEnter"}]})
        s.add(box_visual("Shape", f"cone{k}", [0.45, 0.4, 0.45], [1.0, 0.45, 0.05, 1], (0, 0.4, 0), mesh="cylinder"))

    levels = {
        1: {"start": (2.5, 0, 0, 0),
            "route": [("W", 2.5, 20), ("Stop", 2.5, 60), ("Stop", 2.5, 130), ("Finish", 2.5, 232)],
            "red": [(2.5, 185)], "stars": [(2.5, 40), (2.5, 100), (2.5, 165)],
            "save": [(2.5, 95)], "crash": (0, -32)},
        2: {"start": (2.5, 0, 100, 0),
            "route": [("Stop", 2.5, 150), ("W", 2.5, 197.5), ("Stop", 80, 197.5), ("Stop", 160, 197.5),
                      ("Finish", 250, 197.5)],
            "red": [(120, 197.5)], "stars": [(2.5, 175), (60, 197.5), (200, 197.5)],
            "save": [(40, 197.5)], "crash": (0, 250)},
        3: {"start": (2.5, 0, -20, 0),
            "route": [("Stop", 2.5, 70), ("W", 2.5, 197.5), ("Stop", 110, 197.5), ("W", 302.5, 197.5),
                      ("Stop", 302.5, 290), ("Finish", 302.5, 405)],
            "red": [(200, 197.5), (302.5, 340)], "stars": [(2.5, 130), (250, 197.5), (302.5, 250), (302.5, 370)],
            "save": [(2.5, 110), (302.5, 230)], "crash": (300, 432)},
    }
    s.add({"id": "starts", "name": "Startpoints"})
    for n, lv in levels.items():
        x, y, z, yaw = lv["start"]
        s.add({"id": f"Playerpos{n}", "name": f"Playerpos{n}", "parent": "starts", "position": [x, y, z],
               "rotation": [0, yaw, 0]})

    routes = []
    for n, lv in levels.items():
        L = f"Level{n}"
        s.add({"id": L, "name": L, "active": False})
        pas = []
        route_id = f"Route{n}"
        routes.append("#" + route_id)
        s.add({"id": route_id, "name": route_id, "parent": L})
        stop_no = 0
        seat = 0
        for k, (kind, x, z) in enumerate(lv["route"]):
            wid = f"L{n}_wp{k}"
            if kind == "Stop":
                stop_no += 1
                wname = f"Stop{stop_no}"
            elif kind == "Finish":
                wname = "Finish"
            else:
                wname = f"Waypoint{k}"
            s.add({"id": wid, "name": wname, "parent": route_id, "position": [x, 0, z]})
            if kind not in ("Stop", "Finish"):
                continue
            # Heading of the leg into this zone decides which side the kerb is on.
            px, pz = (lv["route"][k - 1][1], lv["route"][k - 1][2]) if k > 0 else (lv["start"][0], lv["start"][2])
            along_x = abs(x - px) > abs(z - pz)
            yaw = 90 if along_x else 0
            zid = f"L{n}_{'stop%d' % stop_no if kind == 'Stop' else 'finish'}"
            zname = f"L{n}Busstop{stop_no}" if kind == "Stop" else f"L{n}Finishpoint"
            s.add({"id": zid, "name": zname, "parent": L, "tag": "Parkingslot" if kind == "Stop" else "Finishpoint",
                   "position": [x, 0, z], "rotation": [0, yaw, 0],
                   "components": [trigger_box([7, 4, 14]),
                                  {"type": "Parkingslot", "Finishpointanim": f"#{zid}_marker",
                                   "_Checkmapobjref": f"#{zid}_icon:CheckMapobject"}]})
            color = [0.1, 0.9, 0.2, 0.5] if kind == "Stop" else [1.0, 0.8, 0.1, 0.5]
            s.add(box_visual("Marker", zid, [6, 0.06, 13], color, (0, 0, 0), oid=f"{zid}_marker"))
            s.add({"id": f"{zid}_icon", "name": "Mapicon", "parent": zid,
                   "components": [{"type": "CheckMapobject", "Playerobj": "#playerdummy",
                                   "Iconobj": f"#{zid}_iconimg"}]})
            s.add(box_visual("Icon", f"{zid}_icon", [4, 0.1, 4], color[:3] + [1], (0, 30, 0), oid=f"{zid}_iconimg", layer=20))
            if kind == "Stop":
                s.add(box_visual("Shelter", zid, [1.5, 2.6, 4], [0.55, 0.6, 0.7, 1], (7.5, 1.3, 0)))
                for p in range(2):
                    pid = f"L{n}_s{stop_no}_p{p}"
                    s.add({"id": pid, "name": f"L{n}Passenger{stop_no}_{p + 1}", "parent": zid,
                           "position": [6.0, 0, -2 + 3 * p],
                           "components": [{"type": "Animator", "parameters": ["Idle", "Walk", "Sit"]},
                                          {"type": "Charactermove", "Level": 1, "SeatNumber": seat, "Speed": 3}]})
                    s.add({"name": "Figure", "parent": pid, "position": [0, 0.9, 0], "scale": [0.5, 0.9, 0.5],
                           "components": [{"type": "MeshRenderer", "mesh": "capsule",
                                           "color": [0.8, 0.3 + 0.2 * p, 0.2, 1]}]})
                    pas.append(f"#{pid}:Charactermove")
                    seat += 1
        s.add({"id": f"L{n}_passengers", "name": "Passengers", "parent": L,
               "components": [{"type": "CharactersHandler", "_Allchars": pas}]})
        # A traffic light at each red-light zone, turned to face the bus's heading there, so
        # AI traffic driving the same way also stops at it. Green first: the bus pays only on red.
        for k, (x, z) in enumerate(lv["red"]):
            heading = 90 if abs(z - 197.5) < 1 and x > 10 else 0
            s.add({"template": "Prefabs/TrafficLight", "id": f"L{n}_red{k}", "name": f"Redsignal{k + 1}", "parent": L,
                   "position": [x, 0, z], "rotation": [0, (heading + 180) % 360, 0],
                   "overrides": {"light": {"CheckSignal": {"Trafficsignal": "Green"}}}})
        for k, (x, z) in enumerate(lv["stars"]):
            s.add({"id": f"L{n}_star{k}", "name": f"Star{k + 1}", "parent": L, "tag": "Star", "position": [x, 0, z],
                   "components": [{"type": "SphereCollider", "radius": 1.5, "center": [0, 1.5, 0], "isTrigger": True}]})
            s.add(box_visual("Shape", f"L{n}_star{k}", [1, 1, 1], [1, 0.85, 0.1, 1], (0, 1.5, 0), mesh="sphere"))
        for k, (x, z) in enumerate(lv["save"]):
            s.add({"id": f"L{n}_save{k}", "name": f"Savepoint{k + 1}", "parent": L, "tag": "Savepoint",
                   "position": [x, 0, z], "rotation": [0, 90 if abs(z - 197.5) < 1 and x > 10 else 0, 0],
                   "components": [trigger_box([10, 4, 2])]})
        cx, cz = lv["crash"]
        s.add({"id": f"L{n}_crash", "name": "Crashpoint", "parent": L, "tag": "Crashpoint", "position": [cx, 0, cz],
               "components": [trigger_box([10, 4, 4])]})
        s.add(box_visual("Barrier", f"L{n}_crash", [10, 1, 0.5], [0.9, 0.5, 0.1, 1], (0, 0.5, 0)))

    s.add({"id": "leveltarget", "name": "Leveltarget",
           "components": [{"type": "Leveltarget", "Levels": [f"#Level{n}" for n in levels],
                           "Playerpositions": [f"#Playerpos{n}" for n in levels],
                           "Playerobj": "#playerdummy", "Mapbaseset": "#mapbase"}]})
    add_traffic(s)
    s.add({"id": "autopilot", "name": "Autopilot", "components": [{"type": "Autopilot", "Routes": routes}]})
    # The HUD template cannot name this scene's camera, so its view button is bound here.
    hud = {"template": "HUD", "id": "hud",
           "overrides": {"camerabtn": {"Button": {"onClick": ["#hud:UIcontrol.Buttonsound",
                                                              "#camera:ChaseCamera.SwitchView"]}}}}
    s.add(hud)
    return {"name": "LEVEL1_R", "objects": s.objs}

def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

# One bus per garage slot: the same coach in its own paint, a little stronger up the range.
PAINT = [[0.95, 0.75, 0.1, 1], [0.85, 0.15, 0.12, 1], [0.15, 0.45, 0.85, 1], [0.2, 0.65, 0.3, 1],
         [0.9, 0.9, 0.9, 1], [0.55, 0.25, 0.7, 1], [0.95, 0.5, 0.1, 1], [0.1, 0.6, 0.65, 1],
         [0.3, 0.3, 0.32, 1], [0.75, 0.6, 0.45, 1], [0.9, 0.35, 0.55, 1], [0.45, 0.7, 0.1, 1],
         [0.1, 0.2, 0.45, 1], [0.6, 0.1, 0.2, 1], [0.95, 0.85, 0.55, 1]]
for n, paint in enumerate(PAINT, start=1):
    write(os.path.join(ROOT, f"content/templates/TRUCK_{n}.json"), truck(n, paint))
for n, (kind, paints) in enumerate(AI_KINDS, start=1):
    write(os.path.join(ROOT, f"content/templates/Prefabs/AI_Moving_Vehicle{n}.json"), ai_vehicle(n, kind, paints))
write(os.path.join(ROOT, "content/scenes/LEVEL1_R.json"), level_scene())

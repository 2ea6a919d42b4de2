#!/usr/bin/env python3
"""Writes the level scenes from the level table content/levels.json:

  content/scenes/LEVEL<theme>_R.json   one scene per theme with the level groups of its levels
  content/build.json                   the scene list, each theme's scene on it

python3 tools/make_level_scenes.py [OUTDIR]  (OUTDIR defaults to the repository this file sits in).
The output is committed; tools/regen.py runs this with the other generators. The same table gives
the same bytes: every random choice is drawn from a generator seeded per theme."""
import json
import math
import random
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import looks  # noqa: E402  the generated models on buses, vehicles, people and the street
import level_world as world  # noqa: E402
import tables  # noqa: E402
from make_vehicle_templates import AI_SHAPES, SEATS  # noqa: E402
from geometry import BAY, BAY_PAINT, BAY_W, LANE, LIGHT_BACK, ROAD_W, STOP, Terrain, add, lane_point, length, mul, r3, right, seg_dist, sub, unit, yaw  # noqa: E402
from scene_parts import Scene, box_visual, trigger_box, write, write_text  # noqa: E402
from level_world import arrow, bay_runs, build_world, nodes_of, p3, road_box, slab  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = tables.levels()

def leg_length(route, i): return length(sub(tuple(route[i + 1]), tuple(route[i])))

def ring_clear(lv, p, what):
    for c in world.TERRAIN.rings:
        assert length(sub(p, c)) > world.TERRAIN.outer(c) + 2, f"level {lv['number']}: {what} in the roundabout at {c}"

def destinations(lv, no):
    """Where each passenger of stop `no` gets off: the stop's own `to`, else spread in turn over
    the later stops and the finish (0), starting at a place the level and stop choose, so every
    run of a level is the same and the riders of one stop do not all get off together."""
    stop = lv["stops"][no - 1]
    if "to" in stop: return stop["to"]
    later = list(range(no + 1, len(lv["stops"]) + 1)) + [0]
    return [later[(lv["number"] + no + q) % len(later)] for q in range(stop["passengers"])]

def waiting_place(q):
    """Where the stop's q-th passenger waits, in its zone: a line along the kerb beside the bay, six
    to a line, a crowd standing in lines behind it."""
    line, k = divmod(q, 6)
    return [r3(4.2 + 0.9 * line), 0, r3(-3 + 2 * k)]

def route_plan(lv):
    """The bus's way through a level, in driving order: (kind, point, heading, extra)."""
    route = [tuple(p) for p in lv["route"]]
    world.TERRAIN.check_way(route, f"level {lv['number']}")
    assert route[0] not in world.TERRAIN.rings and route[-1] not in world.TERRAIN.rings, f"level {lv['number']}: starts or ends in a roundabout"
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
        lo = world.TERRAIN.outer(a) + 28 if a in world.TERRAIN.rings else 24
        hi = world.TERRAIN.outer(b) + 28 if b in world.TERRAIN.rings else 24
        for at, kind, no, ev in sorted(events[i], key=lambda e: e[0]):
            assert lo <= at <= L - (6 if kind == "Finish" else hi), f"level {lv['number']}: {kind} at {at} of leg {i} ({L:.0f} m)"
            plan.append(("W", lane_point(a, b, at - 20, LANE), d, None))
            plan.append((kind, lane_point(a, b, at, STOP), d, no))
            if kind == "Finish": return plan
            plan.append(("W", lane_point(a, b, at + 20, LANE), d, None))
        c = route[i + 2]
        if b in world.TERRAIN.rings:
            plan += [("W", p, d, None) for p in world.TERRAIN.ring_path(b, d, unit(sub(c, b)))]
        else:
            plan += [("W", p, d, None) for p in world.TERRAIN.turn(a, b, c, LANE)]
    return plan

def ai_loop(loop, name):
    """The AI lane round a loop, in waypoints at most 40 m apart; and the level stretches a car
    can start on."""
    pts = [tuple(p) for p in loop]
    world.TERRAIN.check_way(pts, f"AI loop {name}", closed=True)
    n = len(pts)
    path = []
    for i in range(n):
        a, b, c = pts[i - 1], pts[i], pts[(i + 1) % n]
        if b in world.TERRAIN.rings: path += world.TERRAIN.ring_path(b, unit(sub(b, a)), unit(sub(c, b)))
        else: path += world.TERRAIN.turn(a, b, c, LANE)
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
            if L / pieces >= 24 and abs(world.TERRAIN.at(add(st, mul(d, 5))) - world.TERRAIN.at(add(st, mul(d, -5)))) < 0.02:
                starts.append((st, yaw(sub(b, a))))
            wps.append(p)
    return wps, starts

# The level table's times of day, as the game names them.
DAYTIMES = {"day": "Day", "dusk": "Dusk", "night": "Night"}

def level_group(s, lv, theme, scene_signals):
    n = lv["number"]
    route = [tuple(p) for p in lv["route"]]
    L = f"Level{n}"
    s.add({"id": L, "name": L, "active": False})
    # The level's hour and weather (a level without them is a dry day).
    s.add({"id": f"L{n}_weather", "name": "Weather", "parent": L,
           "components": [{"type": "Levelweather", "Timeofday": DAYTIMES[lv.get("timeOfDay", "day")],
                           "Rain": lv.get("rain", False), "Sun": "#sun:Light", "Streetfurniture": "#street",
                           "Buildings": "#buildings"}]})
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
        stop = lv["stops"][no - 1]
        riders = stop["passengers"]
        to = destinations(lv, no)
        for q in range(riders):
            pid = f"L{n}_s{no}_p{q}"
            figure, walk = looks.person_visuals(pid, n + no + q, pid)
            rider = {"type": "Charactermove", "Level": no, "SeatNumber": seat % SEATS, "Speed": 3}
            # Written only where they differ from the rider's defaults (the finish; no ramp).
            if to[q]: rider["Destination"] = to[q]
            if q >= riders - stop.get("kneel", 0): rider["Needskneel"] = True
            s.add({"id": pid, "name": f"L{n}Passenger{no}_{q + 1}", "parent": zid,
                   "position": waiting_place(q), "rotation": [0, 270, 0],
                   "components": [{"type": "Animator", "parameters": ["Idle", "Walk", "Sit"]}, rider, walk]})
            for o in figure:
                s.add(o)
            pas.append(f"#{pid}:Charactermove")
            seat += 1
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
        assert b not in world.TERRAIN.rings, f"level {n}: a red light at the roundabout at {b}"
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
    assert b not in world.TERRAIN.radii, f"level {n}: a crossing at the rounded corner at {b}"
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
            assert abs(world.TERRAIN.at(add(c, mul(d, 3))) - world.TERRAIN.at(add(c, mul(d, -3)))) < 0.02, f"{what} on a hill"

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
        slab(s, "Bayline", L, add(q, mul(d, -PARK_LEN / 2)), add(q, mul(d, PARK_LEN / 2)), world.TERRAIN.at(q), world.TERRAIN.at(q),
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
    world.TERRAIN = Terrain(theme)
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

def build_list(out):
    """The scene list with every theme's scene on it (the hand-kept scenes stay as listed)."""
    with open(os.path.join(REPO, "content/build.json")) as f:
        build = json.load(f)
    names = [s["name"] for s in build["scenes"]]
    for tn in sorted(TABLE["themes"]):
        if f"LEVEL{tn}_R" not in names:
            build["scenes"].append({"name": f"LEVEL{tn}_R", "file": f"scenes/LEVEL{tn}_R.json"})
    write_text(out, "content/build.json", "{ \"scenes\": [\n" + ",\n".join(
        f'    {{ "name": "{s["name"]}", "file": "{s["file"]}" }}' for s in build["scenes"]) + " ] }\n")

def main(out):
    levels = TABLE["levels"]
    for tn, theme in sorted(TABLE["themes"].items()):
        write(out, f"content/scenes/LEVEL{tn}_R.json",
              level_scene(int(tn), theme, [lv for lv in levels if lv["theme"] == int(tn)]))
    build_list(out)

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else REPO)

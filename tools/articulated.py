"""The articulated bus's template: the base bus is its front half, and a rear half of its own
(a body on its own wheels, tied to the front by a hinge below the bellows) rides behind it. The
geometry is the model's (make_models.articulation); the masses and the joint's limit are the bus
table's (`rearMass`, `bendLimit`)."""

import looks  # noqa: E402

BEND_LIMIT = 50   # degrees either way, where the bellows close up
GAP = 0.4         # metres from the joint to each half's solid box: they turn without meeting


def r3(v):
    return [round(x, 3) for x in v] if isinstance(v, (list, tuple)) else round(v, 3)


def wheel_count(row):
    """How many wheels a bus of the bus table brakes on: two more for a rear half."""
    model = next(m for m in looks.mm.BUSES if m[0] == row["model"])
    return 6 if looks.mm.articulation(model[7], model[1]) else 4


def articulate(n, template, spec, seats):
    """Bus n's template made articulated when its model bends, else as it was. `seats` are the
    base bus's passenger seats, in order: those behind the joint move onto the rear half, so a
    passenger sitting there rides with it."""
    lay = looks.bus_layout(n)
    L, W, H = lay["length"], lay["width"], lay["height"]
    bend = looks.mm.articulation(lay["kind"], L)
    if not bend:
        return template
    joint, mid = bend["joint"], bend["mid_axle"]
    base = template["objects"][0]
    over = base["overrides"]
    front_model, rear_model = looks.bus_model_name(n) + "_front", looks.bus_model_name(n) + "_rear"
    rear_mass = spec.get("rearMass", round(spec["mass"] * 0.4))
    limit = spec.get("bendLimit", BEND_LIMIT)
    front_len, rear_len = L / 2 - joint - GAP, L / 2 + joint - GAP
    body_y = round((0.75 + H) / 2, 3)
    body_h = round(H - 0.75, 3)
    # The front half: its body up to the bellows, its weight between its two axles.
    over["bus"]["Rigidbody"] = {"mass": spec["mass"] - rear_mass, "centerOfMass": r3([0, 0.7, (L / 2 - 2.333 + mid) / 2])}
    over["bus"]["BoxCollider"] = {"size": r3([W, body_h, front_len]), "center": [0, body_y, r3(joint + GAP + front_len / 2)]}
    for oid in ("shell", "saloon", "headlamps", "brakelamps", "indicatorleft", "indicatorright"):
        over[oid]["MeshRenderer"]["model"] = front_model
    for side in ("L", "R"):
        x, y, _ = lay["wheels"]["R" + side]
        over["WheelR" + side]["position"] = r3([x, 0.8, mid])
        over[f"WheelR{side}_model"]["position"] = r3([x, y, mid])
    # The roof rack rides on the front half, clear of the bellows.
    rack = over["trailer"]["position"]
    over["trailer"]["position"] = [rack[0], rack[1], r3(max(rack[2], joint + GAP + 2.3))]
    # The rear half, its object at the joint.
    objs = [{"id": "rear", "name": "Rear", "parent": "bus", "tag": "Player", "layer": 13, "position": [0, 0, r3(joint)],
             "components": [
                 {"type": "Rigidbody", "mass": rear_mass, "drag": 0.05, "angularDrag": 0.5,
                  "centerOfMass": r3([0, 0.7, (lay["wheels"]["RL"][2] - joint) * 0.87])},
                 {"type": "BoxCollider", "size": r3([W, body_h, rear_len]), "center": [0, body_y, r3(-GAP - rear_len / 2)]},
                 {"type": "HingeJoint", "connectedBody": "#bus:Rigidbody", "anchor": [0, 0.8, 0], "limit": limit},
                 {"type": "CollisionRelay", "target": "#bus"}]}]
    for oid, node, layer in (("rearshell", "body", 21), ("rearsaloon", "interior", 0), ("rearbrakelamps", "lamp_brake", 21),
                             ("rearindicatorleft", "lamp_indicator_L", 21), ("rearindicatorright", "lamp_indicator_R", 21)):
        o = {"id": oid, "name": oid.capitalize(), "parent": "rear", "components": [looks.mesh(rear_model, node)]}
        if layer:
            o["layer"] = layer
        objs.append(o)
    for side in ("L", "R"):
        x, y, z = lay["wheels"]["R" + side]
        wid = "WheelT" + side
        objs.append({"id": wid, "name": wid, "parent": "rear", "position": r3([x, 0.8, z - joint]),
                     "components": [{"type": "WheelCollider", "radius": 0.5, "suspensionDistance": 0.3, "mass": 60}]})
        objs.append({"id": wid + "_model", "name": wid, "parent": "rear", "position": r3([x, y, z - joint]),
                     "components": [{"type": "WheelModel", "wheel": f"#{wid}:WheelCollider"},
                                    looks.mesh(looks.bus_model_name(n), "wheel_R" + side)]})
    refs = []
    for i, (x, y, z) in enumerate(seats):
        if z >= joint + GAP:
            refs.append(f"#bus/seat{i}")
            continue
        sid = f"rearseat{i}"
        objs.append({"id": sid, "name": f"Seat{i}", "parent": "rear", "position": r3([x, y, z - joint - 2 * GAP])})
        refs.append("#" + sid)
    over["bus"].setdefault("CheckTrigger", {})["Seats"] = refs
    template["objects"] += objs
    return template

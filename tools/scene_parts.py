"""Scene objects the content generators build with (a look-only box, a trigger volume, a scene
that refuses a repeated id) and the two ways they write a file: plain indented JSON, and the
hand-kept scene layout of the menu scene (one object a line)."""
import json
import os

GREY = [0.32, 0.33, 0.35, 1]

# Surfaces that wear a texture (tiled in world space, metres a tile); their colour then tints it.
SURFACE_TEXTURES = {"Surface": ("asphalt", 6), "Grass": ("grass", 8), "Pavement": ("pavement", 3),
                    "Beach": ("sand", 6), "Sea": ("water", 12), "Canal": ("water", 8), "Kerb": ("concrete", 2)}

# Surfaces that lie on the ground (a kerb stands up from it, and keeps its shadow).
FLAT_GROUND = ("Surface", "Grass", "Pavement", "Beach", "Sea", "Canal")

def box_visual(name, parent, size, color, pos=(0, 0, 0), oid=None, mesh="box", active=True, layer=0, rot=None):
    renderer = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    if name in SURFACE_TEXTURES:
        tex, tile = SURFACE_TEXTURES[name]
        # The textures carry their own shade: the colour only leans the surface toward it.
        renderer.update({"texture": tex, "textureScale": tile,
                         "color": [round(min(1.0, 0.55 + c), 3) for c in color[:3]] + [color[3] if len(color) > 3 else 1]})
    if name in FLAT_GROUND and size[1] <= 0.25:
        # Lying on the ground it shades nothing below it, and its top would fill much of the
        # sun's shadow map each time the map is drawn.
        renderer["castShadows"] = False
    o = {"name": name, "parent": parent, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in size],
         "components": [renderer]}
    if rot is not None: o["rotation"] = [round(v, 3) for v in rot]
    if oid: o["id"] = oid
    if not active: o["active"] = False
    if layer: o["layer"] = layer
    return o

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

def scene_text(d):
    """The hand-kept scene layout: one object a line, each component on a line of its own."""
    def obj(o):
        if "components" not in o: return "    " + json.dumps(o)
        head = json.dumps({k: v for k, v in o.items() if k != "components"})[:-1]
        if not o["components"]: return "    " + head + ', "components": [\n ] }'
        return "    " + head + ', "components": [\n' + ",\n".join("        " + json.dumps(c) for c in o["components"]) + " ] }"
    return '{ "name": ' + json.dumps(d["name"]) + ',\n  "objects": [\n' + ",\n".join(obj(o) for o in d["objects"]) + " ] }\n"

def write(out, rel, data):
    """A generated file under the output folder `out`: JSON, one space an indent level."""
    write_text(out, rel, json.dumps(data, indent=1) + "\n")

def write_text(out, rel, text):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)

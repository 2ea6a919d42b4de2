"""The layout the HUD and template generators write scene files in: one object a line, a short
component on one line, a longer one a field a line (so a diff of the file reads per field)."""
import json


def object_text(o):
    head = {k: v for k, v in o.items() if k != "components"}
    s = "    " + json.dumps(head)[:-1]
    comps = o.get("components", [])
    if not comps: return s + " }"
    s += ",\n      \"components\": [\n"

    def comp(c):
        if len(c) <= 6: return "        " + json.dumps(c)
        return "        {" + ",\n         ".join(json.dumps(k) + ": " + json.dumps(v) for k, v in c.items()) + "}"
    s += ",\n".join(comp(c) for c in comps)
    return s + " ] }"


def scene_text(name, objects):
    return '{ "name": "%s",\n  "objects": [\n' % name + ",\n".join(object_text(o) for o in objects) + " ] }\n"

"""The content tables, content/levels.json and content/buses.json, read and checked against their
schemas in tools/schemas/ before any generator writes from them. A misspelt or unknown key, a
missing one or a value of the wrong kind stops the run with the file, the row and the key; so do
the few links between rows a schema cannot see (level numbers, themes, AI loops).

    python3 tools/tables.py [REPO]     checks both tables and says what is wrong, if anything"""
import json
import os
import sys

try:
    import jsonschema
except ImportError:
    # scripts/install-deps.sh installs Debian's python3-jsonschema, which only the system's own
    # interpreter sees; a python3 from a version manager may stand first on PATH without it.
    sys.path.append("/usr/lib/python3/dist-packages")
    try:
        import jsonschema
    except ImportError:
        sys.exit("tools/tables.py: the table checker needs jsonschema (Debian: apt-get install python3-jsonschema)")

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
SCHEMAS = os.path.join(HERE, "schemas")
FILES = {"levels": "content/levels.json", "buses": "content/buses.json"}


class TableError(Exception):
    """What is wrong with a table, one line a fault."""


def _where(data, path):
    """A value's place in a table, as an author reads it: `levels row 4 (level 4), key stops[0].at`."""
    path = list(path)
    if not path:
        return "top level"
    head, rest = path[0], path[1:]
    if head in ("levels", "buses") and rest and isinstance(rest[0], int):
        k = rest.pop(0)
        row = data[head][k]
        label = ""
        if isinstance(row, dict):
            if head == "levels" and "number" in row:
                label = f" (level {row['number']})"
            elif head == "buses" and "name" in row:
                label = f" ({row['name']})"
        where = f"{head} row {k + 1}{label}"
    elif head == "themes" and rest:
        where = f"theme {rest.pop(0)}"
    else:
        where, rest = "top level", path
    key = ""
    for p in rest:
        key += f"[{p}]" if isinstance(p, int) else (f".{p}" if key else p)
    return where + (f", key {key}" if key else "")


def _message(data, error):
    if error.validator == "additionalProperties" and isinstance(error.instance, dict):
        known = set(error.schema.get("properties", {}))
        extra = sorted(k for k in error.instance if k not in known)
        return "; ".join(f"{_where(data, list(error.absolute_path) + [k])}: unknown key" + _near(k, known)
                         for k in extra)
    if error.validator == "required":
        missing = error.message.split("'")[1] if "'" in error.message else error.message
        return f"{_where(data, list(error.absolute_path) + [missing])}: missing"
    return f"{_where(data, error.absolute_path)}: {error.message}"


def _near(key, known):
    """The listed key a misspelling most likely meant (same letters but for case, or one letter off)."""
    for k in sorted(known):
        if k.lower() == key.lower():
            return f" (did you mean {k}?)"
    for k in sorted(known):
        if len(k) == len(key) and sum(a != b for a, b in zip(k, key)) == 1:
            return f" (did you mean {k}?)"
        if abs(len(k) - len(key)) == 1:
            short, long_ = sorted((k, key), key=len)
            if any(long_[:i] + long_[i + 1:] == short for i in range(len(long_))):
                return f" (did you mean {k}?)"
    return ""


def _links(kind, data):
    """What a row refers to elsewhere in its table, which the schema cannot check."""
    faults = []
    if kind == "levels":
        themes = data["themes"]
        for k, lv in enumerate(data["levels"]):
            where = _where(data, ["levels", k])
            if lv["number"] != k + 1:
                faults.append(f"{where}, key number: is {lv['number']}, the levels are numbered 1, 2, ... in order")
            theme = themes.get(str(lv["theme"]))
            if theme is None:
                faults.append(f"{where}, key theme: no theme {lv['theme']} in themes")
            elif lv["ai"]["loop"] not in theme["aiLoops"]:
                faults.append(f"{where}, key ai.loop: theme {lv['theme']} has no AI loop {lv['ai']['loop']!r}")
            legs = len(lv["route"]) - 1
            for key in ("stops", "stars", "saves", "parked"):
                for j, place in enumerate(lv.get(key, [])):
                    if place["leg"] >= legs:
                        faults.append(f"{where}, key {key}[{j}].leg: the route has legs 0 to {legs - 1}")
            stops = len(lv["stops"])
            for j, stop in enumerate(lv["stops"]):
                riders = stop.get("passengers", 0)
                to = stop.get("to")
                if to is not None and len(to) != riders:
                    faults.append(f"{where}, key stops[{j}].to: {len(to)} destinations for {riders} passengers")
                for d in to or []:
                    if d != 0 and not j + 1 < d <= stops:
                        faults.append(f"{where}, key stops[{j}].to: {d} is not a later stop (stops {j + 2} to {stops}) or 0, the finish")
                if stop.get("kneel", 0) > riders:
                    faults.append(f"{where}, key stops[{j}].kneel: {stop['kneel']} of {riders} passengers")
            if lv["finish"]["leg"] >= legs:
                faults.append(f"{where}, key finish.leg: the route has legs 0 to {legs - 1}")
    return faults


def check(kind, data):
    """Every fault of a table (`kind` "levels" or "buses") as lines naming its file, row and key."""
    with open(os.path.join(SCHEMAS, f"{kind}.schema.json")) as f:
        schema = json.load(f)
    validator = jsonschema.Draft202012Validator(schema)
    errors = sorted(validator.iter_errors(data), key=lambda e: [str(p) for p in e.absolute_path])
    faults = [_message(data, e) for e in errors]
    if not faults:
        faults = _links(kind, data)
    return [f"{FILES[kind]}: {m}" for m in faults]


def load(kind, repo=REPO):
    """The table, checked; a faulty one raises TableError with every fault found."""
    path = os.path.join(repo, FILES[kind])
    try:
        with open(path) as f:
            data = json.load(f)
    except json.JSONDecodeError as e:
        raise TableError(f"{FILES[kind]}: line {e.lineno}, column {e.colno}: {e.msg}") from None
    faults = check(kind, data)
    if faults:
        raise TableError("\n".join(faults))
    return data


def load_or_exit(kind, repo=REPO):
    """load() for a generator: a faulty table ends the run before anything is written."""
    try:
        return load(kind, repo)
    except TableError as e:
        sys.exit(f"{e}\n(the table is checked against tools/schemas/{kind}.schema.json; nothing was written)")


def levels(repo=REPO):
    return load_or_exit("levels", repo)


def buses(repo=REPO):
    return load_or_exit("buses", repo)["buses"]


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else REPO
    bad = 0
    for kind in FILES:
        try:
            load(kind, root)
        except TableError as e:
            print(e, file=sys.stderr)
            bad += 1
    sys.exit(1 if bad else 0)

#!/usr/bin/env bash
# Drives every bus of the garage through every level of the level table with the autopilot,
# four runs at a time, and tabulates each run: outcome, time left of the limit, health, stops.
#   bash scripts/autopilot_sweep.sh [KERBSIDE] [-- extra play options, e.g. --traffic 30]
# Prints one row a run and a last line with the runs that did not complete with every stop
# served and at least half their health.
set -u
cd "$(dirname "$0")/.."
bin=${1:-build/app/kerbside}
shift || true
[ "${1:-}" = "--" ] && shift
extra=("$@")
levels=$(python3 -c 'import json; print(" ".join(str(l["number"]) for l in json.load(open("content/levels.json"))["levels"]))')
buses=$(python3 -c 'import json; print(" ".join(str(i + 1) for i in range(len(json.load(open("content/buses.json"))["buses"]))))')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for l in $levels; do for b in $buses; do echo "$l $b"; done; done |
  xargs -P "${JOBS:-4}" -n 2 sh -c '"$0" play --headless --level "$2" --bus "$3" --autopilot --json '"${extra[*]:-}"' > "$1/run_$2_$3.json" 2>/dev/null' "$bin" "$work"
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
limits = {l["number"]: l["time"] for l in json.load(open("content/levels.json"))["levels"]}
rows, bad = [], []
for f in sorted(os.listdir(work)):
    if not f.startswith("run_"): continue
    l, b = map(int, f[4:-5].split("_"))
    try: r = json.load(open(os.path.join(work, f)))
    except ValueError: r = {}
    ok = r.get("outcome") == "complete" and r.get("stops") == r.get("stopsTotal") and r.get("health", 0) >= 5
    left = limits[l] - r["timeTaken"] if "timeTaken" in r else None
    rows.append((l, b, r.get("outcome", "?"), left, r.get("health"), r.get("stops"), r.get("stopsTotal"), r.get("wallSeconds"), r.get("pedestrianHits", 0)))
    if not ok: bad.append(f"L{l}B{b}")
for l, b, o, left, h, s, st, w, ph in sorted(rows):
    print(f"level {l:2} bus {b:2}  {o:8}  left {left if left is not None else '-':>6}  health {h}  stops {s}/{st}  wall {w or 0:.1f}  pedestrian hits {ph}")
print(f"{len(rows) - len(bad)} of {len(rows)} good; not: {' '.join(bad) or 'none'}")
PY

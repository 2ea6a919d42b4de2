#!/usr/bin/env python3
"""Adds one row to each table of a scratch copy, as a contributor would: a 16th level (the first
level's route again, in the same theme) and a 14th bus (a new name on an existing model).
python3 add_table_rows.py CONTENT_DIR"""
import copy
import json
import os
import sys

content = sys.argv[1]

path = os.path.join(content, "levels.json")
with open(path) as f:
    table = json.load(f)
level = copy.deepcopy(table["levels"][0])
level["number"] = len(table["levels"]) + 1
level.pop("newcomer", None)
table["levels"].append(level)
with open(path, "w") as f:
    json.dump(table, f, indent=1)

path = os.path.join(content, "buses.json")
with open(path) as f:
    table = json.load(f)
table["buses"].append({"model": "midi", "name": "HARBOUR HOPPER", "torque": 8500, "topSpeed": 72, "mass": 4800,
                       "brake": 4100, "steer": 38, "seats": 24, "price": 700})
with open(path, "w") as f:
    json.dump(table, f, indent=1)

#!/usr/bin/env python3
"""A faulty level or bus table stops the generators before they write, with the file, the row and
the key in the message. Run on a scratch copy of the tools and tables, so the checked-in ones stay
untouched."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SRC = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def scratch():
    root = tempfile.mkdtemp(prefix="kb-tables-")
    shutil.copytree(os.path.join(SRC, "tools"), os.path.join(root, "tools"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    os.makedirs(os.path.join(root, "content"))
    for f in ("levels.json", "buses.json"):
        shutil.copy(os.path.join(SRC, "content", f), os.path.join(root, "content", f))
    return root


def edit(root, name, change):
    path = os.path.join(root, "content", name)
    with open(path) as f:
        data = json.load(f)
    change(data)
    with open(path, "w") as f:
        json.dump(data, f)


def rename(obj, old, new):
    obj[new] = obj.pop(old)


class TableFaults(unittest.TestCase):
    def setUp(self):
        self.root = scratch()
        self.addCleanup(shutil.rmtree, self.root)

    def test_each_fault_is_named_by_file_row_and_key(self):
        cases = [  # table, the fault, what the message must say
            ("levels.json", lambda t: rename(t["themes"]["1"]["streets"][0], "oneWay", "oneway"),
             ["content/levels.json: theme 1, key streets[0].oneway: unknown key (did you mean oneWay?)"]),
            ("levels.json", lambda t: rename(t["levels"][3], "time", "timee"),
             ["levels row 4 (level 4), key timee: unknown key", "levels row 4 (level 4), key time: missing"]),
            ("levels.json", lambda t: t["levels"][2]["stops"][1].update(at="far"),
             ["levels row 3 (level 3), key stops[1].at: 'far' is not of type 'number'"]),
            ("levels.json", lambda t: t["levels"][0]["parked"][0].update(side="middle"),
             ["levels row 1 (level 1), key parked[0].side:"]),
            ("levels.json", lambda t: t["levels"][5].update(theme=9),
             ["levels row 6 (level 6), key theme: no theme 9"]),
            ("levels.json", lambda t: t["levels"][1]["ai"].update(loop="Q"),
             ["levels row 2 (level 2), key ai.loop: theme 1 has no AI loop 'Q'"]),
            ("levels.json", lambda t: t["levels"][0]["stops"][0].update(leg=7),
             ["levels row 1 (level 1), key stops[0].leg: the route has legs 0 to 1"]),
            ("levels.json", lambda t: t["levels"].pop(4),
             ["levels row 5 (level 6), key number: is 6"]),
            ("buses.json", lambda t: rename(t["buses"][2], "seats", "seat"),
             ["content/buses.json: buses row 3 (SCHOOL BUS), key seat: unknown key (did you mean seats?)",
              "buses row 3 (SCHOOL BUS), key seats: missing"]),
            ("buses.json", lambda t: t["buses"][0].update(mass=-1),
             ["buses row 1 (CITY LINER), key mass: -1 "]),
        ]
        for name, change, wanted in cases:
            with self.subTest(wanted[0]):
                root = scratch()
                self.addCleanup(shutil.rmtree, root)
                edit(root, name, change)
                run = subprocess.run([sys.executable, os.path.join(root, "tools", "tables.py"), root],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, 1)
                for w in wanted:
                    self.assertIn(w, run.stderr)

    def test_a_faulty_table_stops_every_generator_before_it_writes(self):
        edit(self.root, "levels.json", lambda t: rename(t["levels"][0], "time", "timee"))
        out = os.path.join(self.root, "out")
        os.makedirs(out)
        for script in ("regen.py", "make_level_scenes.py", "make_menu_scene.py", "make_hud_template.py",
                       "make_level_maps.py"):
            with self.subTest(script):
                run = subprocess.run([sys.executable, os.path.join(self.root, "tools", script), out],
                                     capture_output=True, text=True)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn("content/levels.json", run.stderr)
                self.assertNotIn("Traceback", run.stderr)
                self.assertEqual(os.listdir(out), [])

    def test_the_checked_in_tables_pass(self):
        run = subprocess.run([sys.executable, os.path.join(SRC, "tools", "tables.py"), SRC], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)


if __name__ == "__main__":
    unittest.main()

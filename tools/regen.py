#!/usr/bin/env python3
"""Regenerates every generated file under content/ from its table or recipe, in the order the
generators depend on one another (the level maps draw the level scenes; the rest read only the
tables and their own recipes). The tables are checked first: a faulty one stops the run before
anything is written.

    python3 tools/regen.py [OUTDIR]      OUTDIR defaults to the repository; the content test
                                         regenerates into a scratch folder and compares
    python3 tools/regen.py --list        the steps, in order

A run into the repository that changes nothing leaves `git diff --stat content/` empty."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)

# (generator, what it makes, the folder it is given under OUTDIR: "" for OUTDIR itself)
STEPS = [
    ("make_vehicle_templates.py", "the bus and AI vehicle templates", ""),
    ("make_level_scenes.py", "the level scenes and the scene list", ""),
    ("make_menu_scene.py", "the menu scene's level cards, garage, pages and effects; the garage's bus", ""),
    ("make_hud_template.py", "the level HUD template", ""),
    ("make_template_content.py", "the template layer's scenes", ""),
    ("make_sprites.py", "UI sprites", ""),
    ("make_level_maps.py", "the level cards' pictures (from the level scenes)", ""),
    ("make_icons.py", "the game's icon at each size", ""),
    ("make_models.py", "the 3D models", "content/models"),
    ("make_textures.py", "the surface textures", "content/textures"),
    ("make_sounds.py", "the sound effects", "content/audio"),
    ("make_audio.sh", "the music and the longer clips (sox)", ""),
]


def command(script, sub, out):
    interpreter = "bash" if script.endswith(".sh") else sys.executable
    return [interpreter, os.path.join(HERE, script), os.path.join(out, sub) if sub else out]


def main(argv):
    if argv[:1] == ["--list"]:
        for script, what, _ in STEPS:
            print(f"{script:28} {what}")
        return 0
    out = os.path.abspath(argv[0]) if argv else REPO
    check = subprocess.run([sys.executable, os.path.join(HERE, "tables.py"), REPO])
    if check.returncode != 0:
        print("regen: the tables are faulty; nothing was written", file=sys.stderr)
        return 1
    for script, what, sub in STEPS:
        run = subprocess.run(command(script, sub, out))
        if run.returncode != 0:
            print(f"regen: {script} ({what}) failed with exit {run.returncode}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

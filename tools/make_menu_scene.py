#!/usr/bin/env python3
"""Writes the generated parts of the menu scene content/scenes/Menupage.json (the rest of it is
kept by hand) and the garage's display bus content/templates/MenuBus.json, from the level table
content/levels.json and the bus table content/buses.json: the level list's cards and notice, the
panels' effects, the garage's slots, prices and figures, the controls page, the help page's key
table and the settings page's rows. Each part replaces what an earlier run wrote, so a second run
writes the same file.

python3 tools/make_menu_scene.py [OUTDIR]  (OUTDIR defaults to the repository this file sits in;
the scene is read from the repository). tools/regen.py runs this with the other generators."""
import json
import math
import re
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import looks  # noqa: E402  the generated models on buses, vehicles, people and the street
import tables  # noqa: E402
import articulated  # noqa: E402  how many wheels a bus brakes on
from geometry import r3  # noqa: E402
from scene_parts import scene_text, write, write_text  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = tables.levels()
BUS_TABLE = tables.buses()

# ------------------------------------------------------------------ the menu's level list
def clock_text(seconds):
    return f"{seconds // 60}:{seconds % 60:02d}"

# The level list's cards: CARD_COLUMNS x CARD_ROWS a page, centred on the page's panel
# (levels_bg); a table of more levels gets further pages, turned with arrows beside the panel.
CARD_COLUMNS, CARD_ROWS = 5, 3
CARDS_PER_PAGE = CARD_COLUMNS * CARD_ROWS
CARD_SIZE = (180, 124)
CARD_PITCH = (190, 132)
CARD_ORIGIN = (-380, 120)  # the top left card's centre

def card_place(k):
    """Column and row of the k-th card (from 0) on its page."""
    return (k % CARDS_PER_PAGE) % CARD_COLUMNS, (k % CARDS_PER_PAGE) // CARD_COLUMNS

def card_rect(k):
    col, row = card_place(k)
    return (CARD_ORIGIN[0] + CARD_PITCH[0] * col, CARD_ORIGIN[1] - CARD_PITCH[1] * row) + CARD_SIZE

def check_cards_in_panel(objs, levels):
    """Every card within the page's panel, whatever the count: a card past it would sit under the
    scroll bar or off the screen."""
    panel = next(o for o in objs if o.get("id") == "levels_bg")
    rt = next(c for c in panel["components"] if c["type"] == "RectTransform")
    (px, py, _), (pw, ph, _) = rt["position"], rt["size"]
    for k, lv in enumerate(levels):
        x, y, w, h = card_rect(k)
        assert (px - pw / 2 <= x - w / 2 and x + w / 2 <= px + pw / 2 and
                py - ph / 2 <= y - h / 2 and y + h / 2 <= py + ph / 2), \
            f"level {lv['number']}'s card at ({x}, {y}) is outside the level list's panel"

def page_controls():
    """The arrows either side of the cards' panel and the page line under the scroll bar; the
    level list shows them only when there is more than one page."""
    def arrow(oid, name, x, label, op):
        return [{"id": oid, "name": name, "parent": "levels", "active": False, "components": [
                    {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [x, -20, 0], "size": [80, 110, 0]},
                    {"type": "Image", "color": [0.2, 0.45, 0.85, 1], "sprite": "button_round"},
                    {"type": "Button", "onClick": [f"#levels:Levelselection.{op}"]}]},
                {"id": oid + "_label", "name": "Text", "parent": oid, "components": [
                    {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, 0, 0], "size": [80, 110, 0]},
                    {"type": "Text", "text": label, "fontSize": 44, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]}]
    return (arrow("levels_pageprev", "Prevpage", -565, "<", "Prevpage") +
            arrow("levels_pagenext", "Nextpage", 565, ">", "Nextpage") +
            [{"id": "levels_pagetext", "name": "Pagetext", "parent": "levels", "active": False, "components": [
                {"type": "RectTransform", "anchor": [0.5, 0, 0], "position": [0, 78, 0], "size": [400, 30, 0]},
                {"type": "Text", "text": "", "fontSize": 22, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]}])

def level_card(k, lv):
    """One level's card: its map picture (tools/make_level_maps.py draws it with the theme's
    frame), its number on the dark strip, its theme on the top strip, its stops and time limit
    on a band above the number, and a lock that veils the whole card while the level is locked
    and says which level opens it. The lock takes no presses: the card's own button refuses a
    locked level, and its second action has the level list say what opens it. From the top the
    card keeps room for the records band and the NEXT mark (menus/Levelcards.cpp adds them)."""
    n = lv["number"]
    col, row = card_place(k)
    # The theme, and the hour and weather when the level is not a dry day, smaller as it grows.
    hour = {"dusk": "AT DUSK", "night": "AT NIGHT"}.get(lv.get("timeOfDay", "day"), "")
    if lv.get("rain"):
        hour = "NIGHT, RAIN" if hour == "AT NIGHT" else ("DUSK, RAIN" if hour else "IN RAIN")
    name = " ".join(filter(None, [TABLE["themes"][str(lv["theme"])]["name"].upper(), hour]))
    name_size = 15 if len(name) <= 16 else (13 if len(name) <= 21 else 11)
    stops = len(lv["stops"])
    info = f"{stops} STOP{'S' if stops != 1 else ''} IN {clock_text(lv['time'])}"
    opens = f"OPENS AFTER LEVEL {n - 1}" if n > 1 else "LOCKED"
    return [
        {"id": f"level{n}", "name": f"Level{n}", "parent": "levels", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": list(card_rect(k)[:2]) + [0], "size": list(CARD_SIZE) + [0]},
            {"type": "Image", "color": [1, 1, 1, 1], "sprite": f"levelmap{n}"},
            {"type": "Button", "onClick": [["#levels:Levelselection.ClikedOnLevel", n], ["#canvas:Levelcards.Lockedclicked", n]]}]},
        {"id": f"level{n}_label", "name": "Text", "parent": f"level{n}", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0, 0], "position": [0, 15, 0], "size": [180, 26, 0]},
            {"type": "Text", "text": f"LEVEL {n}", "fontSize": 21, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]},
        {"id": f"level{n}_theme", "name": "Theme", "parent": f"level{n}", "components": [
            {"type": "RectTransform", "anchor": [0.5, 1, 0], "position": [0, -11, 0], "size": [180, 22, 0]},
            {"type": "Text", "text": name, "fontSize": name_size, "color": [0.12, 0.12, 0.12, 1], "alignment": "MiddleCenter"}]},
        {"id": f"level{n}_info", "name": "Info", "parent": f"level{n}", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0, 0], "position": [0, 41, 0], "size": [172, 16, 0]},
            {"type": "Image", "color": [0.05, 0.06, 0.1, 0.75], "raycastTarget": False}]},
        {"id": f"level{n}_info_text", "name": "Text", "parent": f"level{n}_info", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, 0, 0], "size": [172, 16, 0]},
            {"type": "Text", "text": info, "fontSize": 13, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]},
        {"id": f"lock{n}", "name": "Lock", "parent": f"level{n}", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, 0, 0], "size": [180, 124, 0]},
            {"type": "Image", "color": [0.04, 0.05, 0.08, 0.45], "sprite": "panel", "raycastTarget": False}]},
        {"id": f"lock{n}_icon", "name": "Padlock", "parent": f"lock{n}", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, 20, 0], "size": [30, 30, 0]},
            {"type": "Image", "color": [1, 1, 1, 0.95], "sprite": "padlock", "raycastTarget": False}]},
        {"id": f"lock{n}_label", "name": "Text", "parent": f"lock{n}", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, -4, 0], "size": [180, 16, 0]},
            {"type": "Text", "text": opens, "fontSize": 13, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]}]

def menu_levels(menu, levels):
    """The level page of the menu scene: one card per level of the table, its lock and theme."""
    objs = menu["objects"]
    card_ids = set()
    for o in objs:
        if o.get("parent") == "levels" and (o.get("id", "")[5:].isdigit() and o["id"].startswith("level") or
                                             o.get("id") in ("levels_notice", "levels_pageprev", "levels_pagenext",
                                                             "levels_pagetext")):
            card_ids.add(o["id"])
    gone = set(card_ids)
    changed = True
    while changed:
        changed = False
        for o in objs:
            if o.get("parent") in gone and o.get("id") not in gone:
                gone.add(o.get("id", o.get("name")))
                changed = True
    keep = [o for o in objs if o.get("id", o.get("name")) not in gone and o.get("parent") not in gone]
    cards = []
    for k, lv in enumerate(levels):
        cards += level_card(k, lv)
    # The page's notice line, between the title row and the cards: what opens a locked level.
    cards += [{"id": "levels_notice", "name": "Notice", "parent": "levels", "active": False, "components": [
                  {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, 226, 0], "size": [760, 40, 0]},
                  {"type": "Image", "color": [0.05, 0.06, 0.1, 0.8], "sprite": "panel", "raycastTarget": False}]},
              {"id": "levels_notice_text", "name": "Text", "parent": "levels_notice", "components": [
                  {"type": "RectTransform", "anchor": [0.5, 0.5, 0], "position": [0, 0, 0], "size": [760, 40, 0]},
                  {"type": "Text", "text": "", "fontSize": 24, "color": [1, 0.85, 0.3, 1], "alignment": "MiddleCenter"}]}]
    cards += page_controls()
    check_cards_in_panel(keep, levels)
    # Cards go where the old ones were, so the draw order of the page is kept.
    idx = next(i for i, o in enumerate(keep) if o.get("id") == "levelscroll")
    keep[idx:idx] = cards
    for o in keep:
        if o.get("id") == "canvas":
            for c in o["components"]:
                if c["type"] == "Levelcards":
                    c["Noticeset"] = "#levels_notice"
                    c["Noticetext"] = "#levels_notice_text:Text"
        if o.get("id") == "levels":
            for c in o["components"]:
                if c["type"] == "Levelselection":
                    c["Lockobj"] = [f"#lock{lv['number']}" for lv in levels]
                    c["Themeimages"] = [f"#level{lv['number']}:Image" for lv in levels]
                    c["Themenumbers"] = [lv["theme"] for lv in levels]
                    c.update({"Cardsperpage": CARDS_PER_PAGE, "Prevpagebtn": "#levels_pageprev",
                              "Nextpagebtn": "#levels_pagenext", "_Pagetext": "#levels_pagetext:Text"})
    menu["objects"] = keep
    return menu

# ------------------------------------------------------------------ the menu's panel effects
EFFECT_TYPES = {"MoveEffectHandler", "MoveTweenAnim", "FadeEffectHandler", "ScaleTweenAnim", "LoopScaleTweenAnim",
                "Checkscalevalues", "Buttonanim", "EnableObjectsnow", "Canvashandler"}

def menu_effect_table(levels):
    """Which menu element slides, fades, grows or pulses when it is shown, by id. The effects run
    when their element is activated: the main page's at the scene's start (it opens 0.15 s later),
    the settings and garage pages' as they open, the level list's 0.5 s after its page object
    comes on, when it opens. Buttons never grow from zero (a zero scale refuses presses)."""
    def slide(side, dist, time=0.6, delay=0.0):
        return {"type": "MoveEffectHandler", "_moveMode": side, "moveTime": time, "moveDelay": delay, "defaultValue": dist}
    def pulse(delay, k=1.06, time=0.6):
        return {"type": "LoopScaleTweenAnim", "_xx": k, "_yy": k, "_time": time, "_delay": delay, "_easetype": "easeInOutSine"}
    keep, press = {"type": "Checkscalevalues"}, {"type": "Buttonanim"}
    t = {
        "canvas": [{"type": "Canvashandler", "Thiscanvas": "#canvas:Canvas", "Thiscanvasscaler": "#canvas:CanvasScaler",
                    "Thisgraphicraycaster": "#canvas:GraphicRaycaster"}],
        "title": [{"type": "ScaleTweenAnim", "AnimTime": 0.6, "AnimDelay": 0.15, "tweenType": "easeOutBack",
                   "IsAnimOncePerSceneActive": True}],
        # PLAY rises with the row below it and then beckons.
        "playbtn": [press, keep, slide("Down", 400, 0.6, 0.15), pulse(1.0)],
        "settingsbtn": [press, slide("Down", 300, 0.6, 0.2)],
        "achievementsbtn": [press, slide("Down", 300, 0.6, 0.25)],
        "leaderboardbtn": [press, slide("Down", 300, 0.6, 0.3)],
        "quitbtn": [press, slide("Up", 300, 0.6, 0.2)],
        "helpbtn": [press, slide("Up", 300, 0.6, 0.25)],
        # Settings: the two panels come in from either side.
        "settings_panel": [slide("Left", 1400, 0.5)],
        "settings_options": [slide("Right", 1400, 0.5, 0.05)],
        # Garage: the top row drops in, the arrows come in from their edges, SELECT beckons and
        # the short of cash note pops up.
        "garage_title": [slide("Up", 250, 0.5)],
        "garage_cashbg": [slide("Up", 250, 0.5, 0.05)],
        "garage_back": [press, slide("Up", 250, 0.5)],
        "prevbtn": [press, slide("Left", 400, 0.5)],
        "nextbtn": [press, slide("Right", 400, 0.5)],
        "pricebg": [{"type": "FadeEffectHandler", "_fademode": "FadeIn", "fadeAmount": 0.6, "fadeTime": 0.5}],
        "buybtn": [press, slide("Down", 300, 0.5)],
        "selectbtn": [press, keep, pulse(0.3)],
        "nocash": [keep, {"type": "ScaleTweenAnim", "AnimTime": 0.3, "tweenType": "easeOutBack"}],
        "hand_arrow": [keep, pulse(0, 1.25, 0.4)],
        # Level list: the backdrop fades in as the page opens, the cards rise one after another.
        "levels_bg": [{"type": "FadeEffectHandler", "_fademode": "FadeIn", "fadeAmount": 0.85, "fadeTime": 0.4, "fadeDelay": 0.45}],
        "levels_title": [slide("Left", 600, 0.5, 0.45)],
        "levels_cashbg": [slide("Right", 600, 0.5, 0.45)],
        "levels_back": [press, slide("Left", 600, 0.5, 0.45)],
    }
    for k, lv in enumerate(levels):
        t[f"level{lv['number']}"] = [press, slide("Down", 800, 0.5, 0.45 + 0.03 * (k % CARDS_PER_PAGE))]
    return t

def menu_effects(menu, levels):
    """Puts the effect table on the menu scene; what was there of these kinds is replaced, so a
    second run writes the same file."""
    table = menu_effect_table(levels)
    seen = set()
    for o in menu["objects"]:
        if o.get("id") not in table: continue
        comps = [c for c in o.get("components", []) if c["type"] not in EFFECT_TYPES]
        o["components"] = comps + table[o["id"]]
        seen.add(o["id"])
    assert seen == set(table), f"menu effects for missing objects: {sorted(set(table) - seen)}"
    return menu
# ------------------------------------------------------------------ the garage's buses
MENU_BUS_WHEELS = {"FL": "tyre_fl", "FR": "tyre_fr", "RL": "tyre_rl", "RR": "tyre_rr"}
MENU_BUS_LAMPS = {"lamps_head": "lamp_head", "lamps_brake": "lamp_brake"}
CAROUSEL_STEP = 20  # metres between display buses: menus/Upgradepage.h's kStep

def menu_bus():
    """The garage's display bus: bus 1's model standing on its wheels (each slot's instance wears
    its own model, see menu_garage)."""
    model, lay = looks.bus_model_name(1), looks.bus_layout(1)
    objs = [{"id": "bus", "name": "MenuBus"},
            {"id": "body", "name": "Body", "parent": "bus", "components": [looks.mesh(model, "body")]},
            {"id": "saloon", "name": "Saloon", "parent": "bus", "components": [looks.mesh(model, "interior")]}]
    for label, oid in MENU_BUS_WHEELS.items():
        objs.append({"id": oid, "name": "Tyre" + label, "parent": "bus", "position": [r3(v) for v in lay["wheels"][label]],
                     "components": [looks.mesh(model, f"wheel_{label}")]})
    for oid, node in MENU_BUS_LAMPS.items():
        objs.append({"id": oid, "name": oid.capitalize(), "parent": "bus", "components": [looks.mesh(model, node)]})
    return {"name": "MenuBus", "objects": objs}

def carousel_name(bus):
    """A display bus's object name, from the name the garage shows: "OPEN-TOP TOURER" -> "Opentoptourer"."""
    return re.sub(r"[^A-Za-z0-9]", "", bus["name"]).capitalize()

def menu_garage(menu):
    """The garage's carousel: a display bus for every row of the bus table (slot k is bus k + 1,
    CAROUSEL_STEP metres further along the row than the one before), each wearing its slot's model; the
    garage page steps through as many as there are."""
    objs = [o for o in menu["objects"] if not (o.get("template") == "MenuBus" and o.get("parent") == "buses")]
    slots = []
    for k, bus in enumerate(BUS_TABLE):
        n = k + 1
        model, lay = looks.bus_model_name(n), looks.bus_layout(n)
        over = {"body": {"MeshRenderer": {"model": model}}, "saloon": {"MeshRenderer": {"model": model}}}
        for label, oid in MENU_BUS_WHEELS.items():
            over[oid] = {"position": [r3(v) for v in lay["wheels"][label]], "MeshRenderer": {"model": model}}
        for oid in MENU_BUS_LAMPS:
            over[oid] = {"MeshRenderer": {"model": model}}
        slots.append({"template": "MenuBus", "id": f"bus{k}", "name": carousel_name(bus), "parent": "buses",
                      "position": [0, 0, -CAROUSEL_STEP * k], "overrides": over})
    at = next(i for i, o in enumerate(objs) if o.get("id") == "buses") + 1
    objs[at:at] = slots
    for o in objs:
        for c in o.get("components", []):
            if c["type"] == "Upgradepage":
                c["Allbuses"] = [f"#bus{k}" for k in range(len(BUS_TABLE))]
    menu["objects"] = objs
    return menu

# ------------------------------------------------------------------ the garage's depot
def garage_depot(menu):
    """The garage as a bus depot round the buses on show: the back wall's steel columns and roller
    doors over a hazard band, end walls, roof trusses open to the sky (the orbiting camera may look
    down from above the roof line), lamps hung from them, the bays painted on the floor, and a
    mechanic's corner (tool chests, tyres, drums). Part of the garage's set, shown with it."""
    objs = [o for o in menu["objects"] if not o.get("id", "").startswith("depot_")]
    parts = []

    def box(name, pos, size, color, emission=None):
        c = {"type": "MeshRenderer", "mesh": "box", "color": list(color) + [1]}
        if emission:
            c["emission"] = list(emission) + [1]
        parts.append({"id": f"depot_{len(parts)}", "name": name, "parent": "upgradeset", "position": looks.r3(pos),
                      "scale": looks.r3(size), "components": [c]})

    def drum(name, pos, radius, height, color):
        parts.append({"id": f"depot_{len(parts)}", "name": name, "parent": "upgradeset", "position": looks.r3(pos),
                      "scale": looks.r3([radius * 2, height / 2, radius * 2]),
                      "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": list(color) + [1]}]})

    steel, door, yellow, black = (0.32, 0.35, 0.4), (0.6, 0.62, 0.64), (0.95, 0.75, 0.1), (0.1, 0.1, 0.1)
    for k in range(7):
        z = -24 + 8 * k
        box("Column", (-9.6, 4, z), (0.5, 8, 0.5), steel)
        box("Truss", (8, 8.2, z), (36, 0.35, 0.3), steel)
        if k < 6:
            zc = z + 4
            box("Rollerdoor", (-9.82, 2.9, zc), (0.08, 5.6, 6.2), door)
            for r in range(8):
                box("Doorrib", (-9.76, 0.5 + 0.7 * r, zc), (0.04, 0.06, 6.2), steel)
            box("Lamp", (-2, 7.5, zc), (0.5, 0.15, 1.6), (1, 0.95, 0.85), emission=(0.9, 0.88, 0.8))
            box("Lampwire", (-2, 7.85, zc), (0.03, 0.6, 0.03), black)
    box("Hazardband", (-9.7, 0.3, 0), (0.12, 0.6, 56), yellow)
    box("Hazardband", (-9.68, 0.3, 0), (0.12, 0.2, 56), black)
    box("Purlin", (8, 8.45, 0), (0.3, 0.3, 50), steel)
    box("Purlin", (-9.4, 8.1, 0), (0.4, 0.4, 50), steel)
    for z in (-27, 27):
        box("Endwall", (6, 4, z), (32, 8, 0.3), (0.7, 0.68, 0.62))
        box("Endwallband", (6, 0.3, z - 0.18 if z > 0 else z + 0.18), (32, 0.6, 0.06), yellow)
    # The bays the buses stand in: their side lines and the line between one slot and the next.
    for x in (-2.2, 2.2):
        box("Bayline", (x, 0.005, 0), (0.15, 0.01, 52), yellow)
    for z in (-10, 10):
        box("Bayline", (0, 0.005, z), (4.55, 0.01, 0.15), yellow)
    # A mechanic's corner along the back wall.
    box("Toolchest", (-8.9, 0.75, 8.6), (0.8, 1.5, 1.8), (0.75, 0.12, 0.1))
    box("Toolchest", (-8.9, 0.5, 10.9), (0.8, 1.0, 1.6), (0.75, 0.12, 0.1))
    box("Workbench", (-8.9, 0.9, -8.5), (1.0, 0.1, 3.2), (0.5, 0.35, 0.2))
    for z in (-9.8, -7.2):
        box("Benchleg", (-8.9, 0.45, z), (0.8, 0.9, 0.1), steel)
    for k in range(4):
        drum("Tyre", (-8.6, 0.2 + 0.4 * k, -13.5), 0.5, 0.38, (0.08, 0.08, 0.08))
    for k, z in enumerate((14.5, 15.4, 16.3)):
        drum("Drum", (-8.8, 0.5, z), 0.4, 1.0, (0.15, 0.35, 0.65) if k != 1 else (0.7, 0.2, 0.12))
    at = next(i for i, o in enumerate(objs) if o.get("name") == "Garagewall") + 1
    objs[at:at] = parts
    menu["objects"] = objs
    return menu

# ------------------------------------------------------------------ the garage's prices and figures
KMH50 = 50 / 3.6
WHEEL_R = 0.5
LINEAR_DRAG = -math.log(1 - 0.05)  # the bus body's drag 0.05, as the physics applies it each second

def zero_to_50(b):
    """Seconds from standstill to 50 km/h at full throttle: the drivetrain's pull (torque at the
    wheel rim over the mass, fading over the last 15 % below top speed) less the body's drag."""
    v, t, dt, top = 0.0, 0.0, 0.01, b["topSpeed"] / 3.6
    while v < KMH50 and t < 60:
        fade = min(1.0, max(0.0, (top - v) / (0.15 * top)))
        v += (b["torque"] / WHEEL_R / b["mass"] * fade - LINEAR_DRAG * v) * dt
        t += dt
    return round(t, 1)

def stop_from_50(b):
    """Metres to a standstill from 50 km/h on every wheel's brake (four, or an articulated bus's six)."""
    return round(KMH50 ** 2 / (2 * articulated.wheel_count(b) * b["brake"] / WHEEL_R / b["mass"]), 1)

def garage_stats(menu):
    """The garage's prices and its read-out of the bus on show (name, top speed, 0-50 km/h,
    stopping distance, seats: one row of figures a bar each), from the bus table."""
    objs = [o for o in menu["objects"] if not o.get("id", "").startswith("busstats")]
    for o in objs:
        for c in o.get("components", []):
            if c["type"] == "Upgradepage":
                c["Allcosts"] = [b["price"] for b in BUS_TABLE]
    def ui(oid, parent, anchor, pos, size, *comps):
        return {"id": oid, "name": oid[8:].capitalize() or "Busstats", "parent": parent, "components": [
            {"type": "RectTransform", "anchor": anchor + [0], "position": pos + [0], "size": size + [0]}, *comps]}
    def text(t, fs, align="MiddleLeft", color=(1, 1, 1, 1)):
        return {"type": "Text", "text": t, "fontSize": fs, "color": list(color), "alignment": align}
    # Bottom left, clear of the bus on show and of the arrows.
    panel = [ui("busstats", "garage", [0, 0], [230, 160], [400, 280],
                {"type": "Image", "color": [0, 0, 0, 0.6], "raycastTarget": False},
                {"type": "Busstats", "Garage": "#garage:Upgradepage",
                 "Names": [b["name"] for b in BUS_TABLE], "Topspeeds": [b["topSpeed"] for b in BUS_TABLE],
                 "Zeroto50s": [zero_to_50(b) for b in BUS_TABLE], "Stopdistances": [stop_from_50(b) for b in BUS_TABLE],
                 "Seats": [b["seats"] for b in BUS_TABLE],
                 "_Nametext": "#busstatsname:Text", "_Speedtext": "#busstatsspeed_value:Text",
                 "_Acceltext": "#busstatsaccel_value:Text", "_Braketext": "#busstatsbrake_value:Text",
                 "_Seatstext": "#busstatsseats_value:Text", "Speedbar": "#busstatsspeed_bar:Image",
                 "Accelbar": "#busstatsaccel_bar:Image", "Brakebar": "#busstatsbrake_bar:Image",
                 "Seatsbar": "#busstatsseats_bar:Image"}),
             ui("busstatsname", "busstats", [0.5, 1], [0, -30], [380, 48], text(BUS_TABLE[0]["name"], 32, "MiddleCenter",
                                                                              (0.98, 0.76, 0.12, 1)))]
    for k, (row, label) in enumerate((("speed", "TOP SPEED"), ("accel", "0-50 KM/H"), ("brake", "STOP FROM 50"),
                                      ("seats", "SEATS"))):
        y = -85 - 50 * k
        panel += [ui(f"busstats{row}", "busstats", [0, 1], [200, y], [380, 46]),
                  ui(f"busstats{row}_label", f"busstats{row}", [0, 0.5], [80, 10], [160, 24], text(label, 18)),
                  ui(f"busstats{row}_value", f"busstats{row}", [1, 0.5], [-70, 10], [140, 24], text("", 18, "MiddleRight")),
                  ui(f"busstats{row}_track", f"busstats{row}", [0.5, 0.5], [0, -12], [360, 8],
                     {"type": "Image", "color": [1, 1, 1, 0.18], "raycastTarget": False}),
                  ui(f"busstats{row}_bar", f"busstats{row}_track", [0.5, 0.5], [0, 0], [360, 8],
                     {"type": "Image", "color": [0.3, 0.8, 0.4, 1], "raycastTarget": False})]
    # Drawn over the garage's backdrop, under its buttons: just after the garage's cash panel.
    at = next(i for i, o in enumerate(objs) if o.get("id") == "pricebg")
    objs[at:at] = panel
    menu["objects"] = objs
    return menu

# ------------------------------------------------------------------ the controls page
KEY_ACTIONS = 17  # rows of the controls page: the game's keyboard actions (profile/KeyBindings.h)
KEY_ROWS = (KEY_ACTIONS + 1) // 2  # of them in each of its two columns

def controls_page(menu):
    """The controls page over the settings page (its KEYS button opens it): a row a keyboard action,
    which the page fills with the action's name and key, and a notice line. Also the help page's
    three columns of actions, keys and controller buttons, which the help page fills."""
    objs = [o for o in menu["objects"] if not o.get("id", "").startswith(("controls", "settings_keys", "helppage_keys"))]
    def ui(oid, parent, anchor, pos, size, *comps, name=None):
        return {"id": oid, "name": name or "Text", "parent": parent, "components": [
            {"type": "RectTransform", "anchor": anchor + [0], "position": pos + [0], "size": size + [0]}, *comps]}
    def text(t, fs, align="MiddleCenter", color=(1, 1, 1, 1)):
        return {"type": "Text", "text": t, "fontSize": fs, "color": list(color), "alignment": align}
    def button(calls, color, shortcuts=None):
        b = {"type": "Button", "onClick": calls}
        if shortcuts: b["shortcuts"] = shortcuts
        return [{"type": "Image", "color": color, "sprite": "button_round"}, b]
    keys_btn = [ui("settings_keys", "settings_panel", [0.5, 0.5], [0, -110], [320, 56],
                   *button(["#controls:Controlspage.Open"], [0.2, 0.45, 0.85, 1]), name="Keysbutton"),
                ui("settings_keys_label", "settings_keys", [0.5, 0.5], [0, 0], [320, 56], text("KEYS", 24))]
    at = next(i for i, o in enumerate(objs) if o.get("id") == "settings_back")
    objs[at:at] = keys_btn
    page = [{"id": "controls", "name": "Controlspage", "parent": "canvas", "components": [
                {"type": "RectTransform", "stretch": True},
                {"type": "Controlspage", "Page": "#controls_page",
                 "Labeltexts": [f"#controls_row{k}_label:Text" for k in range(KEY_ACTIONS)],
                 "Keytexts": [f"#controls_row{k}_key:Text" for k in range(KEY_ACTIONS)],
                 "Noticetext": "#controls_notice:Text"}]},
            {"id": "controls_page", "name": "Page", "parent": "controls", "active": False, "components": [
                {"type": "RectTransform", "stretch": True}, {"type": "Image", "color": [0, 0, 0, 0.8]}]},
            ui("controls_panel", "controls_page", [0.5, 0.5], [0, 0], [1000, 640],
               {"type": "Image", "color": [0.08, 0.12, 0.2, 0.95], "sprite": "panel"}, name="Panel"),
            ui("controls_title", "controls_panel", [0.5, 1], [0, -45], [960, 60], text("KEYS", 38), name="Title")]
    for k in range(KEY_ACTIONS):
        col, row = divmod(k, KEY_ROWS)
        rid = f"controls_row{k}"
        # Nine rows a column stand closer, to stay clear of the notice line.
        pitch, height = (50, 44) if KEY_ROWS <= 8 else (44, 40)
        page += [ui(rid, "controls_panel", [0.5, 1], [-240 + 480 * col, -105 - pitch * row], [460, height],
                    {"type": "Image", "color": [1, 1, 1, 0.12], "sprite": "button_round"},
                    {"type": "Button", "onClick": [["#controls:Controlspage.Pick", k]]}, name=f"Row{k}"),
                 ui(f"{rid}_label", rid, [0, 0.5], [140, 0], [250, 40], text("", 20, "MiddleLeft"), name="Label"),
                 ui(f"{rid}_key", rid, [1, 0.5], [-90, 0], [160, 40], text("", 22, "MiddleRight", (0.98, 0.76, 0.12, 1)),
                    name="Key")]
    page += [ui("controls_notice", "controls_panel", [0.5, 0], [0, 140], [960, 40], text("", 20), name="Notice"),
             ui("controls_defaults", "controls_panel", [0.5, 0], [-140, 60], [240, 64],
                *button(["#controls:Controlspage.Resetdefaults"], [0.2, 0.45, 0.85, 1]), name="Defaultsbutton"),
             ui("controls_defaults_label", "controls_defaults", [0.5, 0.5], [0, 0], [240, 64], text("DEFAULTS", 24)),
             ui("controls_back", "controls_panel", [0.5, 0], [140, 60], [240, 64],
                *button(["#controls:Controlspage.Close"], [0.98, 0.76, 0.12, 1], ["Escape"]), name="Backbutton"),
             ui("controls_back_label", "controls_back", [0.5, 0.5], [0, 0], [240, 64],
                text("BACK", 28, color=(0.1, 0.1, 0.1, 1)))]
    at = next(i for i, o in enumerate(objs) if o.get("id") == "quit")
    objs[at:at] = page
    objs = help_keys(objs, ui, text)
    menu["objects"] = objs
    return menu

HELP_RULES = ("Serve every bus stop: stand still in its zone until the bar fills.\n"
              "Then reach the finish. A red light costs 20 seconds. The arrow keys drive too;\n"
              "keys can be moved on the settings page's KEYS.")

def help_keys(objs, ui, text):
    """The help page's key table (filled by the page from the player's keys) above the rules."""
    for o in objs:
        if o.get("id") == "helppage":
            for c in o["components"]:
                if c["type"] == "Helppage":
                    c.update({"Actionstext": "#helppage_keys_actions:Text", "Keystext": "#helppage_keys_keys:Text",
                              "Padtext": "#helppage_keys_pad:Text"})
        if o.get("id") == "helppage_text":
            for c in o["components"]:
                if c["type"] == "RectTransform":
                    c.update({"anchor": [0.5, 0, 0], "position": [0, 150, 0], "size": [900, 80, 0]})
                if c["type"] == "Text":
                    c.update({"text": HELP_RULES, "fontSize": 20, "alignment": "MiddleCenter"})
    table = [ui("helppage_keys_actions", "helppage_panel", [0.5, 1], [-200, -265], [300, 370], text("", 17, "UpperLeft"),
                name="Actions"),
             ui("helppage_keys_keys", "helppage_panel", [0.5, 1], [40, -265], [160, 370],
                text("", 17, "UpperLeft", (0.98, 0.76, 0.12, 1)), name="Keys"),
             ui("helppage_keys_pad", "helppage_panel", [0.5, 1], [260, -265], [260, 370], text("", 17, "UpperLeft"), name="Pad")]
    at = next(i for i, o in enumerate(objs) if o.get("id") == "helppage_back")
    objs[at:at] = table
    return objs

# The settings page's option rows, in the order of the settings (profile/GameSettings.h): id,
# object name, title. Each row steps its setting down and up and shows its value.
SETTING_ROWS = [
    ("music", "Optmusic", "MUSIC VOLUME"), ("effects", "Opteffects", "EFFECTS VOLUME"),
    ("graphics", "Optgraphics", "GRAPHICS"), ("display", "Optdisplay", "DISPLAY"),
    ("steering", "Optsteering", "STEERING SPEED"), ("autocentre", "Optautocentre", "AUTO-CENTRE"),
    ("camera", "Optcamera", "CAMERA"), ("units", "Optunits", "UNITS"),
    ("controls", "Optcontrols", "ON-SCREEN CONTROLS"), ("largetext", "Optlargetext", "LARGE TEXT"),
    ("timeassist", "Opttimeassist", "TIME ASSIST"), ("vsync", "Optvsync", "VSYNC"),
    ("framecap", "Optframecap", "FRAME CAP"), ("fullscreensize", "Optfullscreensize", "FULL SCREEN SIZE"),
    ("rumble", "Optrumble", "CONTROLLER RUMBLE"), ("ghosts", "Optghosts", "BEST-RUN GHOST"),
    ("doors", "Optdoors", "AUTOMATIC DOORS"),
    ("rewind", "Optrewind", "REWIND KEY"),
    ("timeofday", "Opttimeofday", "TIME OF DAY"),
]

def settings_options(menu):
    """The rows of the settings page's options panel, spaced to fit the panel."""
    objs = [o for o in menu["objects"] if not o.get("id", "").startswith("opt_")]
    def rect(anchor, pos, size):
        return {"type": "RectTransform", "anchor": anchor + [0], "position": pos + [0], "size": size + [0]}
    def text(t, fs, align="MiddleCenter", color=(1, 1, 1, 1)):
        return {"type": "Text", "text": t, "fontSize": fs, "color": list(color), "alignment": align}
    rows = []
    # 38 apart while they fit; closer once more rows would run out of the bottom of the panel.
    pitch = min(38, round(560 / (len(SETTING_ROWS) - 1), 1))
    def tidy(v):
        v = round(v, 1)
        return int(v) if v == int(v) else v
    for k, (rid, name, title) in enumerate(SETTING_ROWS):
        oid = "opt_" + rid
        def step(side, x, label, op):
            return [{"id": f"{oid}_{side}", "name": side.capitalize(), "parent": oid, "components": [
                        rect([1, 0.5], [x, 0], [40, 32]),
                        {"type": "Image", "color": [0.2, 0.45, 0.85, 1], "sprite": "button_round"},
                        {"type": "Button", "onClick": [[f"#settings_options:Settingsoptions.{op}", k]]}]},
                    {"id": f"{oid}_{side}_label", "name": "Text", "parent": f"{oid}_{side}", "components": [
                        rect([0.5, 0.5], [0, 0], [40, 32]), text(label, 22)]}]
        rows += [{"id": oid, "name": name, "parent": "settings_options", "components": [
                     rect([0.5, 0.5], [0, tidy(252 - pitch * k)], [580, 36])]},
                 {"id": oid + "_title", "name": "Title", "parent": oid, "components": [
                     rect([0, 0.5], [130, 0], [250, 36]), text(title, 17, "MiddleLeft")]}]
        rows += step("down", -290, "<", "Stepdown")
        rows.append({"id": oid + "_value", "name": "Value", "parent": oid, "components": [
                        rect([1, 0.5], [-170, 0], [180, 36]), text("", 18, color=(0.98, 0.76, 0.12, 1))]})
        rows += step("up", -50, ">", "Stepup")
    for o in objs:
        if o.get("id") == "settings_options":
            for c in o["components"]:
                if c["type"] == "Settingsoptions":
                    c["Valuetexts"] = [f"#opt_{rid}_value:Text" for rid, _, _ in SETTING_ROWS]
    at = next(i for i, o in enumerate(objs) if o.get("id") == "settings_options_title") + 1
    objs[at:at] = rows
    menu["objects"] = objs
    return menu

def main(out):
    levels = TABLE["levels"]
    with open(os.path.join(REPO, "content/scenes/Menupage.json")) as f:
        menu = json.load(f)
    menu = menu_effects(settings_options(controls_page(garage_stats(garage_depot(menu_garage(menu_levels(menu, levels)))))), levels)
    write(out, "content/templates/MenuBus.json", menu_bus())
    write_text(out, "content/scenes/Menupage.json", scene_text(menu))

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else REPO)

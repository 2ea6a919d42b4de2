#!/usr/bin/env python3
"""Writes the level HUD template content/templates/HUD.json: the canvas with the HUD controller
and every reference it holds, the driving HUD, and the complete, fail, pre-complete, pause and
continue panels. The JSON file is committed; re-run this (tools/make_hud_template.py) after
changing it, not as part of the build. Ids are the parts a level scene may override."""
import os

import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_layout import scene_text  # noqa: E402  the layout every generated scene file shares
import tables  # noqa: E402
REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
# An output folder other than the repository (the content check regenerates into a temporary one).
OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else REPO, "content", "templates", "HUD.json")
# Time limits, star targets and rewards come from the level table.
LEVELS = tables.levels()["levels"]

objs = []

def dashboard_bus_name():
    """The dashboard's title names the driven bus, as the garage does (content/buses.json; the
    slots past the table repeat a model, and its row)."""
    import looks
    table = tables.buses()
    by_model = {b["model"]: b["name"] for b in table}
    names = [by_model[looks.bus_row(n)[0]] for n in range(1, 16)]
    label_obj = next(o for o in objs if o["id"] == "dashboard_label")
    label_obj["components"][1]["fontSize"] = 16
    label_obj["components"].append({"type": "Busnamelabel", "Names": names, "_Nametext": "#dashboard_label:Text"})
def rt(anchor=(0.5,0.5), pos=(0,0), size=(100,100), pivot=None, stretch=False):
    if stretch: return {"type": "RectTransform", "stretch": True}
    r = {"type": "RectTransform", "anchor": [anchor[0], anchor[1], 0], "position": [pos[0], pos[1], 0], "size": [size[0], size[1], 0]}
    if pivot: r["pivot"] = [pivot[0], pivot[1], 0]
    return r
def obj(id, parent, comps, name=None, active=True):
    o = {"id": id}
    if name: o["name"] = name
    if parent: o["parent"] = parent
    if not active: o["active"] = False
    o["components"] = comps
    objs.append(o); return id
def img(color, **kw):
    c = {"type": "Image", "color": color}
    c.update(kw); return c
def txt(text, size=24, color=(1,1,1,1), align="MiddleCenter"):
    return {"type": "Text", "text": text, "fontSize": size, "color": list(color), "alignment": align}
def panel(id, name, parent="hud", active=False, color=(0,0,0,0.75)):
    return obj(id, parent, [rt(stretch=True), img(list(color))], name=name, active=active)
def label(id, parent, text, anchor=(0.5,0.5), pos=(0,0), size=(300,40), fs=24, color=(1,1,1,1), align="MiddleCenter", name=None):
    return obj(id, parent, [rt(anchor, pos, size), txt(text, fs, color, align)], name=name)
def button(id, parent, text, calls, anchor=(0.5,0.5), pos=(0,0), size=(220,64), color=(0.98,0.76,0.12,1), fs=26, name=None, tcolor=(0.1,0.1,0.1,1), keys=None):
    b = {"type": "Button", "onClick": calls}
    if keys: b["shortcuts"] = keys
    obj(id, parent, [rt(anchor, pos, size), img(list(color)), b], name=name)
    label(id + "_label", id, text, size=size, fs=fs, color=tcolor, name="Text")
    return id
def stat_block(prefix, parent, y0, extra=(), step=48):
    """The run's figures, a row each; the rows start hidden and the card shows them one after
    another (see the panel effects). Returns the rows."""
    rows = [("STOPS", "stops"), ("PASSENGERS", "passengers"), ("TIME TAKEN", "time")] + list(extra)
    ids = []
    for k, (title, key) in enumerate(rows):
        row = obj(f"{prefix}_{key}_row", parent, [rt(pos=(0, y0 - step * k), size=(500, min(40, step - 2)))], name=title.title().replace(" ", "") + "Row", active=False)
        label(f"{prefix}_{key}_title", row, title, pos=(-110, 0), size=(240, 40), fs=24, align="MiddleLeft", name=title.title().replace(" ", "") + "Title")
        label(f"{prefix}_{key}", row, "0 : 0" if key == "time" else "0", pos=(130, 0), size=(160, 40), fs=26, color=(0.98,0.76,0.12,1), align="MiddleRight", name=title.title().replace(" ", "") + "Value")
        ids.append(row)
    return ids

H = "#hud:UIcontrol"
PAUSE_KEYS = ["P", "Escape", "Start"]  # pause while driving, resume on the pause page
levels = len(LEVELS)
ui = {"type": "UIcontrol",
      "Resumepage": "#resume", "Canvasdashboard": "#dashboard", "Controllerbuttons": "#controls",
      "Topbuttons": "#topbuttons", "Cinematicview": "#cinematic", "Pausebtn": "#pausebtn",
      "Healthsetup": "#health", "Signaljump": "#signaljump", "Targetnotachieved": "#targetnotachieved",
      "Parkpropery": "#parkproperly", "Levelcompletobj": "#complete", "Levelfailobj": "#fail",
      "Prelevelcompleteobj": "#precomplete", "Pausepage": "#pause", "Loadingpage": "#loading",
      "Totaltimervalues": [lv["time"] for lv in LEVELS],
      "Rewardtext": "#complete_reward:Text",
      "Lfstopstext": "#lf_stops:Text", "Lfpassengerstext": "#lf_passengers:Text", "LfTimetakentext": "#lf_time:Text",
      "LCstopstext": "#lc_stops:Text", "LCpassengerstext": "#lc_passengers:Text", "LCtimetakentext": "#lc_time:Text",
      "LCfarestext": "#lc_fares:Text", "LCwaitingtext": "#lc_waiting:Text", "LCcomforttext": "#lc_comfort:Text",
      "Timertext": "#timertext:Text", "_Checktriggerobj": None,
      "Mapcamimage": "#minimap:Image", "Steeringcontrol": "#steering:Image", "Steeringimgdummy": "#steering_dummy:Image",
      "Smokeobj": None, "Fireobj": None, "Helpset": "#help", "_Boardtext": "#boardtext:Text",
      "Allleveltargets": [lv["target"] for lv in LEVELS],
      "Totalrewardvalues": [lv["reward"] for lv in LEVELS],
      "Healthimg": "#healthbar:Image", "Staranim": "#stars:Animator",
      "Stars": ["#star1", "#star2", "#star3", "#star4"],
      "Assignstars": ["#lc_star1:Image", "#lc_star2:Image", "#lc_star3:Image", "#lc_star4:Image"],
      "Starslots": ["#lc_slot1", "#lc_slot2", "#lc_slot3", "#lc_slot4"],
      "Playbg": "#playbg:AudioSource", "Completebg": "#completebg:AudioSource", "Failbg": "#failbg:AudioSource",
      "Buttonsoundsource": "#buttonsound:AudioSource", "Timerup": "siren", "Crashed": "fail",
      "Parkingfillbarimg": "#parkingbar:Image", "Parkingset": "#parking", "Checkcashobj": ["#cash:CheckCash"]}
objs.append({"id": "hud", "name": "HUD", "components": [
    {"type": "Canvas", "sortingOrder": 10},
    {"type": "CanvasScaler", "referenceResolution": [1280, 720, 0], "matchWidthOrHeight": 0},
    {"type": "GraphicRaycaster"}, ui,
    {"type": "Levelsettings", "Assistmark": "#lc_assist"}]})

# sounds
obj("playbg", "hud", [{"type": "AudioSource", "clip": "music_level", "loop": True, "music": True, "playOnAwake": False, "volume": 0.6}], name="Playbg")
obj("completebg", "hud", [{"type": "AudioSource", "clip": "complete", "playOnAwake": False}], name="Completebg")
obj("failbg", "hud", [{"type": "AudioSource", "clip": None, "playOnAwake": False}], name="Failbg")
obj("buttonsound", "hud", [{"type": "AudioSource", "clip": "click", "playOnAwake": False}], name="Buttonsound")

# driving HUD
obj("dashboard", "hud", [rt((0.5, 0), (0, 40), (520, 80)), img([0, 0, 0, 0.45], raycastTarget=False)], name="Canvasdashboard")
label("dashboard_label", "dashboard", "CITY BUS", pos=(-185, 0), size=(140, 80), fs=20, color=(1, 1, 1, 0.8), name="Dashboardtitle")
dashboard_bus_name()
# Speed in the player's units and the gear, in the dashboard.
obj("speedometer", "dashboard", [rt(stretch=True), {"type": "Speedometer", "Speedtext": "#speed_text:Text",
    "Unitstext": "#speed_units:Text", "Geartext": "#gear_text:Text", "Needle": "#speed_dial:Image"}], name="Speedometer")
obj("speed_dialbg", "speedometer", [rt(pos=(-20, -30), size=(170, 8)), img([1, 1, 1, 0.2], raycastTarget=False)], name="Dialback")
obj("speed_dial", "speed_dialbg", [rt(stretch=True), img([0.98, 0.76, 0.12, 1], fillAmount=0, fillMethod="Horizontal", raycastTarget=False)], name="Dial")
label("speed_text", "speedometer", "0", pos=(-45, 6), size=(120, 56), fs=44, align="MiddleRight", name="Speedtext")
label("speed_units", "speedometer", "KM/H", pos=(45, 0), size=(60, 30), fs=16, color=(1, 1, 1, 0.8), align="MiddleLeft", name="Unitstext")
obj("gear", "speedometer", [rt(pos=(120, 0), size=(56, 56)), img([1, 1, 1, 0.15], raycastTarget=False)], name="Gearbox")
label("gear_text", "gear", "N", size=(56, 56), fs=36, color=(0.98, 0.76, 0.12, 1), name="Geartext")
obj("controls", "hud", [rt((1, 0), (-170, 130), (300, 220))], name="Controllerbuttons")
obj("accelerator", "controls", [rt((1, 0), (-60, 80), (100, 150)), img([0.2, 0.75, 0.3, 1], sprite="pedal"), {"type": "DriveControl", "axis": "Throttle"}], name="Accelerator")
label("accelerator_label", "accelerator", "GO", size=(100, 150), fs=26, name="Text")
obj("brake", "controls", [rt((0, 0), (80, 60), (150, 110)), img([0.85, 0.2, 0.2, 1], sprite="pedal"), {"type": "DriveControl", "axis": "Brake"}], name="Brake")
label("brake_label", "brake", "BRAKE", size=(150, 110), fs=22, name="Text")
obj("steering", "hud", [rt((0, 0), (150, 150), (220, 220)), img([1, 1, 1, 0.85], sprite="steeringwheel"), {"type": "DriveControl", "axis": "SteeringWheel"}], name="Steeringcontrol")
obj("steering_dummy", "steering", [rt(stretch=True), img([1, 1, 1, 0], raycastTarget=False)], name="Steeringimgdummy")
obj("topbuttons", "hud", [rt((1, 1), (-200, -50), (160, 70))], name="Topbuttons")
button("camerabtn", "topbuttons", "VIEW", [f"{H}.Buttonsound"], size=(140, 60), color=(0.2, 0.45, 0.85, 1), tcolor=(1, 1, 1, 1), name="Camerabutton")
button("pausebtn", "hud", "II", [f"{H}.ShowPausepoppup"], anchor=(0, 1), pos=(60, -50), size=(80, 70), name="Pausebtn", keys=PAUSE_KEYS)
obj("health", "hud", [rt((0.5, 1), (-260, -45), (260, 36)), img([0, 0, 0, 0.6], raycastTarget=False)], name="Healthsetup")
label("health_label", "health", "HEALTH", pos=(-175, 0), size=(90, 36), fs=18, align="MiddleRight", name="Healthlabel")
obj("healthbar", "health", [rt(stretch=True), img([0.2, 0.85, 0.3, 1], fillAmount=1, fillMethod="Horizontal", raycastTarget=False)], name="Healthimg")
# The minimap: a camera above the bus, heading up, draws into the map image; +/-75 m shows the
# block around the bus, and a pointer on the map's edge aims at a goal farther out.
obj("minimap", "hud", [rt((1, 1), (-110, -200), (200, 200)), img([1, 1, 1, 0.9], raycastTarget=False),
                       {"type": "Minimapview", "Mapcamera": "#mapcamera:Camera", "Maprect": "#minimap:RectTransform",
                        "Goalpointer": "#mappointer"}], name="Mapcamimage")
obj("mappointer", "minimap", [rt(size=(28, 28)), img([1, 0.85, 0.1, 1], sprite="arrow", raycastTarget=False)],
    name="Goalpointer", active=False)
obj("mapcamera", "hud", [{"type": "Camera", "orthographic": True, "orthographicSize": 75, "nearClip": 1,
                          "farClip": 400, "backgroundColor": [0.25, 0.32, 0.25, 1], "targetImage": "#minimap:Image"}],
    name="Mapcamera")
obj("timerbg", "hud", [rt((0.5, 1), (0, -45), (180, 56)), img([0, 0, 0, 0.6], raycastTarget=False)], name="Timer")
label("timertext", "timerbg", "--:--", size=(180, 56), fs=36, name="Timertext")
# Under the cash, how comfortable the riders find the ride.
obj("comfort", "hud", [rt((0.5, 1), (265, -90), (190, 34)), txt("COMFORT 100", 20, (0.8, 0.9, 1, 1), "MiddleLeft"),
                       {"type": "Ridecomfort", "Comforttext": "#comfort:Text"}], name="Comfort")
obj("cash", "hud", [rt((0.5, 1), (265, -45), (160, 40)), txt("0", 26, (0.98, 0.76, 0.12, 1), "MiddleLeft"), {"type": "CheckCash", "_Cashtext": "#cash:Text"}], name="Cashtext")
label("cash_label", "hud", "CASH", anchor=(0.5, 1), pos=(135, -45), size=(80, 40), fs=18, align="MiddleRight", name="Cashlabel")
obj("stars", "hud", [rt((0.5, 1), (-260, -100), (200, 50)), {"type": "Animator", "parameters": ["Star1", "Star2", "Star3", "Star4"]}], name="Stars")
for k in range(4):
    obj(f"star{k+1}", "stars", [rt((0, 0.5), (25 + 50 * k, 0), (44, 44)), img([1, 0.85, 0.1, 1], sprite="star", raycastTarget=False)], name=f"Star{k+1}", active=False)
obj("signaljump", "hud", [rt((0.5, 1), (0, -250), (520, 70)), img([0.85, 0.1, 0.1, 0.85], raycastTarget=False),
                          {"type": "Disableit", "Timervalue": 3}], name="Signaljump", active=False)
label("signaljump_text", "signaljump", "RED LIGHT JUMPED! -20 SEC", size=(520, 70), fs=28, name="Text")
# The stop panel: what to do to be served (pull in, move up, hold still) over a bar that fills
# while the bus stands in the bay, and says what it is for.
obj("parking", "hud", [rt((0.5, 0.25), (0, 0), (400, 30)), img([0, 0, 0, 0.6], raycastTarget=False),
                       {"type": "StopHint", "Hinttext": "#parking_label:Text"}], name="Parkingset", active=False)
obj("parkingbar", "parking", [rt(stretch=True), img([0.2, 0.6, 1, 1], fillAmount=0, fillMethod="Horizontal", raycastTarget=False)], name="Parkingfillbar")
label("parking_caption", "parking", "PASSENGERS BOARD WHEN THE BAR IS FULL", size=(400, 30), fs=15, name="Parkingcaption")
label("parking_label", "parking", "STOP THE BUS", pos=(0, 36), size=(400, 34), fs=24, name="Parkinglabel")
# The first level's opening help: what a stop asks of the driver, and the driving keys.
obj("help", "hud", [rt((0.5, 1), (0, -172), (620, 84)), img([0, 0, 0, 0.5], raycastTarget=False),
                    {"type": "Disableit", "Timervalue": 8}, {"type": "Keyshint", "Keystext": "#help_keys:Text"}],
    name="Helpset", active=False)
label("help_text", "help", "Pull in to each bus stop's bay and stand still until the bar fills, then drive to the finish.",
      pos=(0, 17), size=(600, 48), fs=18, name="Text")
label("help_keys", "help", "", pos=(0, -24), size=(600, 34), fs=14, color=(0.98, 0.76, 0.12, 1), name="Keys")
panel("targetnotachieved", "Targetnotachieved")
label("targetnotachieved_text", "targetnotachieved", "TARGET NOT ACHIEVED", size=(600, 80), fs=44, name="Title")
panel("parkproperly", "Parkpropery")
label("parkproperly_text", "parkproperly", "PARK PROPERLY", size=(600, 80), fs=44, name="Title")
# Bus switches above the dashboard, each with its key: indicators as arrows at either end (shape
# and place tell them apart, not only colour), hazards, headlights and the horn between.
B = "#buscontrols:Buscontrols"
obj("buscontrols", "hud", [rt((0.5, 0), (0, 112), (540, 56)), img([0, 0, 0, 0.35], raycastTarget=False),
    {"type": "Buscontrols", "Hornsound": "#hornsound:AudioSource", "Ticksound": "#ticksound:AudioSource",
     "Lefticon": "#ind_left:Image", "Righticon": "#ind_right:Image", "Headlighticon": "#lightsbtn:Image",
     "Hazardicon": "#hazardbtn:Image", "Doorsicon": "#doorsbtn:Image", "Kneelicon": "#kneelbtn:Image"}], name="Buscontrols")
obj("hornsound", "buscontrols", [{"type": "AudioSource", "clip": "horn", "playOnAwake": False}], name="Hornsound")
obj("ticksound", "buscontrols", [{"type": "AudioSource", "clip": "indicator_tick", "playOnAwake": False, "volume": 0.6}], name="Ticksound")
# Each switch also answers to a controller button (SDL's name after "Pad", as the window sends it).
for side, x, turn, key, pad in (("left", -230, 90, "Q", "Padleftshoulder"), ("right", 230, -90, "E", "Padrightshoulder")):
    obj(f"ind_{side}", "buscontrols", [rt(pos=(x, 0), size=(48, 48)), img([1, 1, 1, 0.25], sprite="arrow"),
        {"type": "Button", "onClick": [f"{B}.{side.capitalize()}indicator"], "shortcuts": [key, pad]}], name=f"{side.capitalize()}indicator")
    next(o for o in objs if o["id"] == f"ind_{side}")["rotation"] = [0, 0, turn]
button("hazardbtn", "buscontrols", "HAZARD", [f"{B}.Hazards"], pos=(-115, 0), size=(120, 44), fs=16, color=(1, 1, 1, 0.25), tcolor=(1, 1, 1, 1), name="Hazardbutton", keys=["X", "Padx"])
button("lightsbtn", "buscontrols", "LIGHTS", [f"{B}.Headlights"], pos=(10, 0), size=(110, 44), fs=16, color=(1, 1, 1, 0.25), tcolor=(1, 1, 1, 1), name="Lightsbutton", keys=["L", "Padback"])
# The doors and kneeling, either side of the switches: the driver's own at a stop.
button("doorsbtn", "buscontrols", "DOORS", [f"{B}.Doors"], pos=(-335, 0), size=(110, 44), fs=16, color=(1, 1, 1, 0.25), tcolor=(1, 1, 1, 1), name="Doorsbutton", keys=["F", "Paddpup"])
button("kneelbtn", "buscontrols", "KNEEL", [f"{B}.Kneel"], pos=(335, 0), size=(110, 44), fs=16, color=(1, 1, 1, 0.25), tcolor=(1, 1, 1, 1), name="Kneelbutton", keys=["K", "Paddpdown"])
button("hornbtn", "buscontrols", "HORN", [f"{B}.Horn"], pos=(130, 0), size=(100, 44), fs=16, color=(0.2, 0.45, 0.85, 0.9), tcolor=(1, 1, 1, 1), name="Hornbutton", keys=["H", "Padb"])
# Route guidance: an arrow toward the next stop (then the finish), its name, distance and the
# stop counter, under the pause button; under it, a notice while that stop is one driven past.
# Under those, the stop's due time on the countdown and how many riders get off there.
obj("guide", "hud", [rt((0, 1), (165, -190), (290, 100)), img([0, 0, 0, 0.5], raycastTarget=False),
    {"type": "RouteGuide", "Arrow": "#guide_arrow", "Distancetext": "#guide_distance:Text",
     "Nametext": "#guide_name:Text", "Countertext": "#guide_counter:Text",
     "Missednotice": "#guide_missed", "Missedtext": "#guide_missed_text:Text",
     "Duetext": "#guide_due:Text", "Alighttext": "#guide_alight:Text"}], name="Routeguide")
obj("guide_missed", "guide", [rt((0.5, 0), (0, -24), (290, 40)), img([0.8, 0.15, 0.1, 0.85], raycastTarget=False)],
    name="Missednotice", active=False)
label("guide_missed_text", "guide_missed", "", size=(280, 40), fs=17, name="Missedtext")
obj("guide_arrow", "guide", [rt((0, 0.5), (50, 0), (60, 60)), img([0.98, 0.76, 0.12, 1], sprite="arrow", raycastTarget=False)], name="Arrow")
label("guide_counter", "guide", "", anchor=(0, 0.5), pos=(185, 36), size=(190, 24), fs=16, color=(0.98, 0.76, 0.12, 1), align="MiddleLeft", name="Countertext")
label("guide_name", "guide", "", anchor=(0, 0.5), pos=(185, 12), size=(190, 26), fs=20, align="MiddleLeft", name="Nametext")
label("guide_distance", "guide", "", anchor=(0, 0.5), pos=(185, -12), size=(190, 24), fs=18, color=(0.8, 0.9, 1, 1), align="MiddleLeft", name="Distancetext")
label("guide_due", "guide", "", anchor=(0, 0.5), pos=(75, -36), size=(140, 22), fs=15, color=(0.8, 0.9, 1, 1), align="MiddleLeft", name="Duetext")
label("guide_alight", "guide", "", anchor=(0, 0.5), pos=(217, -36), size=(140, 22), fs=15, color=(0.98, 0.76, 0.12, 1), align="MiddleRight", name="Alighttext")
# Remarks: on time or late at each stop, the fare of each passenger who sits down.
obj("remarks", "hud", [rt(stretch=True), {"type": "StopRemark", "Remarktext": "#remark_text:Text", "Faretext": "#fare_text:Text"}], name="Remarks")
label("remark_text", "remarks", "", anchor=(0.5, 0.5), pos=(0, 130), size=(600, 50), fs=38, color=(0.55, 0.95, 0.45, 1), name="Remarktext")
label("fare_text", "remarks", "", anchor=(0.5, 0.5), pos=(0, 85), size=(600, 40), fs=26, color=(0.98, 0.76, 0.12, 1), name="Faretext")
# The best run's ghost bus, and the gap to it above the stop remark as each stop is served.
obj("ghost", "hud", [rt(stretch=True), {"type": "Ghostbus", "Gaptext": "#ghost_gap:Text"}], name="Ghost")
label("ghost_gap", "ghost", "", anchor=(0.5, 0.5), pos=(0, 178), size=(600, 44), fs=30, color=(0.8, 0.9, 1, 1), name="Ghostgaptext")
# A hit flashes the screen red and jolts the camera; the health bar's colour follows the health.
# The bus makes its own thud (ImpactSound), so the HUD's hit sound is left without a clip.
obj("hitflash", "hud", [rt(stretch=True), img([0.9, 0.1, 0.05, 0], raycastTarget=False),
    {"type": "HitFeedback", "Flash": "#hitflash:Image", "Healthbar": "#healthbar:Image", "Hitsound": "#hitsound:AudioSource"}], name="Hitflash")
obj("hitsound", "hitflash", [{"type": "AudioSource", "clip": None, "playOnAwake": False, "volume": 0.7}], name="Hitsound")
obj("cinematic", "hud", [rt(stretch=True)], name="Cinematicview", active=False)
obj("cinematic_top", "cinematic", [rt((0.5, 1), (0, -45), (1280, 90)), img([0, 0, 0, 1], raycastTarget=False)], name="Topbar")
obj("cinematic_bottom", "cinematic", [rt((0.5, 0), (0, 45), (1280, 90)), img([0, 0, 0, 1], raycastTarget=False)], name="Bottombar")
label("boardtext", "cinematic_bottom", "", size=(1200, 90), fs=30, name="Boardtext")
obj("boardingskip", "hud", [rt(stretch=True), {"type": "BoardingSkip", "Skipbutton": "#skipbtn"}], name="Boardingskip")
button("skipbtn", "boardingskip", "SKIP", ["#boardingskip:BoardingSkip.Skipboardingview"], anchor=(1, 0), pos=(-110, 135), size=(160, 56), fs=24, color=(1, 1, 1, 0.85), name="Skipbutton", keys=["Return", "Pada"])
next(o for o in objs if o["id"] == "skipbtn")["active"] = False

# outcome screens
def card(id, parent, title, color, height=460):
    obj(id + "_card", parent, [rt(size=(560, height)), img([0.12, 0.14, 0.2, 0.95])], name="Card")
    label(id + "_title", id + "_card", title, pos=(0, height / 2 - 45), size=(520, 60), fs=42, color=color, name="Title")
    return id + "_card"
# The complete card is taller: beside the run's figures, the job's (fares, left waiting, comfort).
panel("complete", "Levelcomplete")
c = card("complete", "complete", "LEVEL COMPLETE", (0.98, 0.76, 0.12, 1), height=660)
for k in range(4):
    obj(f"lc_slot{k+1}", c, [rt(pos=(-96 + 64 * k, 215), size=(56, 56)), img([1, 1, 1, 0.15], sprite="star", raycastTarget=False)], name=f"Starslot{k+1}")
    obj(f"lc_star{k+1}", f"lc_slot{k+1}", [rt(stretch=True), img([1, 0.85, 0.1, 1], sprite="star", raycastTarget=False)], name=f"Star{k+1}", active=False)
lc_rows = stat_block("lc", c, 145, extra=[("FARES", "fares"), ("LEFT WAITING", "waiting"), ("COMFORT", "comfort")])
label("complete_reward", c, "Every passenger delivered!", pos=(0, -145), size=(500, 40), fs=22, color=(0.8, 0.85, 0.95, 1), name="Rewardtext")
label("lc_assist", c, "TIME ASSIST ON", pos=(0, -177), size=(300, 24), fs=18, color=(0.6, 0.8, 1, 1), name="Assistmark")
# Beside the star row, clear of the title also when the larger HUD text is on.
label("lc_best", c, "NEW BEST!", pos=(206, 215), size=(136, 40), fs=16, color=(0.55, 0.95, 0.45, 1), name="Bestmark")
button("complete_next", c, "NEXT", ["#records:Levelrecords.Nextlevelchosen", f"{H}.LevelcompleteNextclicked"], pos=(0, -262), name="Nextbutton")

panel("fail", "Levelfail")
c = card("fail", "fail", "LEVEL FAILED", (0.95, 0.3, 0.25, 1))
lf_rows = stat_block("lf", c, 90)
# RETRY goes through the menu scene, which opens on the level list with this level picked out.
button("fail_retry", c, "RETRY", ["#records:Levelrecords.Retrychosen", f"{H}.Levelfailretryclicked"], pos=(0, -150), name="Retrybutton")

objs.append({"id": "precomplete", "name": "Prelevelcomplete", "parent": "hud", "active": False, "components": [
    rt(stretch=True), img([0, 0, 0, 0.75]), {"type": "Prelevelcomplete", "Rewardtext": "#precomplete_reward:Text"}]})
c = card("precomplete", "precomplete", "ROUTE COMPLETE!", (0.98, 0.76, 0.12, 1))
label("precomplete_reward_title", c, "REWARD", pos=(0, 80), size=(300, 40), fs=26, name="RewardTitle")
label("precomplete_reward", c, "", pos=(0, 20), size=(300, 70), fs=56, color=(0.98, 0.76, 0.12, 1), name="RewardValue")
button("precomplete_continue", c, "CONTINUE", [f"#precomplete:Prelevelcomplete.Showlevelcompletenow"], pos=(0, -150), name="Continuebutton")

panel("pause", "Pausepage")
c = card("pause", "pause", "PAUSED", (1, 1, 1, 1))
button("pause_resume", c, "RESUME", [f"{H}.PauseResumeClicked"], pos=(0, 70), name="Resumebutton", keys=PAUSE_KEYS)
button("pause_retry", c, "RETRY", [f"{H}.PauseRetryClicked"], pos=(0, -20), name="Retrybutton")
button("pause_home", c, "HOME", [f"{H}.PauseHomeClicked"], pos=(0, -110), name="Homebutton")
button("pause_help", c, "HELP", ["#helppage:Helppage.Open"], pos=(0, -185), size=(220, 56), fs=22, color=(0.2, 0.45, 0.85, 1), tcolor=(1, 1, 1, 1), name="Helpbutton", keys=["F1"])
# The controls and help page, over the pause page, as on the main menu: the page fills the three
# columns (each action, its key, the controller's button) from the player's keys.
HELP_RULES = ("Serve every bus stop: stand still in its zone until the bar fills.\n"
              "Then reach the finish. A red light costs 20 seconds. The arrow keys drive too;\n"
              "keys can be moved on the settings page's KEYS.")
obj("helppage", "hud", [rt(stretch=True), {"type": "Helppage", "Page": "#helppage_page", "Actionstext": "#helppage_actions:Text",
                                           "Keystext": "#helppage_keys:Text", "Padtext": "#helppage_pad:Text"}], name="Helppage")
obj("helppage_page", "helppage", [rt(stretch=True), img([0, 0, 0, 0.6])], name="Page")
obj("helppage_card", "helppage_page", [rt(size=(1000, 620)), img([0.12, 0.14, 0.2, 0.97])], name="Card")
label("helppage_title", "helppage_card", "CONTROLS AND HELP", pos=(0, 265), size=(960, 60), fs=38, name="Title")
label("helppage_actions", "helppage_card", "", pos=(-200, 45), size=(300, 370), fs=17, align="UpperLeft", name="Actions")
label("helppage_keys", "helppage_card", "", pos=(40, 45), size=(160, 370), fs=17, color=(0.98, 0.76, 0.12, 1), align="UpperLeft", name="Keys")
label("helppage_pad", "helppage_card", "", pos=(260, 45), size=(260, 370), fs=17, align="UpperLeft", name="Pad")
label("helppage_text", "helppage_card", HELP_RULES, pos=(0, -170), size=(900, 80), fs=20, name="Text")
button("helppage_back", "helppage_card", "BACK", ["#helppage:Helppage.Close"], pos=(0, -255), name="Backbutton", keys=["Escape"])

# continue page: active in the data; it hides itself when created
objs.append({"id": "resume", "name": "Resumepage", "parent": "hud", "components": [
    rt(stretch=True), img([0, 0, 0, 0.75]),
    {"type": "Resumepage", "Countdownimg": "#resume_bar:Image", "Causetext": "#resume_cause:Text"}]})
c = card("resume", "resume", "CONTINUE?", (1, 1, 1, 1))
label("resume_cause", c, "", pos=(0, 120), size=(520, 50), fs=32, color=(0.95, 0.3, 0.25, 1), name="Causetext")
obj("resume_barbg", c, [rt(pos=(0, 50), size=(420, 24)), img([1, 1, 1, 0.2], raycastTarget=False)], name="Countdownbg")
obj("resume_bar", "resume_barbg", [rt(stretch=True), img([0.98, 0.76, 0.12, 1], fillAmount=1, fillMethod="Horizontal", raycastTarget=False)], name="Countdownimg")
button("resume_watch", c, "WATCH VIDEO TO CONTINUE", ["#resume:Resumepage.Watchvideobuttonclicked"], pos=(0, -40), size=(420, 70), fs=24, color=(0.2, 0.75, 0.3, 1), tcolor=(1, 1, 1, 1), name="Watchvideobutton")
# The bonus is paid for a watched video, once a level attempt (the offer lives with the scene);
# the line under the button says what happened.
button("resume_reward", c, "VIDEO BONUS: +1000 CASH", ["#resume_reward:Rewardoffer.Watchnow"], pos=(0, -125), size=(420, 60), fs=22, name="Rewardbutton")
add_offer = {"type": "Rewardoffer", "Onrewarded": ["#resume:Resumepage.WatchvideoRewardclicked"],
             "Statustext": "#resume_status:Text", "Paidtext": "+1000 CASH PAID"}
next(o for o in objs if o["id"] == "resume_reward")["components"].append(add_offer)
label("resume_status", c, "", pos=(0, -182), size=(500, 30), fs=20, color=(0.98, 0.76, 0.12, 1), name="Bonusstatus")
button("resume_close", c, "X", ["#resume:Resumepage.Closebtnclicked"], anchor=(1, 1), pos=(-30, -30), size=(50, 50), color=(0.85, 0.2, 0.2, 1), tcolor=(1, 1, 1, 1), name="Closebutton")

# Run records and achievements; an unlocked achievement is announced here, over the end screens.
obj("records", "hud", [rt((0.5, 1), (0, -40), (640, 50)), {"type": "Levelrecords", "Bestmark": "#lc_best", "Toasttext": "#toast_text:Text"}], name="Records")
label("toast_text", "records", "", size=(640, 40), fs=24, color=(0.98, 0.76, 0.12, 1), name="Toasttext")
panel("loading", "Loadingpage", active=True, color=(0.05, 0.05, 0.08, 1))
label("loading_text", "loading", "LOADING...", size=(400, 60), fs=36, name="Text")

# ------------------------------------------------------------------ panel effects
# Which element slides, fades, grows or pulses when it is shown. Tweens and delayed calls run on
# game time, which stands still while the game is paused: the pause page has none, or its card
# would wait off screen until the game resumed. A button keeps a scale it can be pressed at: no
# grow-from-zero on buttons, whose presses a zero scale refuses.
def add(id, *comps):
    next(o for o in objs if o["id"] == id)["components"].extend(comps)
def slide(side, dist, time=0.6, delay=0.0):
    return {"type": "MoveEffectHandler", "_moveMode": side, "moveTime": time, "moveDelay": delay, "defaultValue": dist}
def fade_in(alpha, time=0.4, delay=0.0):
    return {"type": "FadeEffectHandler", "_fademode": "FadeIn", "fadeAmount": alpha, "fadeTime": time, "fadeDelay": delay}
def grow(time=0.4, delay=0.0, ease="easeOutBack"):
    return {"type": "ScaleTweenAnim", "AnimTime": time, "AnimDelay": delay, "tweenType": ease}
def pulse(delay, k=1.08, time=0.5):
    return {"type": "LoopScaleTweenAnim", "_xx": k, "_yy": k, "_time": time, "_delay": delay, "_easetype": "easeInOutSine"}
# An element hidden in the middle of a grow or a pulse is at rest when it is shown again.
KEEP = {"type": "Checkscalevalues"}
PRESS = {"type": "Buttonanim"}

# The HUD canvas goes dark and deaf as one with its object.
add("hud", {"type": "Canvashandler", "Thiscanvas": "#hud:Canvas", "Thiscanvasscaler": "#hud:CanvasScaler",
            "Thisgraphicraycaster": "#hud:GraphicRaycaster"})
# Banners: the red-light penalty pops up, the help line drops in from the top; both hide
# themselves (Disableit).
add("signaljump", KEEP, grow(0.3))
add("help", slide("Up", 200, 0.6))
# Outcome screens: the backdrop fades in, the card comes in from above (complete) or below
# (fail), its figures appear a row at a time, the star slots grow one after another, and the
# way on pulses once the card has settled.
add("complete", fade_in(0.75))
add("complete_card", slide("Up", 800, 0.7), {"type": "EnableObjectsnow", "Allobjs": [f"#{r}" for r in lc_rows]})
for k in range(4):
    add(f"lc_slot{k+1}", KEEP, grow(0.35, 0.55 + 0.15 * k))
add("complete_next", PRESS, KEEP, pulse(1.3))
add("fail", fade_in(0.75))
add("fail_card", slide("Down", 800, 0.7), {"type": "EnableObjectsnow", "Allobjs": [f"#{r}" for r in lf_rows]})
add("fail_retry", PRESS, KEEP, pulse(1.3))
# The finish: the card springs in from the right, the reward pops.
add("precomplete_card", {"type": "MoveTweenAnim", "_moveMode": "Right", "moveTime": 0.7, "defaultValue": 1400, "tweenType": "easeOutBack"})
add("precomplete_reward", KEEP, grow(0.4, 0.5))
add("precomplete_continue", PRESS, KEEP, pulse(1.2))
# The continue offer drops in; watching the video is the button that pulses.
add("resume_card", slide("Up", 800, 0.5))
add("resume_watch", PRESS, KEEP, pulse(0.8, 1.06))
for b in ("resume_reward", "resume_close", "pause_resume", "pause_retry", "pause_home", "pause_help", "helppage_back"):
    add(b, PRESS)

out = scene_text("HUD", objs)
open(OUT, "w").write(out)

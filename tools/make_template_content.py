#!/usr/bin/env python3
"""Writes the template layer's scenes: content/scenes/LoadingScene.json (goes on to the scene the
template state names), content/scenes/Menu.json (the template menu, on to the bus game's menu)
and content/scenes/TemplateLevel.json (a straight road through two template lights with their
signal volumes, the template car and the template HUD, and a finish volume).

The JSON files are committed; re-run this (python3 tools/make_template_content.py [OUTDIR]) after
changing it, not as part of the build (OUTDIR defaults to the repository this file sits in)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_layout import scene_text  # noqa: E402  the layout every generated scene file shares

ROOT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."),
                    "content", "scenes")

YELLOW = [0.98, 0.76, 0.12, 1]
DARK = [0.1, 0.1, 0.1, 1]
CARD = [0.12, 0.14, 0.2, 0.95]


class Scene:
    def __init__(self, name):
        self.name = name
        self.objs = []

    def obj(self, id, parent=None, comps=(), name=None, active=True, **kw):
        o = {"id": id}
        if name: o["name"] = name
        if parent: o["parent"] = parent
        if not active: o["active"] = False
        o.update(kw)
        o["components"] = list(comps)
        self.objs.append(o)
        return id

    # ---- UI helpers
    def label(self, id, parent, text, anchor=(0.5, 0.5), pos=(0, 0), size=(300, 40), fs=24, color=(1, 1, 1, 1),
              align="MiddleCenter", name=None, active=True):
        return self.obj(id, parent, [rt(anchor, pos, size), txt(text, fs, color, align)], name=name, active=active)

    def button(self, id, parent, text, calls, anchor=(0.5, 0.5), pos=(0, 0), size=(220, 64), color=YELLOW, fs=26,
               name=None, tcolor=DARK, sprite=None):
        image = img(list(color), sprite=sprite) if sprite else img(list(color))
        self.obj(id, parent, [rt(anchor, pos, size), image, {"type": "Button", "onClick": calls}], name=name)
        if text:
            self.label(id + "_label", id, text, size=size, fs=fs, color=tcolor, name="Text")
        return id

    def effects(self, id, *comps):
        """Adds panel effects (slides, fades, pulses) to an object already made."""
        next(o for o in self.objs if o["id"] == id)["components"].extend(comps)

    def canvas(self, id, name, order=10, extra=()):
        return self.obj(id, None, [{"type": "Canvas", "sortingOrder": order},
                                   {"type": "CanvasScaler", "referenceResolution": [1280, 720, 0],
                                    "matchWidthOrHeight": 0.5},
                                   {"type": "GraphicRaycaster"}, *extra], name=name)

    def write(self):
        os.makedirs(ROOT, exist_ok=True)
        path = os.path.join(ROOT, self.name + ".json")
        out = scene_text(self.name, self.objs)
        with open(path, "w") as f:
            f.write(out)


def rt(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), stretch=False):
    if stretch: return {"type": "RectTransform", "stretch": True}
    return {"type": "RectTransform", "anchor": [anchor[0], anchor[1], 0], "position": [pos[0], pos[1], 0],
            "size": [size[0], size[1], 0]}


def img(color, **kw):
    c = {"type": "Image", "color": color}
    c.update(kw)
    return c


# Panel effects: a card drops in, a backdrop fades in, the way on pulses. All are over in under
# 0.5 s, before the extra-life panel stops the clock (time stopped, tweens stand still).
def slide(side, dist, time=0.4, delay=0.0):
    return {"type": "MoveEffectHandler", "_moveMode": side, "moveTime": time, "moveDelay": delay, "defaultValue": dist}


def fade_in(alpha, time=0.3):
    return {"type": "FadeEffectHandler", "_fademode": "FadeIn", "fadeAmount": alpha, "fadeTime": time}


def pulse(delay):
    return [{"type": "Buttonanim"}, {"type": "Checkscalevalues"},
            {"type": "LoopScaleTweenAnim", "_xx": 1.06, "_yy": 1.06, "_time": 0.5, "_delay": delay, "_easetype": "easeInOutSine"}]


def txt(text, size=24, color=(1, 1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "text": text, "fontSize": size, "color": list(color), "alignment": align}


def mesh(kind, color):
    return {"type": "MeshRenderer", "mesh": kind, "color": color}


def backdrop(s, text_id, title, subtitle):
    s.obj("camera", None, [{"type": "Camera", "fieldOfView": 60}], name="Main Camera", tag="MainCamera",
          position=[0, 3, -12], rotation=[8, 0, 0])
    s.obj("sun", None, [{"type": "Light", "intensity": 1}], name="Directional Light", rotation=[50, -30, 0])
    s.canvas("ui", "Canvas")
    s.obj("bg", "ui", [rt(stretch=True), img([0.06, 0.08, 0.12, 1], raycastTarget=False)], name="Background")
    s.label("title", "ui", title, pos=(0, 180), size=(900, 90), fs=64, color=YELLOW, name="Title")
    s.label(text_id, "ui", subtitle, pos=(0, 90), size=(900, 50), fs=30, name=text_id.title())


# ------------------------------------------------------------------ LoadingScene
def loading_scene():
    s = Scene("LoadingScene")
    backdrop(s, "loadingtext", "LOADING", "Please wait...")
    s.obj("barbg", "ui", [rt(pos=(0, -40), size=(600, 28)), img([1, 1, 1, 0.2], raycastTarget=False)],
          name="Loadingbarbg")
    s.obj("bar", "barbg", [rt(stretch=True), img(YELLOW, fillAmount=0, fillMethod="Horizontal", raycastTarget=False)],
          name="Loadingbar")
    s.obj("loader", None, [{"type": "LoadingHandler", "Loadingbar": "#bar:Image", "Loadseconds": 1.0}],
          name="Loader")
    s.write()


# ------------------------------------------------------------------ Menu
def menu_scene():
    s = Scene("Menu")
    backdrop(s, "leveltext", "CITY DRIVE", "LEVEL 1")
    s.obj("menu", None, [{"type": "TemplateMenu", "Leveltext": "#leveltext:Text", "Levelscene": "TemplateLevel",
                          "Busmenu": "Menupage"}], name="Templatemenu")
    s.button("playbtn", "ui", "DRIVE AGAIN", ["#menu:TemplateMenu.Playlevel"], pos=(0, -20), size=(360, 72),
             name="Playbutton")
    s.button("busbtn", "ui", "BUS GAME", ["#menu:TemplateMenu.Busgame"], pos=(0, -120), size=(360, 72),
             color=(0.2, 0.45, 0.85, 1), tcolor=(1, 1, 1, 1), name="Busgamebutton")
    s.effects("playbtn", slide("Down", 400, 0.5), *pulse(0.7))
    s.effects("busbtn", {"type": "Buttonanim"}, slide("Down", 400, 0.5, 0.08))
    s.write()


# ------------------------------------------------------------------ TemplateLevel
ROAD_LEN = 300
LIGHTS = [  # id, z of the light, Mypos at start (0: red first), phase seconds
    ("lightA", 70, 0, 8),
    ("lightB", 150, 1, 10),
]
FINISH_Z = 235
VOLUME_LEN = 24  # signal volume: the stretch of road before a light where its phase matters


def template_light(s, id, z, mypos, phase):
    # The light stands on the right verge and faces oncoming cars (-Z); its volume covers the lane.
    s.obj(id, "lights", [{"type": "TrafficSignalController", "Mypos": mypos, "eSignalTypeState": "Red",
                          "_goRedLight": f"#{id}_r", "_goYellowLight": f"#{id}_y", "_goGreenLight": f"#{id}_g",
                          "_goCrossLIne": f"#{id}_line", "miLightTimer": phase}],
          name="TrafficSignal" + id[-1], position=[0, 0, z])
    s.obj(f"{id}_pole", id, [mesh("cylinder", [0.2, 0.2, 0.22, 1])], name="Pole", position=[6.5, 2.2, 0],
          scale=[0.25, 4.4, 0.25])
    s.obj(f"{id}_box", id, [mesh("box", [0.08, 0.08, 0.08, 1])], name="Housing", position=[6.5, 4.6, 0],
          scale=[0.6, 1.8, 0.5])
    # Shape and place as well as colour: a red square on top, an amber diamond, a green disc below.
    for k, (part, color, y, shape, size, roll) in enumerate([("r", [1, 0.1, 0.1, 1], 5.15, "box", 0.36, 0),
                                                             ("y", [1, 0.75, 0.1, 1], 4.6, "box", 0.3, 45),
                                                             ("g", [0.1, 1, 0.3, 1], 4.05, "sphere", 0.4, 0)]):
        lamp = {"name": {"r": "Red", "y": "Yellow", "g": "Green"}[part], "position": [6.5, y, -0.3],
                "scale": [size, size, 0.2], "active": False}
        if roll:
            lamp["rotation"] = [0, 0, roll]
        s.obj(f"{id}_{part}", id, [mesh(shape, color), {"type": "Light", "lightType": "Point", "color": color,
                                                       "intensity": 1.5, "range": 8}], **lamp)
    s.obj(f"{id}_line", id, [mesh("box", [0.95, 0.95, 0.95, 1])], name="Crossline", position=[0, 0.02, -1],
          scale=[12, 0.02, 0.5], active=False)
    s.obj(f"{id}_volume", id, [{"type": "BoxCollider", "size": [12, 4, VOLUME_LEN], "center": [0, 2, 0],
                                "isTrigger": True}],
          name="SignalTrigger", tag="SignalTrigger", position=[0, 0, -VOLUME_LEN / 2 - 1])


def template_car(s):
    wheels = [("WheelFL", -0.8, 1.35), ("WheelFR", 0.8, 1.35), ("WheelRL", -0.8, -1.35), ("WheelRR", 0.8, -1.35)]
    s.obj("car", None, [
        {"type": "Rigidbody", "mass": 1200, "drag": 0.05, "angularDrag": 0.5, "centerOfMass": [0, 0.45, 0]},
        {"type": "BoxCollider", "size": [1.8, 1.2, 4.2], "center": [0, 1.0, 0]},
        {"type": "BusController", "playerControlled": False, "maxMotorTorque": 2400, "maxBrakeTorque": 1500,
         "handbrakeTorque": 2000, "topSpeedKmh": 60},
        {"type": "GAmeplayScript"}], name="TemplateCar", tag="Player", position=[2.5, 0, 0])
    s.obj("car_body", "car", [mesh("box", [0.8, 0.12, 0.12, 1])], name="Body", position=[0, 0.95, 0],
          scale=[1.8, 0.8, 4.2])
    s.obj("car_cabin", "car", [mesh("box", [0.2, 0.28, 0.36, 1])], name="Cabin", position=[0, 1.6, -0.3],
          scale=[1.6, 0.6, 2.2])
    for name, x, z in wheels:
        s.obj(name, "car", [{"type": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.2, "mass": 20}],
              name=name, position=[x, 0.55, z])
        s.obj(name + "_tyre", name, [mesh("cylinder", [0.08, 0.08, 0.08, 1])], name="Tyre", position=[0, -0.2, 0],
              rotation=[0, 0, 90], scale=[0.7, 0.25, 0.7])


def template_hud(s):
    H = "#thud:UI_handlerScript"
    hud = {"type": "UI_handlerScript",
           "GameplayTimer": "#timer:Text", "Gametask": "#task:Text", "mscript_Carref": "#car:BusController",
           "MyuibuttonScript": "#accelerator:DriveControl", "FuelBar": None,
           "go_HUDbuttons": "#hudbuttons", "go_CarControls": "#carcontrols", "go_instruction": "#instruction",
           "go_tutorial": "#tutorial", "go_AIfollowBar": "#followbar",
           "_goDrive": "#drivebtn", "_goReverce": "#reversebtn",
           "SActivedrive": "drive_on", "SActivereverse": "reverse_on", "SdisDrive": "drive_off",
           "SdisReverse": "reverse_off", "RedSignal": "#redsignal", "Greensignal": "#greensignal",
           "_goPause": "#pause", "_SoundOn": "#soundbtn", "soundButton": ["sound_on", "sound_off"],
           "_goLevelfailed": "#failed", "mg_LifeObj": "#life", "go_Levelcompleted": "#completed",
           "mtMyscore": "#myscore:Text", "mtBestScore": "#bestscore:Text",
           "_goStar1": None, "_goStar2": None, "_goStar3": None}
    s.canvas("thud", "TemplateHUD", extra=[hud])

    def click(name):
        return f"{H}.OnButtonclick", name

    def calls(*items):
        out = []
        for it in items:
            out.append(list(it) if isinstance(it, tuple) else it)
        return out

    # Top: the traffic-signal indicator (both off until the car is in a signal volume).
    s.obj("signal", "thud", [rt((0.5, 1), (0, -60), (150, 70)), img([0, 0, 0, 0.55], raycastTarget=False)],
          name="Signalindicator")
    # Told apart without their colours too: red is a square on the left saying STOP, green a
    # round lamp on the right saying GO.
    s.obj("redsignal", "signal", [rt((0.5, 0.5), (-35, 0), (50, 50)), img([1, 0.15, 0.1, 1], raycastTarget=False)],
          name="RedSignal", active=False)
    s.label("redsignal_text", "redsignal", "STOP", size=(50, 50), fs=15, name="Text")
    s.obj("greensignal", "signal", [rt((0.5, 0.5), (35, 0), (54, 54)),
                                    img([0.15, 1, 0.3, 1], sprite="button_round", raycastTarget=False)],
          name="Greensignal", active=False)
    s.label("greensignal_text", "greensignal", "GO", size=(54, 54), fs=18, color=(0.05, 0.2, 0.05, 1), name="Text")
    s.label("timer", "thud", "", anchor=(0, 1), pos=(220, -50), size=(160, 40), fs=26, name="GameplayTimer")
    s.label("task", "thud", "Drive through the lights to the finish", anchor=(0.5, 1), pos=(0, -120),
            size=(700, 36), fs=22, color=(1, 1, 1, 0.85), name="Gametask")

    # HUD buttons: pause and the instruction panel again.
    s.obj("hudbuttons", "thud", [rt(stretch=True)], name="HUDbuttons", active=False)
    s.button("pausebtn", "hudbuttons", "", calls(click("Pause")), anchor=(0, 1), pos=(60, -50), size=(70, 70),
             color=(1, 1, 1, 1), sprite="pause", name="Pausebutton")
    s.button("helpbtn", "hudbuttons", "?", calls(click("Instruction")), anchor=(0, 1), pos=(140, -50), size=(60, 60),
             color=(0.2, 0.45, 0.85, 1), tcolor=(1, 1, 1, 1), name="Helpbutton")
    s.obj("followbar", "thud", [rt((0.5, 1), (0, -170), (400, 20)), img([0.2, 0.6, 1, 1], raycastTarget=False)],
          name="AIfollowBar", active=False)

    # Car controls, on their own canvas: pedals, steering, drive and reverse.
    s.obj("carcontrols", "thud", [{"type": "Canvas", "sortingOrder": 11}, rt(stretch=True)], name="CarControls",
          active=False)
    s.obj("accelerator", "carcontrols", [rt((1, 0), (-90, 110), (100, 150)), img([0.2, 0.75, 0.3, 1], sprite="pedal"),
                                         {"type": "DriveControl", "axis": "Throttle"}], name="Accelerator")
    s.obj("brake", "carcontrols", [rt((1, 0), (-210, 90), (110, 110)), img([0.85, 0.2, 0.2, 1], sprite="pedal"),
                                   {"type": "DriveControl", "axis": "Brake"}], name="Brake")
    s.obj("left", "carcontrols", [rt((0, 0), (80, 100), (110, 110)), img([1, 1, 1, 0.8], sprite="arrow"),
                                  {"type": "DriveControl", "axis": "SteerLeft"}], name="Steerleft", rotation=[0, 0, 90])
    s.obj("right", "carcontrols", [rt((0, 0), (210, 100), (110, 110)), img([1, 1, 1, 0.8], sprite="arrow"),
                                   {"type": "DriveControl", "axis": "SteerRight"}], name="Steerright",
          rotation=[0, 0, 270])
    s.button("drivebtn", "carcontrols", "", calls(click("Drive")), anchor=(1, 0), pos=(-90, 250), size=(80, 80),
             color=(1, 1, 1, 1), sprite="drive_on", name="Drive")
    s.button("reversebtn", "carcontrols", "", calls(click("Reverse")), anchor=(1, 0), pos=(-180, 250), size=(80, 80),
             color=(1, 1, 1, 1), sprite="reverse_off", name="Reverse")

    # The layer itself only ever puts its game state to None and GamePlay, so the panels'
    # buttons call the HUD's operations directly rather than through the dispatcher, whose rows
    # for the panel states would never match.
    def op(name):
        return f"{H}.{name}"

    def panel(id, name, title, color=(0, 0, 0, 0.7)):
        comps = [rt(stretch=True), img(list(color))]
        s.obj(id, "thud", comps, name=name, active=False)
        s.obj(id + "_card", id, [rt(size=(620, 440)), img(CARD), slide("Up", 700)], name="Card")
        s.effects(id, fade_in(color[3]))
        s.label(id + "_title", id + "_card", title, pos=(0, 170), size=(580, 60), fs=42, color=YELLOW, name="Title")
        return id + "_card"

    def close(id):
        return f"#{id}:ClosePanel.Closenow"

    c = panel("instruction", "Instruction", "HOW TO PLAY")
    s.label("instruction_text", c, "Drive down the road to the finish.\nThe lamp at the top shows the light ahead:"
            "\nred, wait; green, go.", pos=(0, 40), size=(560, 160), fs=24, name="Text")
    s.button("instruction_close", c, "CLOSE", calls(op("CloseInstruction"), close("instruction_close")), pos=(0, -150),
             name="Close")
    s.objs[-2]["components"].append({"type": "ClosePanel", "Panel": "#instruction"})

    c = panel("tutorial", "Tutorial", "CONTROLS")
    s.label("tutorial_text", c, "GO and BRAKE pedals on the right,\nsteer with the arrows on the left.",
            pos=(0, 40), size=(560, 140), fs=24, name="Text")
    s.button("tutorial_close", c, "GOT IT", calls(f"{H}.CloseTutorial", close("tutorial_close")), pos=(0, -150),
             name="Close")
    s.objs[-2]["components"].append({"type": "ClosePanel", "Panel": "#tutorial"})

    c = panel("pause", "Pause", "PAUSED")
    s.button("pause_resume", c, "RESUME", calls(op("OnResume"), close("pause_resume")), pos=(-130, 60),
             name="Resume")
    s.objs[-2]["components"].append({"type": "ClosePanel", "Panel": "#pause"})
    s.button("pause_retry", c, "RETRY", calls(op("OnRetryClick")), pos=(130, 60), name="Retry")
    s.button("pause_home", c, "HOME", calls(op("OnMenuClick")), pos=(-130, -40), name="Home")
    s.button("pause_more", c, "MORE GAMES", calls(op("OnMoreClick")), pos=(130, -40), name="More")
    s.button("soundbtn", c, "", calls(op("SoundOnbutton")), pos=(0, -140), size=(80, 80), color=(1, 1, 1, 1),
             sprite="sound_on", name="SoundOn")

    c = panel("life", "ExtraLife", "ONE MORE TRY?")
    s.button("life_continue", c, "CONTINUE", calls((f"{H}.OnBtn_Click", "Continue")), pos=(0, 20), name="Continue")
    s.button("life_close", c, "NO THANKS", calls((f"{H}.OnBtn_Click", "Close")), pos=(0, -90), name="Close")

    c = panel("failed", "Levelfailed", "LEVEL FAILED")
    s.button("failed_retry", c, "RETRY", calls(op("OnRetryClick")), pos=(0, 60), name="Retry")
    s.button("failed_home", c, "HOME", calls(op("OnMenuClick")), pos=(0, -30), name="Home")
    s.button("failed_more", c, "MORE GAMES", calls(op("OnMoreClick")), pos=(0, -120), name="More")

    c = panel("completed", "Levelcompleted", "LEVEL COMPLETED")
    s.label("myscore_title", c, "SCORE", pos=(-100, 80), size=(200, 40), fs=26, align="MiddleLeft", name="Scoretitle")
    s.label("myscore", c, "0", pos=(120, 80), size=(160, 40), fs=30, color=YELLOW, align="MiddleRight",
            name="Myscore")
    s.label("bestscore_title", c, "BEST", pos=(-100, 30), size=(200, 40), fs=26, align="MiddleLeft",
            name="Besttitle")
    s.label("bestscore", c, "0", pos=(120, 30), size=(160, 40), fs=30, color=YELLOW, align="MiddleRight",
            name="Bestscore")
    s.button("completed_next", c, "NEXT", calls(op("OnNextLevelClick")), pos=(0, -60), name="Next")
    s.button("completed_retry", c, "RETRY", calls(op("OnRetryClick")), pos=(-130, -150), size=(200, 60), name="Retry")
    s.button("completed_home", c, "HOME", calls(op("OnMenuClick")), pos=(130, -150), size=(200, 60), name="Home")
    for b in ("instruction_close", "tutorial_close", "life_continue", "completed_next"):
        s.effects(b, *pulse(0.5))
    for b in ("pause_resume", "pause_retry", "pause_home", "pause_more", "life_close", "failed_retry", "failed_home",
              "failed_more", "completed_retry", "completed_home"):
        s.effects(b, {"type": "Buttonanim"})


def template_level():
    s = Scene("TemplateLevel")
    s.obj("sun", None, [{"type": "Light", "color": [1, 0.97, 0.9, 1], "intensity": 1.1}], name="Directional Light",
          rotation=[50, -30, 0])
    s.obj("camera", None, [{"type": "Camera", "fieldOfView": 60},
                           {"type": "ChaseCamera", "distance": 8, "height": 3.2, "target": "#car"},
                           {"type": "OrbitCamera", "distance": 9, "minDistance": 5, "maxDistance": 25, "pitch": 16,
                            "targetOffset": [0, 1, 0], "smoothing": 8, "autoRotateSpeed": 20}],
          name="Main Camera", tag="MainCamera", position=[0, 4, -10])
    s.obj("ground", None, [{"type": "BoxCollider", "size": [400, 0.1, 500], "center": [0, -0.05, 0]}],
          name="Ground", tag="Base", layer=15, position=[0, -0.05, ROAD_LEN / 2 - 20])
    s.obj("grass", "ground", [mesh("box", [0.3, 0.52, 0.28, 1])], name="Grass", position=[0, -0.05, 0],
          scale=[400, 0.1, 500])
    s.obj("road", None, [{"type": "BoxCollider", "size": [12, 0.2, ROAD_LEN], "center": [0, -0.1, 0]}],
          name="Road", tag="Base", layer=15, position=[0, 0, ROAD_LEN / 2 - 20])
    s.obj("road_surface", "road", [mesh("box", [0.25, 0.25, 0.27, 1])], name="Roadsurface", position=[0, 0.005, 0],
          scale=[12, 0.01, ROAD_LEN])
    for k in range(ROAD_LEN // 10):
        s.obj(f"lane{k}", "road", [mesh("box", [0.95, 0.95, 0.95, 1])], name="Laneline", position=[0, 0.02, -ROAD_LEN / 2 + 5 + 10 * k],
              scale=[0.2, 0.02, 3])
    s.obj("lights", None, [], name="TemplateLights")
    for id, z, mypos, phase in LIGHTS:
        template_light(s, id, z, mypos, phase)
    s.obj("finish", None, [{"type": "BoxCollider", "size": [12, 4, 6], "center": [0, 2, 0], "isTrigger": True},
                           {"type": "Levelend", "Score": 100}], name="Finish", position=[0, 0, FINISH_Z])
    s.obj("finish_line", "finish", [mesh("box", [0.98, 0.76, 0.12, 1])], name="Finishline", position=[0, 0.02, 0],
          scale=[12, 0.02, 1])
    s.obj("finish_gate", "finish", [mesh("box", [0.98, 0.76, 0.12, 1])], name="Gate", position=[0, 5, 0],
          scale=[13, 0.6, 0.4])
    template_car(s)
    template_hud(s)
    s.obj("route", None, [], name="Route1")
    s.obj("wp1", "route", [], name="Point1", position=[2.5, 0, 40])
    s.obj("wp2", "route", [], name="Point2", position=[2.5, 0, 120])
    s.obj("wp3", "route", [], name="Point3", position=[2.5, 0, 200])
    s.obj("wp4", "route", [], name="Finish", position=[2.5, 0, FINISH_Z - 1])
    s.obj("autopilot", None, [{"type": "Autopilot", "Routes": ["#route"], "Vehicle": "#car",
                               "Pressbuttons": ["#instruction_close", "#tutorial_close"],
                               "Holdwhileshown": "#redsignal"}], name="Autopilot")
    s.write()


if __name__ == "__main__":
    loading_scene()
    menu_scene()
    template_level()

#!/usr/bin/env python3
"""Writes the first-run control chooser's scene data/Scenes/ControlChooser.json: a short walled straight with a
finish line, the start point, the follow camera, the driving controls "UI/DrivingControls", and the chooser's
canvas (the first try's prompt and "next", the second try's prompt and the two choices, "skip"), laid out on a
1920 x 1080 reference canvas. The chooser component loads the player's car at the start.
Run from the repository root: python3 tools/scenegen/make_control_chooser.py
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "cargen"))
from datafolder import data_folder  # noqa: E402
from make_main_scene import (BLUE, GREEN, PANEL_DIM, button, canvas, image, label, node, rect, ref,  # noqa: E402
                             stretch)

LENGTH = 60.0  # metres of straight
WIDTH = 9.0
CHOOSER = "Chooser"
UI = "ChooserCanvas"


def solid(name, mesh, material, position, scale):
    return node(name, [{"type": "MeshRenderer", "mesh": mesh, "materials": ["Materials/DriveTest/" + material]},
                       {"type": "BoxCollider", "size": [1, 1, 1]}], position=list(position), rotation=[0, 0, 0],
                scale=list(scale))


def world():
    half = WIDTH / 2
    objects = [
        node("GameController", [{"type": "GameController"}]),
        {"name": "AudioController", "prefab": "Audio/AudioController"},
        node("Environment", [{"type": "RenderSettings", "fogStartDistance": 60, "fogEndDistance": 220}]),
        node("Sun", [{"type": "Light", "shadowDistance": 50}], rotation=[48, 140, 0]),
        node("Main Camera", [{"type": "Camera", "fieldOfView": 55, "farClipPlane": 300}, {"type": "AudioListener"},
                             {"type": "ob", "distance": 7.5, "rotationXAxis": 17, "rotateSpeed": 2.5,
                              "yMinLimit": 5, "yMaxLimit": 80}], tag="MainCamera", position=[0, 4, -30]),
        node("Ground", [{"type": "MeshRenderer", "mesh": "Builtin/Plane", "materials": ["Materials/DriveTest/Asphalt"],
                        "castShadows": False}],
             [node("Collider", [{"type": "BoxCollider", "size": [120, 1, 120]}], position=[0, -0.5, 0])],
             scale=[120, 1, 120]),
        node("SpawnPoint", [], position=[0, 0.05, -LENGTH / 2 + 6], rotation=[0, 0, 0]),
        solid("WallLeft", "Builtin/Box", "Wall", (-half, 0.6, 0), (0.5, 1.2, LENGTH)),
        solid("WallRight", "Builtin/Box", "Wall", (half, 0.6, 0), (0.5, 1.2, LENGTH)),
        solid("WallEnd", "Builtin/Box", "Wall", (0, 0.6, LENGTH / 2), (WIDTH, 1.2, 0.5)),
        solid("WallStart", "Builtin/Box", "Wall", (0, 0.6, -LENGTH / 2), (WIDTH, 1.2, 0.5)),
        node("FinishLine", [{"type": "SpriteRenderer", "sprite": "Textures/Markings/Slot", "color": [1, 0.92, 0.1, 1],
                             "size": [WIDTH - 1, 0.6]}], position=[0, 0.01, LENGTH / 2 - 8], rotation=[90, 0, 0]),
    ]
    # Cones down both sides mark the lane, so a steer shows at once.
    for i in range(6):
        for side, x in (("L", -half + 1.2), ("R", half - 1.2)):
            objects.append(solid("Cone%s%d" % (side, i + 1), "Builtin/Cylinder", "Cone", (x, 0.4, -LENGTH / 2 + 14 + i * 7),
                                 (0.45, 0.8, 0.45)))
    return objects


def prompt_panel(name, key, buttons, active):
    return node(name, [rect((0.5, 1), (0, -40), (1240, 250), pivot=(0.5, 1)),
                       image(PANEL_DIM, "UI/Sprites/Panel", sliced=True)], [
        node("Text", [rect((0.5, 1), (0, -20), (1180, 90), pivot=(0.5, 1)), *label(key, 54, fit=True, one_line=True)]),
        *buttons], active=active)


def chooser_canvas():
    call = lambda method: (CHOOSER, "ControlChooser", method)
    below = lambda x, width=440: rect((0.5, 0), (x, 30), (width, 110), pivot=(0.5, 0))
    try_wheel = prompt_panel("TryWheel", "controls.chooser.tryWheel", [
        button("Next", below(0, 520), BLUE, "controls.chooser.next", call("Next"), "UI/Icons/Tapping")], True)
    try_buttons = prompt_panel("TryButtons", "controls.chooser.tryButtons", [
        button("KeepWheel", below(-270, 500), GREEN, "controls.chooser.keepWheel", call("KeepWheel"), "UI/Icons/Wheel"),
        button("KeepButtons", below(270, 500), GREEN, "controls.chooser.keepButtons", call("KeepButtons"),
               "UI/Icons/Tapping")], False)
    skip = node("Skip", [rect((1, 1), (-40, -40), (220, 100), pivot=(1, 1)),
                         image(PANEL_DIM, "UI/Sprites/RoundedRect", raycast=True, sliced=True),
                         {"type": "Button", "onClick": [{"target": ref(CHOOSER), "component": "ControlChooser",
                                                         "method": "Skip"}]}],
                [node("Label", [stretch(), *label("controls.chooser.skip", 46, fit=True, one_line=True)])])
    return node(UI, canvas(12), [try_wheel, try_buttons, skip])


def scene():
    controller = {"type": "ControlChooser", "spawnPoint": ref("SpawnPoint"), "orbitCamera": ref("Main Camera"),
                  "steering": ref("DrivingControls/Flip/Steering"), "tapping": ref("DrivingControls/Flip/Tapping"),
                  "pnlTryWheel": ref(UI + "/TryWheel"), "pnlTryButtons": ref(UI + "/TryButtons")}
    return {"objects": world() + [{"name": "DrivingControls", "prefab": "UI/DrivingControls"}, chooser_canvas(),
                                  node(CHOOSER, [controller])]}


def main():
    data = data_folder(__doc__)
    folder = os.path.join(data, "Scenes")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "ControlChooser.json"), "w", encoding="utf-8") as f:
        json.dump(scene(), f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()

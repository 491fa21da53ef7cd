#!/usr/bin/env python3
"""Writes the vehicle's scenes: the test drive (data/Scenes/DriveTest.json), a walled open lot with painted
slots, cones, crates and a few kerbs, the start point, the follow camera, the driving controls and the scene's
controller; and the line-up of the ten cars side by side (data/Scenes/CarLineup.json).
Run from the repository root: python3 tools/cargen/make_scenes.py
"""

import json
import os

from datafolder import data_folder

LOT = 70.0  # the lot is LOT x LOT metres, walled


def solid(name, mesh, material, position, scale, rotation=(0, 0, 0), collider=(1, 1, 1)):
    """A static obstacle: its mesh, and a box collider of the mesh's unit size times `collider`."""
    return {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [material]},
                           {"type": "BoxCollider", "size": list(collider)}]}


def materials(data):
    folder = os.path.join(data, "Materials", "DriveTest")
    os.makedirs(folder, exist_ok=True)
    values = {
        "Asphalt": {"shader": "Standard", "color": [0.36, 0.37, 0.40, 1]},
        "Wall": {"shader": "Standard", "color": [0.78, 0.78, 0.74, 1]},
        "Cone": {"shader": "Standard", "color": [1.0, 0.42, 0.05, 1]},
        "Crate": {"shader": "Standard", "color": [0.72, 0.55, 0.33, 1]},
        "Kerb": {"shader": "Standard", "color": [0.90, 0.90, 0.90, 1]},
    }
    for name, value in values.items():
        with open(os.path.join(folder, name + ".material"), "w") as f:
            json.dump(value, f)
            f.write("\n")


def scene():
    m = lambda name: "Materials/DriveTest/" + name
    objects = [
        {"name": "GameController", "components": [{"type": "GameController"}]},
        {"name": "Environment", "components": [{"type": "RenderSettings", "fogStartDistance": 60, "fogEndDistance": 220}]},
        {"name": "Sun", "rotation": [48, 140, 0], "components": [{"type": "Light", "shadowDistance": 50}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -18],
         "components": [{"type": "Camera", "fieldOfView": 55, "farClipPlane": 300}, {"type": "AudioListener"},
                        {"type": "ob", "distance": 7.5, "rotationXAxis": 17, "rotateSpeed": 2.5,
                         "yMinLimit": 5, "yMaxLimit": 80}]},
        {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "Builtin/Plane", "materials": [m("Asphalt")],
                                           "castShadows": False}],
         "scale": [LOT + 40, 1, LOT + 40],
         "children": [{"name": "Collider", "position": [0, -0.5, 0],
                       "components": [{"type": "BoxCollider", "size": [LOT + 40, 1, LOT + 40]}]}]},
        {"name": "SpawnPoint", "position": [0, 0.05, -14]},
    ]
    half = LOT / 2
    for name, position, scale in (("WallNorth", (0, 0.6, half), (LOT, 1.2, 0.5)),
                                  ("WallSouth", (0, 0.6, -half), (LOT, 1.2, 0.5)),
                                  ("WallEast", (half, 0.6, 0), (0.5, 1.2, LOT)),
                                  ("WallWest", (-half, 0.6, 0), (0.5, 1.2, LOT))):
        objects.append(solid(name, "Builtin/Box", m("Wall"), position, scale))
    # A row of slots ahead, with crates between some of them.
    for i in range(7):
        x = -9.0 + i * 3.0
        objects.append({"name": "Slot%d" % (i + 1), "position": [x, 0.01, 12], "rotation": [90, 0, 0],
                        "components": [{"type": "SpriteRenderer", "sprite": "Textures/Markings/Slot",
                                        "color": [1, 0.92, 0.1, 1] if i != 3 else [0.1, 1, 0.2, 1],
                                        "size": [2.8, 5.6]}]})
    for i, x in enumerate((-7.5, 4.5)):
        objects.append(solid("Crate%d" % (i + 1), "Builtin/Box", m("Crate"), (x, 0.6, 12.5), (1.2, 1.2, 1.2)))
    # A cone slalom on the left, kerbs on the right.
    for i in range(6):
        objects.append(solid("Cone%d" % (i + 1), "Builtin/Cylinder", m("Cone"), (-14, 0.4, -12 + i * 5),
                             (0.45, 0.8, 0.45)))
    for i in range(3):
        objects.append(solid("Kerb%d" % (i + 1), "Builtin/Box", m("Kerb"), (14, 0.08, -10 + i * 8), (2.5, 0.16, 0.5),
                             rotation=(0, 90 * (i % 2), 0)))
    objects.append({"name": "DrivingControls", "prefab": "UI/DrivingControls"})
    objects.append({"name": "DriveTest", "components": [{
        "type": "DriveTestController", "spawnPoint": {"ref": "SpawnPoint"}, "orbitCamera": {"ref": "Main Camera"},
        "steering": {"ref": "DrivingControls/Flip/Steering"}, "tapping": {"ref": "DrivingControls/Flip/Tapping"}}]})
    objects.append(home_button())
    return {"objects": objects}


def home_button():
    """The lot's way back to the garage, top right (the back key does the same)."""
    return {"name": "HomeCanvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 12},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}],
        "children": [{"name": "HomeButton", "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
             "anchoredPosition": [-60, -40], "sizeDelta": [120, 120]},
            {"type": "Image", "color": "#1b2430cc", "sprite": "UI/Sprites/Circle", "raycastTarget": True},
            {"type": "Button", "onClick": [
                {"target": {"ref": "DriveTest"}, "component": "DriveTestController", "method": "GoHome"}]}],
            "children": [{"name": "Icon", "components": [
                {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [84, 84]},
                {"type": "Image", "color": "#ffffff", "sprite": "UI/Icons/Home", "raycastTarget": False,
                 "preserveAspect": True}]}]}]}


def lineup():
    """The ten cars in catalogue order, left to right, turned a little toward a camera in front of them."""
    objects = [
        {"name": "Environment", "components": [{"type": "RenderSettings", "fog": False}]},
        {"name": "Sun", "rotation": [50, 155, 0], "components": [{"type": "Light", "shadowDistance": 60}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 8.5, 14.5], "rotation": [21, 180, 0],
         "components": [{"type": "Camera", "fieldOfView": 44, "farClipPlane": 200}]},
        {"name": "Ground", "scale": [200, 1, 200],
         "components": [{"type": "MeshRenderer", "mesh": "Builtin/Plane", "materials": ["Materials/DriveTest/Asphalt"],
                         "castShadows": False}],
         "children": [{"name": "Collider", "position": [0, -0.5, 0],
                       "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]}]},
    ]
    for i in range(10):
        row, column = divmod(i, 5)
        objects.append({"name": "Car%d" % (i + 1), "prefab": "Car/Car%d" % (i + 1),
                        "position": [(2 - column) * 4.6, 0.02, row * -7.5], "rotation": [0, -25, 0]})
        objects.append({"name": "Slot%d" % (i + 1), "position": [(2 - column) * 4.6, 0.01, row * -7.5], "rotation": [90, -25, 0],
                        "components": [{"type": "SpriteRenderer", "sprite": "Textures/Markings/Slot",
                                        "color": [1, 1, 1, 0.8], "size": [3.2, 6.0]}]})
    return {"objects": objects}


def write(data, name, value):
    folder = os.path.join(data, "Scenes")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(value, f, indent=1)
        f.write("\n")


def main():
    data = data_folder(__doc__)
    materials(data)
    write(data, "DriveTest", scene())
    write(data, "CarLineup", lineup())


if __name__ == "__main__":
    main()

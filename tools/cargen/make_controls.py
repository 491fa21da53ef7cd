#!/usr/bin/env python3
"""Writes the level interface's driving controls (data/UI/DrivingControls.json): pedals, handbrake, the
steering wheel and the left/right buttons, the gear button, the tutorial guide and arrows, and the frame of
the rear view. Laid out on a 1920 x 1080 reference canvas. Run from the repository root:
    python3 tools/cargen/make_controls.py
"""

import json
import os
import sys

from datafolder import data_folder

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "l10n"))
from tables import english, localized  # noqa: E402

NAME = "DrivingControls"
STEERING_PICTURES = ["UI/Steering/Steer%d" % i for i in range(1, 7)]


def rect(anchor=(0.5, 0.5), size=(100, 100), position=(0, 0), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(position)}


def image(sprite=None, color=(1, 1, 1, 1), raycast=True, preserve=True):
    component = {"type": "Image", "color": list(color), "raycastTarget": raycast, "preserveAspect": preserve}
    if sprite:
        component["sprite"] = sprite
    return component


def label(key, size, one_line=True, color=(1, 1, 1, 1)):
    """A label in the player's language, shrinking (to 60% at most) to fit its box; `one_line` shrinks it
    rather than wrap it."""
    component = {"type": "Text", "text": english(key), "fontSize": size, "alignment": 4, "color": list(color),
                 "raycastTarget": False, "bestFit": True, "minFontSize": size * 3 // 5}
    if one_line:
        component["horizontalOverflow"] = 1
    return [component, localized(key)]


def node(name, components, children=None, active=True, rotation=None):
    n = {"name": name, "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    if rotation:
        n["rotation"] = rotation
    return n


def ref(path):
    return {"ref": NAME + "/" + path}


def pedal(name, sprite, size, position):
    return node(name, [rect(size=size, position=position), image(sprite), {"type": "Valtro_UIController"}])


def controls():
    steering = node("Steering", [rect(anchor=(0, 0), size=(400, 400), position=(300, 280))], [
        node("SteeringWheel", [
            rect(size=(380, 380)),
            image(color=(1, 1, 1, 0), preserve=False),  # the touch area; the picture below turns with it
            {"type": "CanvasGroup"},
            {"type": "EventTrigger"},
            {"type": "Valtro_UISteeringWheelController", "lstSteer": STEERING_PICTURES},
        ], [node("Picture", [rect(size=(380, 380)), image(STEERING_PICTURES[0], raycast=False)])]),
    ])
    tapping = node("Tapping", [rect(anchor=(0, 0), size=(520, 240), position=(320, 190))], [
        pedal("Left", "UI/Icons/ArrowLeft", (210, 210), (-135, 0)),
        pedal("Right", "UI/Icons/ArrowRight", (210, 210), (135, 0)),
    ])
    gear = node("GearButton", [
        rect(size=(170, 170), position=(185, 175)),
        image("UI/Sprites/Circle", color=(0.12, 0.13, 0.16, 0.85)),
        {"type": "Button"},
        {"type": "GearButton", "RevertCam": ref("RearViewFrame")},
    ], [
        node("Drive", [rect(size=(120, 120)), image("UI/Icons/GearDrive", raycast=False)]),
        node("Label", [rect(size=(160, 40), position=(0, -108)), *label("controls.gear", 26)]),
        node("Reverse", [rect(size=(120, 120)), image("UI/Icons/GearReverse", raycast=False)], active=False),
    ])
    pedals = node("Pedals", [rect(anchor=(1, 0), size=(640, 520), position=(-330, 270))], [
        pedal("Brake", "UI/Icons/Brake", (230, 185), (-150, -120)),
        pedal("Gas", "UI/Icons/Gas", (165, 275), (185, -90)),
        pedal("Handbrake", "UI/Icons/Handbrake", (150, 150), (-150, 120)),
        gear,
    ])
    guide = node("Guide", [rect(anchor=(0.5, 1), size=(980, 150), position=(0, -150)),
                           image("UI/Sprites/RoundedRect", color=(0.05, 0.06, 0.08, 0.75), preserve=False)], [
        node("Text", [rect(size=(940, 130)), *label("controls.guide", 54, one_line=False)]),
    ], active=False)
    arrow_accel = node("ArrowAccel", [rect(anchor=(1, 0), size=(150, 150), position=(-145, 470)),
                                      image("UI/Icons/ArrowRight", color=(1, 0.85, 0.1, 1), raycast=False)],
                       active=False, rotation=[0, 0, -90])
    arrow_brake = node("ArrowBrake", [rect(anchor=(1, 0), size=(150, 150), position=(-480, 520)),
                                      image("UI/Icons/ArrowRight", color=(1, 0.85, 0.1, 1), raycast=False)],
                       active=False, rotation=[0, 0, -90])
    # Frames the corner the car's rear camera draws into (its viewport: x 0.70..0.98, y 0.52..0.82, between the pedals and the level's top buttons).
    bars = []
    for name, a, b in (("Top", (0, 1), (1, 1)), ("Bottom", (0, 0), (1, 0)), ("Left", (0, 0), (0, 1)),
                       ("Right", (1, 0), (1, 1))):
        size = (12, 0) if name in ("Left", "Right") else (0, 12)
        bars.append(node(name, [rect(anchor=a, anchor_max=b, size=size), image(color=(1, 1, 1, 0.9), raycast=False,
                                                                                preserve=False)]))
    bars.append(node("Label", [rect(anchor=(0.5, 0), size=(200, 44), position=(0, 30)), *label("controls.rear", 30)]))
    rear = node("RearViewFrame", [rect(anchor=(0.70, 0.52), anchor_max=(0.98, 0.82), size=(0, 0))], bars, active=False)

    mobile = {"type": "Valtro_MobileButtons",
              "gasButton": ref("Flip/Pedals/Gas"), "brakeButton": ref("Flip/Pedals/Brake"),
              "leftButton": ref("Flip/Tapping/Left"), "rightButton": ref("Flip/Tapping/Right"),
              "handbrakeButton": ref("Flip/Pedals/Handbrake"), "steeringWheel": ref("Flip/Steering/SteeringWheel"),
              "gearButton": ref("Flip/Pedals/GearButton"), "Guide": ref("Guide"),
              "arrowBrake": ref("Flip/ArrowBrake"), "arrowAccel": ref("Flip/ArrowAccel")}
    flip = node("Flip", [rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0))],
                [steering, tapping, pedals, arrow_accel, arrow_brake])
    return node(NAME, [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 10},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
        mobile,
    ], [flip, guide, rear])


def main():
    folder = os.path.join(data_folder(__doc__), "UI")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, NAME + ".json"), "w") as f:
        json.dump(controls(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

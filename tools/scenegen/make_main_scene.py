#!/usr/bin/env python3
"""Writes the level scene data/Scenes/MainScene.json: the bootstrap, light and orbit camera, the level
controller, the in-level canvas (level label, hit counter, drive-type switch, settings and pause buttons, and
the driving controls "UI/DrivingControls") and the popups (results, fail, pause, loading, and the settings
popup "UI/Popups/pupSetting"), laid out
on a 1920 x 1080 reference canvas. Buttons call the scene's own components by name, so the widgets live in the
scene file with the components they call.
Run from the repository root: python3 tools/scenegen/make_main_scene.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cargen"))
from datafolder import data_folder  # noqa: E402  (the data folder rule lives with the first generator)

PANEL = "#243142"
PANEL_DIM = "#1b2430cc"
SHADE = "#0b0f15b3"
SOFT_TEXT = "#c9d4e0"
GOLD = "#ffd84a"
GREEN, BLUE, PURPLE, AMBER = "#2f8f4e", "#2f5f8f", "#5a3f8f", "#8f6a2f"
MIDDLE_CENTER, MIDDLE_LEFT, MIDDLE_RIGHT = 4, 3, 5  # text alignments

LEVEL = "Level"
HUD = "IngameCanvas/Hud"
CONTROLS = "IngameCanvas/DrivingControls"
POPUPS = "Popups"


def rect(anchor=(0.5, 0.5), position=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
    component = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
                 "anchoredPosition": list(position), "sizeDelta": list(size)}
    if pivot:
        component["pivot"] = list(pivot)
    return component


def stretch(inset_left=0, inset_right=0):
    return rect((0, 0), ((inset_left - inset_right) // 2, 0), (-(inset_left + inset_right), 0), anchor_max=(1, 1))


def image(color="#ffffff", sprite=None, raycast=False, sliced=False, keep_aspect=False):
    component = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        component["sprite"] = sprite
    if sliced:
        component["imageType"] = 1
        component["pixelsPerUnitMultiplier"] = 2
    if keep_aspect:
        component["preserveAspect"] = True
    return component


def text(value, size=48, alignment=MIDDLE_CENTER, color="#ffffff"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": alignment, "color": color,
            "raycastTarget": False}


def node(name, components, children=None, active=True, **placement):
    value = {"name": name, "components": components}
    value.update(placement)
    if children:
        value["children"] = children
    if not active:
        value["active"] = False
    return value


def ref(path):
    return {"ref": path}


def on_click(target, component, method):
    return {"type": "Button", "onClick": [{"target": ref(target), "component": component, "method": method}]}


def canvas(order):
    return [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": order},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}]


def button(name, placement, color, label, call, icon, label_size=52):
    """A labelled button with its icon on the left."""
    return node(name, [placement, image(color, "UI/Sprites/RoundedRect", raycast=True, sliced=True), on_click(*call)], [
        node("Icon", [rect((0, 0.5), (70, 0), (80, 80)), image(sprite=icon, keep_aspect=True)]),
        node("Label", [stretch(100, 0), text(label, label_size)])])


def round_button(name, x, icon, call):
    return node(name, [rect((0, 0.5), (x, 0), (120, 120)), image(PANEL_DIM, "UI/Sprites/Circle", raycast=True),
                       on_click(*call)], [
        node("Icon", [rect(size=(84, 84)), image(sprite=icon, keep_aspect=True)])])


def badge(name, top, children):
    return node(name, [rect((0, 1), (40, top), (320, 96), pivot=(0, 1)),
                       image(PANEL_DIM, "UI/Sprites/RoundedRect", sliced=True)], children)


def hud():
    """The counters top left (clear of the tutorial guide at the top centre) and the round buttons top right."""
    return node("Hud", canvas(12), [
        badge("LevelLabel", -50, [node("Text", [stretch(), text("Level 1", 54)])]),
        badge("HitCounter", -166, [node("Caption", [stretch(0, 100), text("Hits left", 42, color=SOFT_TEXT)]),
                                   node("Value", [rect((1, 0.5), (-60, 0), (90, 80)), text("5", 60, color=GOLD)])]),
        node("Buttons", [rect((1, 1), (-60, -40), (420, 120), pivot=(1, 1))], [
            round_button("DriveTypeButton", 60, "UI/Icons/Tapping", (LEVEL, "LevelController", "OnChangeDriveType")),
            round_button("SettingsButton", 210, "UI/Icons/Settings", (LEVEL, "LevelController", "OnSetting")),
            round_button("PauseButton", 360, "UI/Icons/Pause", (LEVEL, "LevelController", "OnPauseLevel"))])])


def popup(name, title, size, body, component=None, beside=()):
    """A full-screen shade (it takes the touches) with a centred panel and its title; `beside` goes on the shade."""
    components = [stretch(), image(SHADE, raycast=True)] + ([component] if component else [])
    return node(name, components, [
        node("Panel", [rect(size=size), image(PANEL, "UI/Sprites/RoundedRect", sliced=True)],
             [node("Title", [rect((0.5, 1), (0, -80), (size[0] - 80, 110)), text(title, 76)])] + body)] + list(beside),
        active=False)


def score_rows(name, top):
    def row(row_name, y, caption, color):
        return node(row_name, [rect((0.5, 1), (0, y), (700, 70))], [
            node("Caption", [rect((0, 0), (0, 0), (0, 0), anchor_max=(0.6, 1)), text(caption, 46, MIDDLE_LEFT, SOFT_TEXT)]),
            node("Value", [rect((0.6, 0), (0, 0), (0, 0), anchor_max=(1, 1)), text("0", 50, MIDDLE_RIGHT, color)])])
    return node(name, [rect((0.5, 1), (0, top), (800, 200))],
                [row("HitpointRow", -40, "Hit points", "#ffffff"), row("ScoreRow", -120, "Total score", GOLD)])


def button_row(width, buttons):
    return node("Buttons", [rect((0.5, 0), (0, 70), (width, 130), pivot=(0.5, 0))], buttons)


def complete_popup():
    path = POPUPS + "/Complete/Panel"
    licence = path + "/DriverLicense"
    stars = node("Stars", [rect((0.5, 1), (0, -220), (480, 140))], [
        node("Star%d" % i, [rect(position=((i - 2) * 160, 0), size=(130, 130)),
                            image(GOLD, "UI/Icons/Star", keep_aspect=True)]) for i in (1, 2, 3)])
    licence_panel = node("DriverLicense", [rect((0.5, 1), (0, -460), (800, 200))], [
        node("Class", [rect((0, 1), (0, 0), (130, 130), pivot=(0, 1)), image(GOLD, "UI/Sprites/Circle")],
             [node("Text", [stretch(), text("A", 70, color=PANEL)])]),
        node("License", [rect((0, 1), (80, -10), (-180, 60), pivot=(0.5, 1), anchor_max=(1, 1)),
                         text("Driver License A", 46, MIDDLE_LEFT)]),
        node("Percent", [rect((1, 1), (0, -10), (140, 60), pivot=(1, 1)), text("0%", 46, MIDDLE_RIGHT, GOLD)]),
        node("Progress", [rect((0, 1), (80, -90), (-160, 40), pivot=(0.5, 1), anchor_max=(1, 1)),
                          image("#111821", "UI/Sprites/RoundedRect", sliced=True),
                          {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 0, "interactable": False,
                           "fillRect": ref(licence + "/Progress/FillArea/Fill"),
                           "handleRect": ref(licence + "/Progress/HandleArea/Handle")}], [
            node("FillArea", [stretch()], [node("Fill", [stretch(), image("#4fc36e", "UI/Sprites/RoundedRect", sliced=True)])]),
            node("HandleArea", [stretch()], [node("Handle", [rect((0, 0.5), size=(56, 56)), image(sprite="UI/Sprites/Circle")])])])])
    component = {
        "type": "pupComplete", "btnRestart": ref(path + "/Buttons/Restart"), "btnNext": ref(path + "/Buttons/Next"),
        "Loading": ref(POPUPS + "/Loading"), "listButton": ref(path + "/Buttons"), "Stars": ref(path + "/Stars"),
        "txtHitpoint": ref(path + "/CompletedLevel/HitpointRow/Value"),
        "txtTotalScore": ref(path + "/CompletedLevel/ScoreRow/Value"),
        "imgStarShow": "UI/Icons/Star", "imgStarHide": "UI/Icons/StarEmpty",
        "pnlCompletedLevel": ref(path + "/CompletedLevel"), "pnlDriverLicense": ref(licence),
        "txtLicenseClass": ref(licence + "/Class/Text"), "txtLicense": ref(licence + "/License"),
        "txtProcessValue": ref(licence + "/Percent"), "processLicense": ref(licence + "/Progress"),
        "handleProcessLicense": ref(licence + "/Progress/HandleArea/Handle")}
    own = POPUPS + "/Complete"
    return popup("Complete", "Level complete", (1000, 820), [
        stars, score_rows("CompletedLevel", -460), licence_panel,
        button_row(860, [button("Restart", rect((0, 0.5), (200, 0), (380, 130)), BLUE, "Restart",
                                (own, "pupComplete", "OnRestart"), "UI/Icons/Restart"),
                         button("Next", rect((1, 0.5), (-200, 0), (380, 130)), GREEN, "Next",
                                (own, "pupComplete", "OnNext"), "UI/Icons/Play")])], component)


def fail_popup():
    own = POPUPS + "/Fail"
    component = {"type": "pupFail", "btnRestart": ref(own + "/Panel/Buttons/Restart"),
                 "listButton": ref(own + "/Panel/Buttons"), "Loading": ref(POPUPS + "/Loading"), "Hint": ref(HINT)}
    return popup("Fail", "Level failed", (1000, 640), [
        node("Message", [rect((0.5, 1), (0, -250), (840, 160)),
                         text("Too many hits. Try again, or skip this level for a video.", 46, color=SOFT_TEXT)]),
        button_row(860, [button("Restart", rect((0, 0.5), (200, 0), (380, 130)), BLUE, "Restart",
                                (own, "pupFail", "Restart"), "UI/Icons/Restart"),
                         button("Skip", rect((1, 0.5), (-200, 0), (380, 130)), AMBER, "Skip",
                                (own, "pupFail", "OnSkipLevel"), "UI/Icons/Play")])], component,
                 [show_me_button(own, "pupFail", 640)])


def pause_popup():
    own = POPUPS + "/Pause"
    component = {"type": "pupPause", "Loading": ref(POPUPS + "/Loading"), "Hint": ref(HINT),
                 "txtHitpoint": ref(own + "/Panel/Scores/HitpointRow/Value"),
                 "txtTotalScore": ref(own + "/Panel/Scores/ScoreRow/Value")}
    buttons = [("Home", 160, PURPLE, "Home", "UI/Icons/Home"), ("Restart", 0, BLUE, "Restart", "UI/Icons/Restart"),
               ("Resume", -160, GREEN, "Resume", "UI/Icons/Play")]
    anchors = [0, 0.5, 1]
    return popup("Pause", "Paused", (1140, 640), [
        score_rows("Scores", -260),
        button_row(1040, [button(name, rect((anchor, 0.5), (x, 0), (320, 130)), color, label,
                                 (own, "pupPause", name), icon, 46)
                          for (name, x, color, label, icon), anchor in zip(buttons, anchors)])], component,
                 [show_me_button(own, "pupPause", 640)])


TEAL = "#2f7f8f"
HINT = POPUPS + "/Hint"


def localized(value, key):
    """The node's text (its own, or its label's) from the localisation table entry `key`."""
    labels = [child for child in value.get("children", []) if child["name"] in ("Label", "Message")]
    (labels[0] if labels else value)["components"].append({"type": "LocalizedText", "key": key})
    return value


def show_me_button(popup_path, component, panel_height):
    """The hint's way in, just under a popup's panel."""
    return localized(button("ShowMe", rect(position=(0, -panel_height // 2 - 110), size=(460, 130)), TEAL, "Show me",
                            (popup_path, component, "ShowMe"), "UI/Icons/Play", 46), "hint.showMe")


def hint_popup():
    """A bar along the bottom that leaves the route on the ground in view: one panel per state of the hint."""
    def state(name, message, key, buttons):
        return localized(node(name, [stretch()], [
            node("Message", [rect((0.5, 1), (0, -70), (1400, 90)), text(message, 48)]),
            button_row(1400, buttons)], active=False), key)

    def hint_button(name, x, color, label, key, method, icon):
        return localized(button(name, rect((0.5, 0.5), (x, 0), (440, 130)), color, label, (HINT, "pupHint", method),
                                icon, 42), key)

    component = {"type": "pupHint", "Thinking": ref(HINT + "/Panel/Thinking"), "Ready": ref(HINT + "/Panel/Ready"),
                 "NoRoute": ref(HINT + "/Panel/NoRoute"), "Pause": ref(POPUPS + "/Pause"),
                 "Fail": ref(POPUPS + "/Fail"), "Loading": ref(POPUPS + "/Loading"), "Ribbon": ref("HintRoute")}
    return node("Hint", [stretch(), component], [
        node("Panel", [rect((0.5, 0), (0, 40), (1500, 300), pivot=(0.5, 0)),
                       image(PANEL_DIM, "UI/Sprites/RoundedRect", raycast=True, sliced=True)], [
            localized(node("Thinking", [stretch()], [node("Message", [stretch(), text("Thinking\u2026", 60)])],
                           active=False), "hint.thinking"),
            state("Ready", "Follow the line: blue drives forwards, orange backs up.", "hint.legend", [
                hint_button("Back", -470, PURPLE, "Back", "hint.back", "Back", "UI/Icons/Home"),
                hint_button("DriveIt", 0, GREEN, "Drive it", "hint.driveIt", "DriveIt", "UI/Icons/Play"),
                hint_button("DriveItForMe", 470, TEAL, "Drive it for me", "hint.driveItForMe", "DriveItForMe",
                            "UI/Icons/Play")]),
            state("NoRoute", "No way out from here", "hint.noWayOut", [
                hint_button("Back", -240, PURPLE, "Back", "hint.back", "Back", "UI/Icons/Home"),
                hint_button("Restart", 240, BLUE, "Restart", "hint.restart", "Restart", "UI/Icons/Restart")])])],
        active=False)


def loading_popup():
    return node("Loading", [stretch(), image("#0b0f15", raycast=True),
                            {"type": "pupLoading", "timerLoad": False, "txtLoading": ref(POPUPS + "/Loading/Text")}],
                [node("Text", [rect(size=(800, 120)), text("Loading", 64, MIDDLE_LEFT)])], active=False)


def scene():
    controller = {
        "type": "LevelController", "countTime": False, "shield": False,
        "IngameCanvas": ref("IngameCanvas"), "Complete": ref(POPUPS + "/Complete"), "Fail": ref(POPUPS + "/Fail"),
        "Pause": ref(POPUPS + "/Pause"), "Setting": ref("Setting"), "Hint": ref(HINT), "Flip": ref(CONTROLS + "/Flip"),
        "scaler": ref(HUD), "orbitCamera": ref("Main Camera"), "btnChangeDriveType": ref(HUD + "/Buttons/DriveTypeButton"),
        "btnSteering": ref(CONTROLS + "/Flip/Steering"), "btnTapping": ref(CONTROLS + "/Flip/Tapping"),
        "imgSteering": "UI/Icons/Wheel", "imgTapping": "UI/Icons/Tapping",
        "hit_counter_text": ref(HUD + "/HitCounter/Value"), "txtLevel": ref(HUD + "/LevelLabel/Text")}
    camera = [{"type": "Camera", "fieldOfView": 55, "farClipPlane": 300}, {"type": "AudioListener"},
              {"type": "ob", "distance": 7.5, "rotationXAxis": 17, "rotateSpeed": 2.5, "yMinLimit": 5, "yMaxLimit": 80},
              # What the opening sweep's view rays look for when they test whether a wall hides the car.
              {"type": "SphereCollider", "radius": 0.3, "isTrigger": True}]
    return {"objects": [
        node("GameController", [{"type": "GameController"}]),
        # The run's sound player comes from SplashScene; a level opened on its own (--level) makes its own.
        {"name": "AudioController", "prefab": "Audio/AudioController"},
        node("Environment", [{"type": "RenderSettings", "fogStartDistance": 60, "fogEndDistance": 220}]),
        node("Sun", [{"type": "Light", "shadowDistance": 50}], rotation=[48, 140, 0]),
        node("Main Camera", camera, tag="MainCamera", position=[0, 4, -18]),
        node(LEVEL, [controller]),
        node("IngameCanvas", [], [hud(), {"name": "DrivingControls", "prefab": "UI/DrivingControls"}]),
        # The hint's route on the ground (an empty mesh until a hint is drawn).
        node("HintRoute", [{"type": "HintRibbon"}]),
        node(POPUPS, canvas(20), [complete_popup(), fail_popup(), pause_popup(), hint_popup(), loading_popup()]),
        {"name": "Setting", "prefab": "UI/Popups/pupSetting", "active": False}]}


def main():
    data = data_folder(__doc__)
    folder = os.path.join(data, "Scenes")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "MainScene.json"), "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

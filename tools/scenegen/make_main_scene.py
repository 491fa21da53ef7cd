#!/usr/bin/env python3
"""Writes the level scene data/Scenes/MainScene.json: the bootstrap, light and orbit camera, the level
controller, the in-level canvas (level label, hit counter, drive-type switch, settings and pause buttons, and
the driving controls "UI/DrivingControls") and the popups (results, fail, pause, rating, the level's help, the replay
view, loading, and
the settings popup "UI/Popups/pupSetting"), laid out
on a 1920 x 1080 reference canvas. Buttons call the scene's own components by name, so the widgets live in the
scene file with the components they call.
Run from the repository root: python3 tools/scenegen/make_main_scene.py
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "cargen"))
sys.path.insert(0, os.path.join(HERE, "..", "l10n"))
from datafolder import data_folder  # noqa: E402  (the data folder rule lives with the first generator)
from tables import english, localized  # noqa: E402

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


def text(value, size=48, alignment=MIDDLE_CENTER, color="#ffffff", fit=False, one_line=False):
    """A label the code fills (numbers, the level's name). `fit` shrinks it into its box, to 60% at most;
    `one_line` keeps it on one line, so it shrinks rather than wraps (titles, buttons, captions)."""
    component = {"type": "Text", "text": value, "fontSize": size, "alignment": alignment, "color": color,
                 "raycastTarget": False}
    if one_line:
        component["horizontalOverflow"] = 1
    if fit:
        component["bestFit"] = True
        component["minFontSize"] = size * 3 // 5
    return component


def label(key, size=48, alignment=MIDDLE_CENTER, color="#ffffff", fit=False, one_line=False):
    """A label showing a table text in the player's language: its Text and its LocalizedText."""
    return [text(english(key), size, alignment, color, fit, one_line), localized(key)]


def node(name, components, children=None, active=True, **placement):
    """An object; an entry of `components` may itself be a list of components (a localised label's two)."""
    flat = []
    for component in components:
        flat.extend(component if isinstance(component, list) else [component])
    value = {"name": name, "components": flat}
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


def button(name, placement, color, key, call, icon, label_size=52):
    """A labelled button with its icon on the left; the label shrinks to fit its language."""
    return node(name, [placement, image(color, "UI/Sprites/RoundedRect", raycast=True, sliced=True), on_click(*call)], [
        node("Icon", [rect((0, 0.5), (70, 0), (80, 80)), image(sprite=icon, keep_aspect=True)]),
        node("Label", [stretch(120, 20), *label(key, label_size, fit=True, one_line=True)])])


def round_button(name, x, icon, call):
    return node(name, [rect((0, 0.5), (x, 0), (120, 120)), image(PANEL_DIM, "UI/Sprites/Circle", raycast=True),
                       on_click(*call)], [
        node("Icon", [rect(size=(84, 84)), image(sprite=icon, keep_aspect=True)])])


def help_button(call):
    """The round button that opens the level's help, a question mark under the counters."""
    return node("HelpButton", [rect((0, 1), (40, -282), (110, 110), pivot=(0, 1)),
                               image(PANEL_DIM, "UI/Sprites/Circle", raycast=True), on_click(*call)],
                [node("Mark", [stretch(), text("?", 72)])])


def badge(name, top, children):
    return node(name, [rect((0, 1), (40, top), (400, 96), pivot=(0, 1)),
                       image(PANEL_DIM, "UI/Sprites/RoundedRect", sliced=True)], children)


def hud():
    """The counters and the help button top left (clear of the tutorial guide at the top centre) and the round
    buttons top right."""
    return node("Hud", canvas(12), [
        badge("LevelLabel", -50, [node("Text", [stretch(), text(english("level.number").format(1), 54, fit=True, one_line=True)])]),
        badge("HitCounter", -166, [node("Caption", [stretch(20, 110), *label("level.hitsLeft", 42, color=SOFT_TEXT,
                                                                              fit=True, one_line=True)]),
                                   node("Value", [rect((1, 0.5), (-60, 0), (90, 80)), text("5", 60, color=GOLD)])]),
        help_button((POPUPS + "/Guide", "pupGuide", "Show")),
        node("Buttons", [rect((1, 1), (-60, -40), (420, 120), pivot=(1, 1))], [
            round_button("DriveTypeButton", 60, "UI/Icons/Tapping", (LEVEL, "LevelController", "OnChangeDriveType")),
            round_button("SettingsButton", 210, "UI/Icons/Settings", (LEVEL, "LevelController", "OnSetting")),
            round_button("PauseButton", 360, "UI/Icons/Pause", (LEVEL, "LevelController", "OnPauseLevel"))])])


def popup(name, title, size, body, component=None, beside=()):
    """A full-screen shade (it takes the touches) with a centred panel and its title (a table key); `beside` goes
    on the shade."""
    components = [stretch(), image(SHADE, raycast=True)] + ([component] if component else [])
    return node(name, components, [
        node("Panel", [rect(size=size), image(PANEL, "UI/Sprites/RoundedRect", sliced=True)],
             [node("Title", [rect((0.5, 1), (0, -80), (size[0] - 80, 110)), *label(title, 76, fit=True, one_line=True)])] + body)] + list(beside),
        active=False)


def score_rows(name, top):
    def row(row_name, y, caption, color):
        return node(row_name, [rect((0.5, 1), (0, y), (700, 70))], [
            node("Caption", [rect((0, 0), (0, 0), (0, 0), anchor_max=(0.6, 1)),
                             *label(caption, 46, MIDDLE_LEFT, SOFT_TEXT, fit=True, one_line=True)]),
            node("Value", [rect((0.6, 0), (0, 0), (0, 0), anchor_max=(1, 1)), text("0", 50, MIDDLE_RIGHT, color)])])
    return node(name, [rect((0.5, 1), (0, top), (800, 200))],
                [row("HitpointRow", -40, "level.hitPoints", "#ffffff"), row("ScoreRow", -120, "level.totalScore", GOLD)])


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
                         text(english("level.driverLicense").format("A"), 46, MIDDLE_LEFT, fit=True, one_line=True)]),
        node("Percent", [rect((1, 1), (0, -10), (140, 60), pivot=(1, 1)), text("0%", 46, MIDDLE_RIGHT, GOLD)]),
        node("Progress", [rect((0, 1), (80, -90), (-160, 40), pivot=(0.5, 1), anchor_max=(1, 1)),
                          image("#111821", "UI/Sprites/RoundedRect", sliced=True),
                          {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 0, "interactable": False,
                           "fillRect": ref(licence + "/Progress/FillArea/Fill"),
                           "handleRect": ref(licence + "/Progress/HandleArea/Handle")}], [
            node("FillArea", [stretch()], [node("Fill", [stretch(), image("#4fc36e", "UI/Sprites/RoundedRect", sliced=True)])]),
            node("HandleArea", [stretch()], [node("Handle", [rect((0, 0.5), size=(56, 56)), image(sprite="UI/Sprites/Circle")])])])])
    component = {
        "type": "pupComplete", "Rate": ref(POPUPS + "/Rate"), "btnRestart": ref(path + "/Buttons/Restart"), "btnNext": ref(path + "/Buttons/Next"),
        "Loading": ref(POPUPS + "/Loading"), "listButton": ref(path + "/Buttons"), "Stars": ref(path + "/Stars"),
        "txtHitpoint": ref(path + "/CompletedLevel/HitpointRow/Value"),
        "txtTotalScore": ref(path + "/CompletedLevel/ScoreRow/Value"),
        "imgStarShow": "UI/Icons/Star", "imgStarHide": "UI/Icons/StarEmpty",
        "pnlCompletedLevel": ref(path + "/CompletedLevel"), "pnlDriverLicense": ref(licence),
        "txtLicenseClass": ref(licence + "/Class/Text"), "txtLicense": ref(licence + "/License"),
        "txtProcessValue": ref(licence + "/Percent"), "processLicense": ref(licence + "/Progress"),
        "handleProcessLicense": ref(licence + "/Progress/HandleArea/Handle")}
    own = POPUPS + "/Complete"
    return popup("Complete", "level.complete", (1000, 820), [
        stars, score_rows("CompletedLevel", -460), licence_panel,
        button_row(860, [button("Restart", rect((0, 0.5), (200, 0), (380, 130)), BLUE, "level.restart",
                                (own, "pupComplete", "OnRestart"), "UI/Icons/Restart"),
                         button("Next", rect((1, 0.5), (-200, 0), (380, 130)), GREEN, "level.next",
                                (own, "pupComplete", "OnNext"), "UI/Icons/Play")])], component)


def fail_popup():
    own = POPUPS + "/Fail"
    component = {"type": "pupFail", "btnRestart": ref(own + "/Panel/Buttons/Restart"),
                 "listButton": ref(own + "/Panel/Buttons"), "Loading": ref(POPUPS + "/Loading"), "Hint": ref(HINT)}
    return popup("Fail", "level.failed", (1000, 640), [
        node("Message", [rect((0.5, 1), (0, -250), (840, 160)),
                         *label("level.failMessage", 46, color=SOFT_TEXT, fit=True)]),
        button_row(860, [button("Restart", rect((0, 0.5), (200, 0), (380, 130)), BLUE, "level.restart",
                                (own, "pupFail", "Restart"), "UI/Icons/Restart"),
                         button("Skip", rect((1, 0.5), (-200, 0), (380, 130)), AMBER, "level.skip",
                                (own, "pupFail", "OnSkipLevel"), "UI/Icons/Play")]), final_hit_line(own, component)], component,
                 [show_me_button(own, "pupFail", 640)])


def pause_popup():
    own = POPUPS + "/Pause"
    component = {"type": "pupPause", "Loading": ref(POPUPS + "/Loading"), "Hint": ref(HINT),
                 "txtHitpoint": ref(own + "/Panel/Scores/HitpointRow/Value"),
                 "txtTotalScore": ref(own + "/Panel/Scores/ScoreRow/Value")}
    buttons = [("Home", 160, PURPLE, "level.home", "UI/Icons/Home"),
               ("Restart", 0, BLUE, "level.restart", "UI/Icons/Restart"),
               ("Resume", -160, GREEN, "level.resume", "UI/Icons/Play")]
    anchors = [0, 0.5, 1]
    return popup("Pause", "level.paused", (1140, 640), [
        score_rows("Scores", -260),
        button_row(1040, [button(name, rect((anchor, 0.5), (x, 0), (320, 130)), color, label,
                                 (own, "pupPause", name), icon, 46)
                          for (name, x, color, label, icon), anchor in zip(buttons, anchors)])], component,
                 [show_me_button(own, "pupPause", 640)])


TEAL = "#2f7f8f"
HINT = POPUPS + "/Hint"


def show_me_button(popup_path, component, panel_height):
    """The hint's way in, just under a popup's panel."""
    return button("ShowMe", rect(position=(0, -panel_height // 2 - 110), size=(460, 130)), TEAL, "hint.showMe",
                  (popup_path, component, "ShowMe"), "UI/Icons/Play", 46)


def hint_popup():
    """A bar along the bottom that leaves the route on the ground in view: one panel per state of the hint."""
    def state(name, key, buttons):
        return node(name, [stretch()], [
            node("Message", [rect((0.5, 1), (0, -70), (1400, 90)), *label(key, 48, fit=True, one_line=True)]),
            button_row(1400, buttons)], active=False)

    def hint_button(name, x, color, key, method, icon):
        return button(name, rect((0.5, 0.5), (x, 0), (440, 130)), color, key, (HINT, "pupHint", method), icon, 42)

    component = {"type": "pupHint", "Thinking": ref(HINT + "/Panel/Thinking"), "Ready": ref(HINT + "/Panel/Ready"),
                 "NoRoute": ref(HINT + "/Panel/NoRoute"), "Pause": ref(POPUPS + "/Pause"),
                 "Fail": ref(POPUPS + "/Fail"), "Loading": ref(POPUPS + "/Loading"), "Ribbon": ref("HintRoute")}
    return node("Hint", [stretch(), component], [
        node("Panel", [rect((0.5, 0), (0, 40), (1500, 300), pivot=(0.5, 0)),
                       image(PANEL_DIM, "UI/Sprites/RoundedRect", raycast=True, sliced=True)], [
            node("Thinking", [stretch()], [node("Message", [stretch(), *label("hint.thinking", 60, fit=True, one_line=True)])],
                 active=False),
            state("Ready", "hint.legend", [
                hint_button("Back", -470, PURPLE, "hint.back", "Back", "UI/Icons/Home"),
                hint_button("DriveIt", 0, GREEN, "hint.driveIt", "DriveIt", "UI/Icons/Play"),
                hint_button("DriveItForMe", 470, TEAL, "hint.driveItForMe", "DriveItForMe", "UI/Icons/Play")]),
            state("NoRoute", "hint.noWayOut", [
                hint_button("Back", -240, PURPLE, "hint.back", "Back", "UI/Icons/Home"),
                hint_button("Restart", 240, BLUE, "hint.restart", "Restart", "UI/Icons/Restart")])])],
        active=False)


REPLAY = POPUPS + "/Replay"
REPLAY_SPEEDS = [("HalfSpeed", "0.5\u00d7"), ("NormalSpeed", "1\u00d7"), ("DoubleSpeed", "2\u00d7")]


def replay_view():
    """The replay view: the whole screen takes drags (they turn the camera); along the bottom the timeline with
    the hits as ticks and, under it, play/pause with the clock, the speeds and the close button. The instant
    replay shows only a caption and its close button."""
    bar = REPLAY + "/Bar"
    timeline = bar + "/Timeline"

    def bar_button(name, placement, method, children, color=PANEL):
        return node(name, [placement, image(color, "UI/Sprites/RoundedRect", raycast=True, sliced=True),
                           on_click(REPLAY, "pupReplay", method)], children)

    speeds = [bar_button(name, rect((0.5, 0), ((i - 1) * 150, 70), (130, 100)), name, [node("Label", [stretch(), text(caption, 48)])])
              for i, (name, caption) in enumerate(REPLAY_SPEEDS)]
    close = bar_button("Close", rect((1, 0), (-190, 70), (300, 100)), "Close",
                       [node("Label", [stretch(20, 20), *label("replay.close", 46, fit=True, one_line=True)])], PURPLE)
    slider = node("Timeline", [rect((0, 1), (0, -70), (-160, 44), anchor_max=(1, 1)),
                               image("#111821", "UI/Sprites/RoundedRect", raycast=True, sliced=True),
                               {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0,
                                "fillRect": ref(timeline + "/FillArea/Fill"), "handleRect": ref(timeline + "/HandleArea/Handle")}], [
        node("FillArea", [stretch()], [node("Fill", [stretch(), image(BLUE, "UI/Sprites/RoundedRect", sliced=True)])]),
        node("Ticks", [stretch()]),
        node("HandleArea", [stretch()], [node("Handle", [rect((0, 0.5), size=(56, 56)), image(sprite="UI/Sprites/Circle")])])])
    play = bar_button("Play", rect((0, 0), (110, 70), (120, 100)), "TogglePlay",
                      [node("Icon", [rect(size=(64, 64)), image(sprite="UI/Icons/Pause", keep_aspect=True)])], GREEN)
    clock = node("Time", [rect((0, 0), (340, 70), (300, 90)), text("0.0 / 0.0", 46, MIDDLE_LEFT, SOFT_TEXT)])
    instant = node("InstantBar", [stretch()], [
        node("Caption", [rect((0.5, 1), (0, -90), (1100, 110)), image(PANEL_DIM, "UI/Sprites/RoundedRect", sliced=True)],
             # Written by the view: it names what was hit.
             [node("Text", [stretch(30, 30), text("", 52, fit=True, one_line=True)])]),
        node("Close", [rect((1, 0), (-210, 110), (300, 110)), image(PURPLE, "UI/Sprites/RoundedRect", raycast=True, sliced=True),
                       on_click(REPLAY, "pupReplay", "Close")],
             [node("Label", [stretch(20, 20), *label("replay.close", 46, fit=True, one_line=True)])])], active=False)
    component = {"type": "pupReplay", "Complete": ref(POPUPS + "/Complete"), "Fail": ref(POPUPS + "/Fail"),
                 "Bar": ref(bar), "InstantBar": ref(REPLAY + "/InstantBar"), "Timeline": ref(timeline),
                 "Ticks": ref(timeline + "/Ticks"), "PlayIcon": ref(bar + "/Play/Icon"),
                 "imgPlay": "UI/Icons/Play", "imgPause": "UI/Icons/Pause",
                 "SpeedButtons": [ref(bar + "/" + name) for name, _ in REPLAY_SPEEDS], "txtTime": ref(bar + "/Time"),
                 "txtInstantCaption": ref(REPLAY + "/InstantBar/Caption/Text")}
    return node("Replay", [stretch(), image("#00000000", raycast=True), component], [
        node("Bar", [rect((0, 0), (0, 30), (-80, 250), pivot=(0.5, 0), anchor_max=(1, 0)),
                     image(PANEL_DIM, "UI/Sprites/RoundedRect", raycast=True, sliced=True)],
             [slider, play, clock] + speeds + [close]),
        instant], active=False)


def with_replay_buttons(complete, fail):
    """The results popup's and the fail popup's ways into the replay view: the fail popup's beside its "show me"
    under the panel, the results popup's in the screen's corner."""
    def replay_button(popup_node, name, placement, key, component, method):
        popup_path = POPUPS + "/" + popup_node["name"]
        popup_node["children"].append(button(name, placement, TEAL, key, (popup_path, component, method),
                                             "UI/Icons/Play", 46))
        for c in popup_node["components"]:
            if c["type"] == component:
                c["Replay"] = ref(REPLAY)

    under_fail = lambda x: rect(position=(x, -640 // 2 - 110), size=(460, 130))
    # The results panel is too tall for a button under it clear of the bottom banner: the screen's bottom right
    # corner, beside the panel on every screen shape.
    replay_button(complete, "WatchReplay", rect((1, 0), (-240, 95), (400, 130)), "replay.watch", "pupComplete",
                  "WatchReplay")
    replay_button(fail, "WatchReplay", under_fail(-500), "replay.watch", "pupFail", "WatchReplay")
    replay_button(fail, "InstantReplay", under_fail(500), "replay.instant", "pupFail", "InstantReplay")
    return [complete, fail]


def rate_popup(own, complete):
    """The rating popup at path `own`; its buttons go back to the results popup at path `complete`."""
    stars = node("Stars", [rect((0.5, 1), (0, -230), (560, 110))], [
        node("Star%d" % i, [rect(position=((i - 3) * 110, 0), size=(96, 96)), image(GOLD, "UI/Icons/Star", keep_aspect=True)])
        for i in range(1, 6)])
    return popup("Rate", "menus.rate.title", (1000, 680), [
        stars,
        node("Message", [rect((0.5, 1), (0, -380), (840, 150)), *label("menus.rate.message", 44, color=SOFT_TEXT, fit=True)]),
        button_row(860, [button("Later", rect((0, 0.5), (200, 0), (380, 130)), PURPLE, "menus.rate.later",
                                (own, "pupRate", "OnClickIgnore"), "UI/Icons/Close"),
                         button("Rate", rect((1, 0.5), (-200, 0), (380, 130)), GREEN, "menus.rate.rate",
                                (own, "pupRate", "OnClickRate"), "UI/Icons/Star")])],
        {"type": "pupRate", "Complete": ref(complete)})


# The help panels, in level order; the last one serves every level without its own.
GUIDE_PANELS = ["menus.guide.level1", "menus.guide.level2", "menus.guide.general"]


def guide_popup(own):
    panels = [node("Panel%d" % (i + 1), [rect((0.5, 1), (0, -300), (860, 260)), *label(key, 46, color=SOFT_TEXT, fit=True)])
              for i, key in enumerate(GUIDE_PANELS)]
    component = {"type": "pupGuide", "GuideLevel": [ref(own + "/Panel/Panel%d" % (i + 1)) for i in range(len(GUIDE_PANELS))]}
    return popup("Guide", "menus.guide.title", (1000, 640), panels + [
        button_row(420, [button("Ok", rect(size=(380, 130)), GREEN, "menus.guide.ok", (own, "pupGuide", "Hide"),
                                "UI/Icons/Check")])], component)


def loading_popup():
    return node("Loading", [stretch(), image("#0b0f15", raycast=True),
                            {"type": "pupLoading", "timerLoad": False, "txtLoading": ref(POPUPS + "/Loading/Text")}],
                [node("Text", [rect(size=(800, 120)), text(english("loading.text"), 64, MIDDLE_LEFT)])], active=False)


def scene():
    controller = {
        "type": "LevelController", "countTime": False, "shield": False,
        "IngameCanvas": ref("IngameCanvas"), "Complete": ref(POPUPS + "/Complete"), "Fail": ref(POPUPS + "/Fail"),
        "Pause": ref(POPUPS + "/Pause"), "Setting": ref("Setting"), "Hint": ref(HINT), "Replay": ref(REPLAY), "Flip": ref(CONTROLS + "/Flip"),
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
        *hit_feedback(),
        node(POPUPS, canvas(20), [*with_replay_buttons(complete_popup(), fail_popup()), pause_popup(), hint_popup(),
                                  rate_popup(POPUPS + "/Rate", POPUPS + "/Complete"), guide_popup(POPUPS + "/Guide"),
                                  replay_view(), loading_popup()]),
        {"name": "Setting", "prefab": "UI/Popups/pupSetting", "active": False}]}


# --- Where each counted hit happened and what it was ---
CALLOUT = "HitCallout"


def hit_feedback():
    """The marks at each hit's contact point, and the badge beside the hit counter naming what was hit (on its
    own canvas, so it stays up while the hit that failed the level ends it)."""
    callout = {"type": "HitCallout", "label": ref(CALLOUT + "/Badge/Text"), "badge": ref(CALLOUT + "/Badge"),
               "hudScaler": ref(HUD)}
    return [node("HitMarks", [{"type": "HitMarks"}]),
            node(CALLOUT, canvas(13) + [callout], [
                node("Badge", [rect((0, 1), (456, -166), (420, 96), pivot=(0, 1)),
                               image("#8f2f2fe6", "UI/Sprites/RoundedRect", sliced=True)],
                     [node("Text", [stretch(16, 16), text("", 56, color="#ffffff", fit=True, one_line=True)])],
                     active=False)])]


def final_hit_line(own, component):
    """The fail popup's line naming the hit that failed the level, between its message and its buttons."""
    component["txtFinalHit"] = ref(own + "/Panel/FinalHit")
    return node("FinalHit", [rect((0.5, 1), (0, -385), (840, 80)), text("", 50, color=GOLD, fit=True, one_line=True)],
                active=False)


def main():
    data = data_folder(__doc__)
    folder = os.path.join(data, "Scenes")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "MainScene.json"), "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

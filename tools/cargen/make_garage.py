#!/usr/bin/env python3
"""Writes the garage scene, data/Scenes/GarageScene.json, and the development scene data/Scenes/PickerDemo.json
(the same showroom with the animated picker pupMainMenu in place of the main panel). The garage: the showroom (a turntable under a camera, one
showroom model per catalogue car, each with its paint list), the main panel with its paint and steering-wheel
lists and the one action button, the navigation panel, the claim and quit popups, the settings popup and the
garage's controller and back key; and the showroom's materials under data/Materials/Garage/.
Run from the repository root: python3 tools/cargen/make_garage.py
"""

import json
import os

from datafolder import REPOSITORY_DATA, data_folder, write_json

# The car catalogue's paints (GarageHelper): the colour ids each car offers, by car id. A test checks that the
# showroom models offer exactly these.
CAR_COLORS = {
    1: [2, 3, 4, 5, 6, 7, 8], 2: [1, 2, 3, 4, 5, 6, 8], 3: [2, 3, 4, 5, 6, 7, 8], 4: [1], 5: [2, 3, 4, 5, 6, 7, 8],
    6: [1, 2, 3, 4, 5, 6, 8], 7: [2, 3, 4, 5, 6, 7, 8], 8: [4], 9: [1, 2, 3, 4, 5, 6, 8], 10: [2, 3, 4, 5, 6, 7, 8],
}
# The swatch of each paint on its list item, by colour id.
PAINT_SWATCHES = ["#101010", "#1a4fd6", "#1fae3a", "#cb4814", "#800080", "#e01b1b", "#f4f4f4", "#ffeb04"]
STEERING_WHEELS = 6

MATERIALS = {
    "Floor": {"shader": "Standard Unshadowed", "color": [0.20, 0.21, 0.24, 1]},
    "Turntable": {"shader": "Standard", "color": [0.46, 0.48, 0.52, 1]},
    "Rim": {"shader": "Standard", "color": [0.85, 0.55, 0.12, 1]},
    "Backdrop": {"shader": "Standard Unshadowed", "color": [0.13, 0.15, 0.19, 1]},
}

TEXT = "#f3f5f8"
PANEL = "#1c2330"
BUTTON = "#2a3242"
GREEN = "#2f9e57"
ORANGE = "#e08a1e"
DIM = "#000000b0"
C = "GarageCanvas"
MENU = C + "/MainMenu"


def rect(anchor=(0.5, 0.5), size=(100, 100), position=(0, 0), anchor_max=None, pivot=None):
    value = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
             "sizeDelta": list(size), "anchoredPosition": list(position)}
    if pivot:
        value["pivot"] = list(pivot)
    return value


def stretch():
    return rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def image(color, sprite=None, raycast=False, sliced=False, preserve=False):
    value = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        value["sprite"] = sprite
    if sliced:
        value["imageType"] = 1
    if preserve:
        value["preserveAspect"] = True
    return value


def label(name, key, size, box, position=(0, 0), anchor=(0.5, 0.5), color=TEXT, alignment=4, active=True):
    """A text of the garage's table: its key's text in the player's language."""
    node = {"name": name, "components": [
        rect(anchor, box, position),
        {"type": "Text", "text": "", "fontSize": size, "alignment": alignment, "color": color, "raycastTarget": False}]}
    if key:
        node["components"].append({"type": "LocalizedText", "key": key})
    if not active:
        node["active"] = False
    return node


def icon(sprite, size, color=TEXT, name="Icon", position=(0, 0)):
    return {"name": name, "components": [rect(size=(size, size), position=position),
                                         image(color, sprite, preserve=True)]}


def call(target, component, method):
    return {"target": {"ref": target}, "component": component, "method": method}


def button(name, calls, anchor, size, position, color=BUTTON, sprite="UI/Sprites/Panel", children=(),
           interactable=True, active=True):
    """A button that darkens while pressed and greys out while it cannot be pressed."""
    components = [rect(anchor, size, position), image(color, sprite, raycast=True, sliced=sprite == "UI/Sprites/Panel"),
                  {"type": "Button", "onClick": calls, "interactable": interactable}]
    node = {"name": name, "components": components, "children": list(children)}
    if not active:
        node["active"] = False
    return node


def showroom():
    cars = []
    for car_id in range(1, 11):
        offered = CAR_COLORS[car_id]
        textures = ["Textures/Paint/Paint%d" % k if k in offered else None for k in range(1, 9)]
        cars.append({"name": "Car%d" % car_id, "prefab": "Car/Showroom/Car%d" % car_id, "active": car_id == 1,
                     "components": [{"type": "CarColor", "lstTexture": textures,
                                     "carMat": "Materials/Car/Car%d_Body" % car_id}]})
    m = lambda name: "Materials/Garage/" + name
    return [
        {"name": "Environment", "components": [{"type": "RenderSettings", "fog": False,
                                                "skyTopColor": [0.10, 0.12, 0.16, 1],
                                                "skyHorizonColor": [0.22, 0.25, 0.31, 1],
                                                "skyGroundColor": [0.10, 0.11, 0.13, 1]}]},
        {"name": "Sun", "rotation": [52, 150, 0], "components": [{"type": "Light", "shadowDistance": 30}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.5, 9.4], "rotation": [11, 180, 0],
         # The floor and the backdrop fill the view, so a sky behind them would only be drawn over.
         "components": [{"type": "Camera", "fieldOfView": 38, "farClipPlane": 120, "clearFlags": 2,
                         "backgroundColor": [0.13, 0.15, 0.19, 1]}, {"type": "AudioListener"}]},
        {"name": "Floor", "scale": [60, 1, 60],
         "components": [{"type": "MeshRenderer", "mesh": "Builtin/Plane", "materials": [m("Floor")], "castShadows": False}]},
        {"name": "Backdrop", "position": [0, 6, -14], "scale": [60, 12, 0.5],
         "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box", "materials": [m("Backdrop")], "castShadows": False}]},
        {"name": "Showroom", "children": [
            {"name": "CenterOfCar", "children": [
                {"name": "Turntable", "position": [0, 0.03, 0], "scale": [6.2, 0.06, 6.2],
                 "components": [{"type": "MeshRenderer", "mesh": "Builtin/Cylinder", "materials": [m("Turntable")]}]},
                {"name": "TurntableRim", "position": [0, 0.015, 0], "scale": [6.5, 0.03, 6.5],
                 "components": [{"type": "MeshRenderer", "mesh": "Builtin/Cylinder", "materials": [m("Rim")]}]},
                {"name": "Cars", "position": [0, 0.06, 0], "rotation": [0, 35, 0], "children": cars},
            ]},
        ]},
    ]


def list_item(name, swatch, sprite, pitch_index, count):
    """A list item: child 0 the picture, child 1 the selection marker, child 2 the lock badge."""
    x = (pitch_index - (count - 1) / 2.0) * 150
    picture = ({"name": "Icon", "components": [rect(size=(92, 92)), image(swatch, "UI/Sprites/Circle")]} if swatch
               else icon(sprite, 100, "#ffffff"))
    return {"name": name, "components": [rect(size=(132, 132), position=(x, 0)),
                                         image("#2a3242", "UI/Sprites/Panel", raycast=True, sliced=True),
                                         {"type": "Button", "onClick": []}],
            "children": [picture,
                         {"name": "Selected", "active": False, "components": [
                             rect((1, 1), (44, 44), (-16, -16)), image(GREEN, "UI/Sprites/Circle")],
                          "children": [icon("UI/Icons/Check", 30)]},
                         {"name": "Lock", "active": False, "components": [
                             rect((0, 0), (44, 44), (18, 18)), image("#0b0e14e0", "UI/Sprites/Circle")],
                          "children": [icon("UI/Icons/Lock", 28, "#ffd36b")]}]}


def toggle(name, method, position, sprite, color):
    """A list toggle: child 0 the ring shown while its list is open, child 1 the icon that switches."""
    return button(name, [call(MENU, "CarModify", method)], (0, 0.5), (150, 150), position, color=BUTTON,
                  sprite="UI/Sprites/Circle", children=[
                      {"name": "Open", "active": False,
                       "components": [rect(size=(168, 168)), image("#3b82f6", "UI/Sprites/Circle")]},
                      {"name": "Icon", "components": [rect(size=(86, 86)), image(color, sprite, preserve=True)]}])


def action(name, method, key, color, icon_sprite, active, caption=None):
    children = [icon(icon_sprite, 64, name="Icon", position=(-140, 0)),
                label("Label", key, 50, (300, 80), (40, caption and 14 or 0))]
    if caption:
        children.append(label("Caption", caption, 28, (300, 40), (40, -34), color="#fff3d6"))
    return button(name, [call(MENU, "CarModify", method)], (1, 0.5), (440, 140), (-270, 0), color=color,
                  children=children, active=active)


def main_menu():
    colors = [list_item("Color%d" % (k + 1), PAINT_SWATCHES[k], None, k, 8) for k in range(8)]
    wheels = [list_item("Steer%d" % (k + 1), None, "UI/Steering/Steer%d" % (k + 1), k, STEERING_WHEELS)
              for k in range(STEERING_WHEELS)]
    bar = MENU + "/BottomBar/"
    modify = {
        "type": "CarModify", "_garage": {"ref": "Garage"},
        "btnPlay": {"ref": bar + "btnPlay"}, "btnBuyCar": {"ref": bar + "btnBuyCar"},
        "btnBuyColor": {"ref": bar + "btnBuyColor"}, "btnBuySteer": {"ref": bar + "btnBuySteer"},
        "btnColor": {"ref": bar + "btnColor"}, "btnSteer": {"ref": bar + "btnSteer"},
        "listColor": {"ref": MENU + "/ListPanel/ListColor"}, "listSteer": {"ref": MENU + "/ListPanel/ListSteer"},
        "tempList": {"ref": MENU + "/TempList"},
        "originListColor": [{"ref": MENU + "/ListPanel/ListColor/Color%d" % (k + 1)} for k in range(8)],
        "Setting": {"ref": C + "/pupSetting"}, "SelectLevel": {"ref": C + "/pupSelectLevel"}, "Claim": {"ref": C + "/Claim"},
        "onColor": "UI/Sprites/Circle", "offColor": "UI/Icons/Close",
        "onSteering": "UI/Icons/Wheel", "offSteering": "UI/Icons/Close",
        "txtLocked": {"ref": MENU + "/LockNote/txtLocked"}, "lockNote": {"ref": MENU + "/LockNote"}, "txtCar": {"ref": MENU + "/TopBar/txtCar"}, "itemPitch": 150,
    }
    change = lambda step: [call(MENU, "CarModify", "OnChangeCar"), call("Garage", "GarageController", step)]
    return {"name": "MainMenu", "components": [stretch(), modify], "children": [
        {"name": "TopBar", "components": [rect((0, 1), (0, 180), (0, 0), anchor_max=(1, 1), pivot=(0.5, 1))], "children": [
            button("btnMenu", [call(C + "/SelectCar", "SelectCar", "Open")], (0, 0.5), (220, 110), (150, 0),
                   children=[label("Label", "garage.menu", 44, (200, 90))]),
            label("Title", "garage.title", 60, (700, 80), (0, 24)),
            label("txtCar", None, 40, (400, 60), (0, -40), color="#aab3c2"),
            button("btnSetting", [call(MENU, "CarModify", "OnSetting")], (1, 0.5), (120, 120), (-100, 0),
                   sprite="UI/Sprites/Circle", children=[icon("UI/Icons/Settings", 72)]),
        ]},
        button("btnPrev", change("PreCar"), (0, 0.5), (140, 140), (110, 60), sprite="UI/Sprites/Circle",
               color="#2a3242d0", children=[icon("UI/Icons/ArrowLeft", 80)]),
        button("btnNext", change("NextCar"), (1, 0.5), (140, 140), (-110, 60), sprite="UI/Sprites/Circle",
               color="#2a3242d0", children=[icon("UI/Icons/ArrowRight", 80)]),
        {"name": "LockNote", "active": False, "components": [
            rect((0.5, 0), (1240, 72), (0, 424)), image("#0b0e14c8", "UI/Sprites/Panel", sliced=True)],
         "children": [label("txtLocked", None, 38, (1200, 64), color="#ffd36b")]},
        {"name": "ListPanel", "active": False, "components": [
            rect((0.5, 0), (1300, 170), (0, 300)), image("#111722d8", "UI/Sprites/Panel", raycast=True, sliced=True)],
         "children": [{"name": "ListColor", "components": [rect(size=(0, 0))], "children": colors},
                      {"name": "ListSteer", "active": False, "components": [rect(size=(0, 0))], "children": wheels}]},
        {"name": "TempList", "components": [rect(size=(0, 0), position=(0, -4000))]},
        {"name": "BottomBar", "components": [rect((0, 0), (0, 200), (0, 0), anchor_max=(1, 0), pivot=(0.5, 0))], "children": [
            toggle("btnColor", "OnColor", (140, 0), "UI/Sprites/Circle", "#e0521b"),
            toggle("btnSteer", "OnSteer", (320, 0), "UI/Icons/Wheel", "#ffffff"),
            action("btnPlay", "OnPlay", "garage.play", GREEN, "UI/Icons/Play", True),
            action("btnBuyCar", "OnBuyCar", "garage.getCar", ORANGE, "UI/Icons/Lock", False, "garage.watchVideo"),
            action("btnBuyColor", "OnBuyColor", "garage.getColor", ORANGE, "UI/Icons/Lock", False, "garage.watchVideo"),
            action("btnBuySteer", "OnBuySteer", "garage.getSteer", ORANGE, "UI/Icons/Lock", False, "garage.watchVideo"),
        ]},
    ]}


def dialog(name, components, size, children):
    """A popup over the garage: a dim backdrop that takes the touches and a panel in the middle."""
    return {"name": name, "active": False, "components": [stretch(), image(DIM, raycast=True)] + components,
            "children": [{"name": "Panel", "components": [rect(size=size), image(PANEL, "UI/Sprites/Panel", raycast=True,
                                                                                  sliced=True)],
                          "children": children}]}


def select_car():
    path = C + "/SelectCar"
    entries = [("btnLevels", "OnSelectMode", "garage.menu.levels"),
               ("btnSettings", "OnSetting", "garage.menu.settings"),
               ("btnAbout", "OnAbout", "garage.menu.about"),
               ("btnMoreGames", "OnMoreGame", "garage.menu.moreGames")]
    buttons = [button(name, [call(path, "SelectCar", method)], (0.5, 0.5), (600, 104), (0, 90 - 126 * i),
                      children=[label("Label", key, 44, (560, 90))])
               for i, (name, method, key) in enumerate(entries)]
    component = {"type": "SelectCar", "MainMenu": {"ref": MENU}, "Setting": {"ref": C + "/pupSetting"},
                 "SelectMode": {"ref": C + "/pupSelectLevel"}, "AboutUs": {"ref": C + "/pupAbout"},
                 "txtCoin": {"ref": path + "/Panel/Coins/txtCoin"}}
    return dialog("SelectCar", [component], (900, 820), [
        label("Title", "garage.menu.title", 60, (700, 90), (0, 340)),
        button("btnBack", [call(path, "SelectCar", "BackMainMenu")], (1, 1), (96, 96), (-64, -64),
               sprite="UI/Sprites/Circle", children=[icon("UI/Icons/Close", 46)]),
        {"name": "Coins", "components": [rect(size=(600, 80), position=(0, 230))], "children": [
            icon("UI/Icons/Star", 64, "#ffd36b", position=(-50, 0)),
            label("txtCoin", None, 52, (300, 80), (140, 0), color="#ffd36b", alignment=3)]},
    ] + buttons)


def claim():
    path = C + "/Claim"
    component = {"type": "pupClaim", "MainMenu": {"ref": MENU}, "txtDescription": {"ref": path + "/Panel/txtDescription"}}
    return dialog("Claim", [component], (900, 520), [
        # The star hops once as the popup first opens.
        {"name": "Star", "components": [rect(size=(0, 0)),
                                        {"type": "MyTween", "selectTween": 2, "jumpPower": 40, "timeDelay": 0.5,
                                         "_childTween": -1, "isPlayWhenActive": True}],
         "children": [icon("UI/Icons/Star", 110, "#ffd36b", position=(0, 160))]},
        label("txtDescription", None, 54, (820, 120), (0, 30)),
        button("btnNext", [call(path, "pupClaim", "OnNext")], (0.5, 0.5), (420, 120), (0, -150), color=GREEN,
               children=[label("Label", "garage.claim.next", 48, (400, 100))]),
        button("btnClose", [call(path, "pupClaim", "OnClose")], (1, 1), (96, 96), (-64, -64),
               sprite="UI/Sprites/Circle", children=[icon("UI/Icons/Close", 46)]),
    ])


def quit_popup():
    path = C + "/Quit"
    return dialog("Quit", [{"type": "pupQuit"}], (860, 440), [
        label("Question", "garage.quit.question", 56, (800, 120), (0, 90)),
        button("btnQuit", [call(path, "pupQuit", "OnQuit")], (0.5, 0.5), (340, 120), (-190, -110), color="#c0392b",
               children=[label("Label", "garage.quit.yes", 48, (320, 100))]),
        button("btnStay", [call(path, "pupQuit", "OnClose")], (0.5, 0.5), (340, 120), (190, -110), color=GREEN,
               children=[label("Label", "garage.quit.no", 48, (320, 100))]),
    ])


def rebase_refs(value, name, parent):
    """References inside a placed prefab, made to name their objects under `parent`."""
    if isinstance(value, dict):
        ref = value.get("ref")
        if isinstance(ref, str) and (ref == name or ref.startswith(name + "/")) and len(value) == 1:
            return {"ref": parent + "/" + ref}
        return {key: rebase_refs(item, name, parent) for key, item in value.items()}
    if isinstance(value, list):
        return [rebase_refs(item, name, parent) for item in value]
    return value


def placed_popup(prefab, fields, canvas=C):
    """A menu popup of data/UI/Popups/ placed, closed, inside the garage's canvas (so the garage's one canvas rule
    lays it out on every screen shape), with the fields that lead back into the garage set."""
    with open(os.path.join(REPOSITORY_DATA, "UI", "Popups", prefab + ".json"), encoding="utf-8") as f:
        popup = rebase_refs(json.load(f), prefab, canvas)
    popup["active"] = False
    popup["components"] = [c for c in popup["components"] if c["type"] not in ("Canvas", "CanvasScaler")]
    # Without its own canvas the root is sized by the garage's: it fills the screen, so its shade dims the garage
    # and takes every touch outside the panel.
    for component in popup["components"]:
        if component["type"] == "RectTransform":
            component.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]})
    for component in popup["components"]:
        if component["type"] == prefab:
            component.update(fields)
    return popup


def language_popup():
    """The first-run language popup, shown instead of the menu until a language is chosen; placed once its prefab
    (written by tools/scenegen/make_language_popup.py) is in data/."""
    if not os.path.exists(os.path.join(REPOSITORY_DATA, "UI", "Popups", "PupSelectLanguage.json")):
        return []
    return [placed_popup("PupSelectLanguage", {"MainMenu": {"ref": MENU}})]


def scene():
    language = language_popup()
    objects = [
        # The run's single instances; when the garage is opened first (a development run) these copies take
        # their place, and after the start-up scene they destroy themselves.
        {"name": "GameController", "components": [{"type": "GameController"}]},
        {"name": "AudioController", "prefab": "Audio/AudioController"},
    ] + showroom() + [
        {"name": "Garage", "components": [
            {"type": "GarageController", "MainMenu": {"ref": MENU}, "Claim": {"ref": C + "/Claim"},
             "carModel": {"ref": "Showroom/CenterOfCar/Cars"}, "scaler": {"ref": C},
             "btnPlay": {"ref": MENU + "/BottomBar/btnPlay"}, "btnBuyCar": {"ref": MENU + "/BottomBar/btnBuyCar"},
             "SelectLevel": {"ref": C + "/pupSelectLevel"},
             "SelectLanguage": {"ref": C + "/PupSelectLanguage"} if language else None, "centerOfCar": {"ref": "Showroom/CenterOfCar"}, "xSensitivity": 0.1},
            {"type": "GarageBackKey", "quit": {"ref": C + "/Quit"},
             "closable": [{"ref": C + "/Quit"}, {"ref": C + "/Claim"}, {"ref": C + "/pupSetting"}, {"ref": C + "/pupSelectLevel"},
                          {"ref": C + "/pupAbout"}, {"ref": C + "/SelectCar"}]},
        ]},
        {"name": C, "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 5},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}],
         "children": [main_menu(), select_car(),
                      placed_popup("pupSetting", {"MainMenu": {"ref": MENU}}),
                      placed_popup("pupSelectLevel", {"MainMenu": {"ref": MENU}}),
                      placed_popup("pupAbout", {"MainMenu": {"ref": MENU}})] + language + [claim(), quit_popup()]},
    ]
    return {"objects": objects}


def picker_demo():
    """The showroom under the animated picker: its two toggles, its lists in id order and its action buttons."""
    path = "PickerCanvas/Picker"
    pick = lambda method: [call(path, "pupMainMenu", method)]
    colors = [list_item("Color%d" % (k + 1), PAINT_SWATCHES[k], None, k, 8) for k in range(8)]
    wheels = [list_item("Steer%d" % (k + 1), None, "UI/Steering/Steer%d" % (k + 1), k, STEERING_WHEELS)
              for k in range(STEERING_WHEELS)]

    def picker_toggle(name, method, x, sprite, color):
        return button(name, pick(method), (0, 0.5), (150, 150), (x, 0), sprite="UI/Sprites/Circle", children=[
            {"name": "Open", "active": False, "components": [rect(size=(168, 168)), image("#3b82f6", "UI/Sprites/Circle")]},
            {"name": "Icon", "components": [rect(size=(86, 86)), image(color, sprite, preserve=True)]}])

    def picker_action(name, method, key, color, active):
        return button(name, pick(method) if method else [], (1, 0.5), (440, 140), (-270, 0), color=color,
                      children=[label("Label", key, 50, (400, 80))], active=active)

    bar = path + "/BottomBar/"
    component = {
        "type": "pupMainMenu", "Garage": {"ref": "Garage"}, "SelectLevel": {"ref": "PickerCanvas/pupSelectLevel"},
        "listColor": {"ref": path + "/ListPanel/ListColor"}, "listSteering": {"ref": path + "/ListPanel/ListSteer"},
        "onColor": "UI/Sprites/Circle", "offColor": "UI/Icons/Close",
        "onSteering": "UI/Icons/Wheel", "offSteering": "UI/Icons/Close",
        "btnColor": {"ref": bar + "btnColor"}, "btnSteering": {"ref": bar + "btnSteering"},
        "btnStart": {"ref": bar + "btnStart"}, "btnBuy": {"ref": bar + "btnBuy"},
        "btnBuyColor": {"ref": bar + "btnBuyColor"}, "btnBuySteer": {"ref": bar + "btnBuySteer"},
    }
    picker = {"name": "Picker", "components": [stretch(), component], "children": [
        button("btnPrev", [call("Garage", "GarageController", "PreCar")], (0, 0.5), (140, 140), (110, 60),
               sprite="UI/Sprites/Circle", color="#2a3242d0", children=[icon("UI/Icons/ArrowLeft", 80)]),
        button("btnNext", [call("Garage", "GarageController", "NextCar")], (1, 0.5), (140, 140), (-110, 60),
               sprite="UI/Sprites/Circle", color="#2a3242d0", children=[icon("UI/Icons/ArrowRight", 80)]),
        {"name": "ListPanel", "active": False, "components": [
            rect((0.5, 0), (1300, 170), (0, 300)), image("#111722d8", "UI/Sprites/Panel", raycast=True, sliced=True)],
         "children": [{"name": "ListColor", "components": [rect(size=(0, 0))], "children": colors},
                      {"name": "ListSteer", "active": False, "components": [rect(size=(0, 0))], "children": wheels}]},
        {"name": "BottomBar", "components": [rect((0, 0), (0, 200), (0, 0), anchor_max=(1, 0), pivot=(0.5, 0))], "children": [
            picker_toggle("btnColor", "OnColorClick", 140, "UI/Sprites/Circle", "#e0521b"),
            picker_toggle("btnSteering", "OnSteeringClick", 320, "UI/Icons/Wheel", "#ffffff"),
            picker_action("btnStart", "OnPlay", "garage.play", GREEN, True),
            picker_action("btnBuy", "OnBuy", "garage.done", GREEN, False),
            picker_action("btnBuyColor", None, "garage.getColor", ORANGE, False),
            picker_action("btnBuySteer", None, "garage.getSteer", ORANGE, False),
        ]},
    ]}
    objects = [
        {"name": "GameController", "components": [{"type": "GameController"}]},
        {"name": "AudioController", "prefab": "Audio/AudioController"},
    ] + showroom() + [
        {"name": "Garage", "components": [
            {"type": "GarageController", "MainMenu": {"ref": path}, "carModel": {"ref": "Showroom/CenterOfCar/Cars"},
             "scaler": {"ref": "PickerCanvas"}, "centerOfCar": {"ref": "Showroom/CenterOfCar"}}]},
        {"name": "PickerCanvas", "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 5},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}],
         "children": [picker, placed_popup("pupSelectLevel", {"MainMenu": {"ref": path}}, "PickerCanvas")]},
    ]
    return {"objects": objects}


def main():
    data = data_folder(__doc__)
    for name, value in MATERIALS.items():
        write_json(os.path.join(data, "Materials", "Garage", name + ".material"), value)
    write_json(os.path.join(data, "Scenes", "GarageScene.json"), scene())
    write_json(os.path.join(data, "Scenes", "PickerDemo.json"), picker_demo())


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Adds the Controls tab to the settings popup data/UI/Popups/pupSetting.json: a slider row for each of the
player's control settings (sensitivity, the wheel's dead zone, tilt with its on/off switch, the tilt's centre
with its "Centre" button)
and the steering side (left hand or right hand); the steering-mode tab is labelled "Steering". The popup itself
is written by hand; this rewrites only the parts it owns, in the file's own layout, and running it again changes
nothing. Then rerun tools/cargen/make_garage.py, which copies the popup into the garage.
Run from the repository root: python3 tools/scenegen/add_control_settings.py
"""
import json, sys
sys.path.insert(0, "tools/l10n")
from tables import english
P = "data/UI/Popups/pupSetting.json"
d = json.load(open(P, encoding="utf-8"))
ROOT = "pupSetting/Panel/Content/Tuning"

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}
def fill():
    return rect(size=(0, 0), anchor=(0, 0), anchor_max=(1, 1))
def label(key, size, color="#f3f5f8", align=4, minimum=None):
    return [{"type": "Text", "text": english(key), "fontSize": size, "alignment": align, "color": color,
             "raycastTarget": False, "horizontalOverflow": 1, "bestFit": True, "minFontSize": minimum or int(size * 0.6)},
            {"type": "LocalizedText", "key": key}]
def node(name, components, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = children
    return n
def ref(path):
    return {"ref": path}
def call(method):
    return {"target": ref("pupSetting"), "component": "pupSetting", "method": method}
def panel_image(color, raycast=True):
    return {"type": "Image", "color": color, "raycastTarget": raycast, "sprite": "UI/Sprites/Panel", "imageType": 1}

def slider_row(name, y, key, setting, centre=False, toggle=False):
    path = ROOT + "/" + name
    # The slider ends short of the value beside it, so the handle at full travel leaves the number clear.
    slider = node("Slider", [rect((-5, 0), (330, 36)),
                             {"type": "Image", "color": "#111821", "raycastTarget": True, "sprite": "UI/Sprites/RoundedRect", "imageType": 1},
                             {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0,
                              "fillRect": ref(path + "/Slider/FillArea/Fill"), "handleRect": ref(path + "/Slider/HandleArea/Handle")}], [
        node("FillArea", [fill()], [node("Fill", [fill(), {"type": "Image", "color": "#3b82f6", "raycastTarget": False,
                                                           "sprite": "UI/Sprites/RoundedRect", "imageType": 1}])]),
        node("HandleArea", [fill()], [node("Handle", [rect(size=(56, 20), anchor=(0, 0.5)),
                                                      {"type": "Image", "color": "#f3f5f8", "raycastTarget": True, "sprite": "UI/Sprites/Circle"}])])])
    children = [node("Label", [rect((-330, 0), (240, 64)), *label(key, 40, "#9aa4b5", 3, 24)]), slider,
                node("Value", [rect((232, 0), (100, 64)), {"type": "Text", "text": "", "fontSize": 40, "alignment": 5,
                                                          "color": "#f3f5f8", "raycastTarget": False}])]
    if toggle:
        children.append(node("btnTilt", [rect((378, 0), (150, 60)), panel_image("#2a3242"), {"type": "Button", "onClick": [call("ToggleTilt")]}], [
            node("On", [fill(), panel_image("#3b82f6")], [node("Label", [fill(), *label("settings.on", 38)])], active=False),
            node("Off", [fill(), panel_image("#2a3242")], [node("Label", [fill(), *label("settings.off", 38)])])]))
    if centre:
        children.append(node("btnCentre", [rect((378, 0), (150, 60)), panel_image("#2a3242"), {"type": "Button", "onClick": [call("CentreTilt")]}],
                             [node("Label", [fill(), *label("controls.settings.centre", 38)])]))
    return node(name, [rect((0, y), (900, 70)), {"type": "ControlSettingSlider", "setting": setting,
                                                 "slider": ref(path + "/Slider"), "valueText": ref(path + "/Value")}], children)

def side_button(name, x, key, method, selected):
    return node(name, [rect((x, 0), (260, 90)), {"type": "Image", "color": "#00000000", "raycastTarget": True},
                       {"type": "Button", "onClick": [call(method)]}], [
        node("Selected", [fill(), panel_image("#3b82f6")], active=selected),
        node("Unselected", [fill(), panel_image("#2a3242")], active=not selected),
        node("Label", [fill(), *label(key, 40)])])

tuning = node("Tuning", [fill()], [
    slider_row("SteerSensitivity", 136, "controls.settings.steerSensitivity", 0),
    slider_row("WheelDeadZone", 64, "controls.settings.wheelDeadZone", 1),
    slider_row("TiltSensitivity", -8, "controls.settings.tiltSensitivity", 2, toggle=True),
    slider_row("TiltCentre", -80, "controls.settings.tiltCentre", 3, centre=True),
    node("Side", [rect((0, -182), (900, 100))], [
        node("Label", [rect((-330, 0), (240, 64)), *label("controls.settings.side", 40, "#9aa4b5", 3, 24)]),
        side_button("btnSideLeft", -30, "controls.settings.sideLeft", "SetSideLeft", True),
        side_button("btnSideRight", 250, "controls.settings.sideRight", "SetSideRight", False)])], active=False)

panel = d["children"][0]
tabs = next(c for c in panel["children"] if c["name"] == "Tabs")
content = next(c for c in panel["children"] if c["name"] == "Content")
def placed_after(children, name, new):
    """`children` without any earlier copy of `new`, with `new` right after the child called `name`."""
    kept = [c for c in children if c["name"] != new["name"]]
    at = next(i for i, c in enumerate(kept) if c["name"] == name) + 1
    return kept[:at] + [new] + kept[at:]


content["children"] = placed_after(content["children"], "Controls", tuning)
steering_tab = next(c for c in tabs["children"] if c["name"] == "TabControls")
for c in steering_tab["children"]:
    if c["name"] == "Label":
        c["components"][1:] = label("controls.settings.tabSteering", 42, minimum=25)
tuning_tab = json.loads(json.dumps(steering_tab))
tuning_tab["name"] = "TabTuning"
for c in tuning_tab["children"]:
    if c["name"] == "Label":
        c["components"][1:] = label("controls.settings.tab", 42, minimum=25)
tabs["children"] = placed_after(tabs["children"], "TabControls", tuning_tab)
# The tabs share the row evenly, 10 px apart, in the order of their panels.
# The row spans the panel but for 20 px a side, and each label keeps 8 px off its tab's edges.
TAB_ROW, TAB_GAP, LABEL_INSET = 1000, 8, 8
tabs["components"][0]["sizeDelta"] = [TAB_ROW, 92]
tab_width = (TAB_ROW - TAB_GAP * (len(tabs["children"]) - 1)) // len(tabs["children"])
for index, tab in enumerate(tabs["children"]):
    x = (index - (len(tabs["children"]) - 1) / 2) * (tab_width + TAB_GAP)
    tab["components"][0]["sizeDelta"] = [tab_width, 92]
    tab["components"][0]["anchoredPosition"] = [round(x), 0]
    for child in tab["children"]:
        if child["name"] == "Label":
            child["components"][0]["sizeDelta"] = [-2 * LABEL_INSET, 0]
popup = next(c for c in d["components"] if c["type"] == "pupSetting")
popup["btnSideLeft"] = ref(ROOT + "/Side/btnSideLeft")
popup["btnSideRight"] = ref(ROOT + "/Side/btnSideRight")
popup["btnTilt"] = ref(ROOT + "/TiltSensitivity/btnTilt")

def dump_node(n, ind):
    pad = " " * ind
    head = pad + "{" + json.dumps("name") + ": " + json.dumps(n["name"], ensure_ascii=False)
    for k in n:
        if k not in ("name", "components", "children"):
            head += ", " + json.dumps(k) + ": " + json.dumps(n[k], ensure_ascii=False)
    lines = [head + ","]
    comps = n.get("components", [])
    lines.append(pad + ' "components": [')
    lines.append(",\n".join(pad + "   " + json.dumps(c, ensure_ascii=False) for c in comps))
    if "children" in n:
        lines.append(pad + " ],")
        lines.append(pad + ' "children": [')
        lines.append(",\n".join(dump_node(c, ind + 2) for c in n["children"]))
        lines.append(pad + " ]")
    else:
        lines.append(pad + " ]")
    lines.append(pad + "}")
    return "\n".join(lines)

text = dump_node(d, 0) + "\n"
open(P, "w", encoding="utf-8").write(text)

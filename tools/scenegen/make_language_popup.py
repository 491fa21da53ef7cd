#!/usr/bin/env python3
"""Writes the language popup's prefab data/UI/Popups/PupSelectLanguage.json: a shade, a panel with its title, the
four language rows (each a button whose children are its code badge, its name and, as child 2, its tick) and the
confirm button, on a 1920 x 1080 reference canvas. Each language is listed under its own name, the same in
every language. The scene that places the popup sets its MainMenu.
Run from the repository root: python3 tools/scenegen/make_language_popup.py
"""

import json
import os

from make_main_scene import (GREEN, MIDDLE_LEFT, PANEL, SHADE, canvas, data_folder, image, label, node, on_click,
                             rect, ref, stretch, text)

NAME = "PupSelectLanguage"
ROW = "#2d3b4f"
# In the order of the popup's `languages`: row i selects language i.
LANGUAGES = [("English", "EN", "English"), ("French", "FR", "Français"), ("Japanese", "JA", "日本語"),
             ("Spanish", "ES", "Español")]
TICK_ON, TICK_OFF = "UI/Icons/TickOn", "UI/Icons/TickOff"


def row(index, name, code, own_name):
    # Row 0 starts ticked: the popup's choice is English until a row is tapped.
    return node(name, [
        rect((0.5, 1), (0, -60 - 112 * index), (720, 96), pivot=(0.5, 1)),
        image(ROW, "UI/Sprites/RoundedRect", raycast=True, sliced=True), {"type": "Button"}], [
        node("Code", [rect((0, 0.5), (64, 0), (72, 72)), image(PANEL, "UI/Sprites/Circle")],
             [node("Text", [stretch(), text(code, 30)])]),
        node("Name", [rect((0, 0), (20, 0), (-280, 0), anchor_max=(1, 1)), text(own_name, 46, MIDDLE_LEFT)]),
        node("Tick", [rect((1, 0.5), (-60, 0), (64, 64)), image(sprite=TICK_ON if index == 0 else TICK_OFF,
                                                                keep_aspect=True)])])


def popup():
    panel = NAME + "/Panel"
    component = {"type": NAME, "Languages": ref(panel + "/Languages"), "tickOn": TICK_ON, "tickOff": TICK_OFF}
    confirm = node("Confirm", [rect((0.5, 0), (0, 60), (420, 120), pivot=(0.5, 0)),
                               image(GREEN, "UI/Sprites/RoundedRect", raycast=True, sliced=True),
                               on_click(NAME, NAME, "OnSaveLanguage")], [
        node("Label", [stretch(30, 30), *label("language.confirm", 52, fit=True, one_line=True)])])
    # Stretched over its parent, so it covers the screen under another canvas too.
    own_canvas = [stretch()] + canvas(30)[1:]
    return node(NAME, own_canvas + [image(SHADE, raycast=True), component], [
        node("Panel", [rect(size=(900, 840)), image(PANEL, "UI/Sprites/RoundedRect", sliced=True)], [
            node("Title", [rect((0.5, 1), (0, -50), (820, 110), pivot=(0.5, 1)),
                           *label("language.title", 68, fit=True, one_line=True)]),
            node("Languages", [rect((0.5, 1), (0, -150), (760, 500), pivot=(0.5, 1))],
                 [row(i, *language) for i, language in enumerate(LANGUAGES)]),
            confirm])])


def main():
    folder = os.path.join(data_folder(__doc__), "UI", "Popups")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, NAME + ".json"), "w", encoding="utf-8") as f:
        json.dump(popup(), f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()

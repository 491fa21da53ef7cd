#!/usr/bin/env python3
"""Writes the menus' popup prefabs for the garage: the level selection data/UI/Popups/pupSelectLevel.json (ten
tiles on a sliding page, the path bar under them, previous/next, page markers, close, cross-promotion) and the
about popup data/UI/Popups/pupAbout.json, and the three tile backgrounds data/UI/Sprites/LevelTile*.png. Texts
are the English entries of data/Localization/Menus.json. The placing scene sets each popup's MainMenu (and the
level selection's Loading). Also the development scene data/Scenes/MenusDemo.json that shows them.
Run from the repository root: python3 tools/scenegen/make_menu_popups.py
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "cargen"))
sys.path.insert(0, HERE)
from datafolder import data_folder, write_json  # noqa: E402
from make_main_scene import (GOLD, PANEL, PANEL_DIM, SHADE, SOFT_TEXT, GREEN, BLUE, PURPLE, canvas, image, label,  # noqa: E402
                             node, rate_popup, rect, ref, stretch, text)

PER_PAGE = 10
PAGES = 5  # the catalogue's 49 levels
TILE, STEP = 138, 150  # tile size and the distance between tile centres
PATH_Y = -118  # the path bar's height, below the tiles
LOCKED_GRAY = "#8a97a8"
PATH_GREEN = "#4fc36e"


def calls(*targets):
    return {"type": "Button", "onClick": [{"target": ref(t), "component": c, "method": m} for t, c, m in targets]}


def round_button(name, placement, icon, *targets):
    return node(name, [placement, image(PANEL_DIM, "UI/Sprites/Circle", raycast=True), calls(*targets)], [
        node("Icon", [rect(size=(60, 60)), image(sprite=icon, keep_aspect=True)])])


def panel_image(color, raycast=False):
    """A nine-sliced rounded panel: its corners keep their size however large the panel is."""
    return {"type": "Image", "color": color, "raycastTarget": raycast, "sprite": "UI/Sprites/Panel", "imageType": 1}


def wide_button(name, placement, color, key, *targets, size=44):
    return node(name, [placement, panel_image(color, raycast=True), calls(*targets)],
                [node("Label", [stretch(), label(key, size)])])


def popup_root(name, component, panel_size, children, **references):
    """A popup's root: its own canvas over everything, a shade that takes the touches, and a centred panel.
    `references` ({"MainMenu": path, ...}) are object paths of the file the popup is written into."""
    component = dict(component, **{field: ref(path) for field, path in references.items() if path})
    return node(name, canvas(20) + [image(SHADE, raycast=True), component], [
        node("Panel", [rect(size=panel_size), panel_image(PANEL, raycast=True)], children)])


def tile(root, index):
    """Level tile `index` (0..9) of the page: child 0 its number, children 1 and 2 the path arrows (each with its
    circle), then its stars and its lock mark."""
    own = root + "/Panel/Page/Levels/Level%d" % (index + 1)
    arrow = lambda arrow_name, x: node(arrow_name, [rect(position=(x, PATH_Y), size=(28, 28)),
                                                    image(sprite="UI/Icons/ArrowRight", keep_aspect=True)], [
        node("Circle", [rect(position=(24, 0), size=(14, 14)), image(sprite="UI/Sprites/Circle")])])
    stars = node("Stars", [rect((0.5, 0), (0, 26), (108, 34))], [
        node("Star%d" % k, [rect(position=((k - 2) * 36, 0), size=(32, 32)), image(GOLD, "UI/Icons/StarEmpty", keep_aspect=True)])
        for k in (1, 2, 3)])
    lock = node("Lock", [rect((1, 1), (-22, -22), (38, 38)), image("#e6ebf1", "UI/Icons/Lock", keep_aspect=True)], active=False)
    component = {"type": "LevelItem", "cLockAndClear": LOCKED_GRAY, "cCurrent": GOLD, "lvName": ref(own + "/Number"),
                 "stars": ref(own + "/Stars"), "bgLevelItem": ref(own), "imgLock": "UI/Sprites/LevelTileLocked",
                 "imgCurrent": "UI/Sprites/LevelTileCurrent", "imgClear": "UI/Sprites/LevelTileClear",
                 "imgStarYellow": "UI/Icons/Star", "imgStarGray": "UI/Icons/StarEmpty", "lockMark": ref(own + "/Lock")}
    x = (index - (PER_PAGE - 1) / 2) * STEP
    return node("Level%d" % (index + 1), [
        rect(position=(x, 40), size=(TILE, TILE)), image(sprite="UI/Sprites/LevelTileLocked", raycast=True),
        calls((own, "LevelItem", "IntoLevel"), (root, "pupSelectLevel", "OnClickLevel")), component], [
        node("Number", [rect(position=(0, 14), size=(TILE, 76)), text(str(index + 1), 62)]),
        arrow("ArrowIn", -40), arrow("ArrowOut", 40), stars, lock])


def select_level(root="pupSelectLevel", main_menu=None, loading=None):
    """The level selection at object path `root`; a scene that writes it in itself passes the paths of its garage
    menu and loading popup (the prefab leaves both for the placing scene's code to set)."""
    panel = root + "/Panel"
    # The bar's value v puts its end under tile v of the page: 0 before the first tile, 11 past the last.
    bar_length = (PER_PAGE + 1) * STEP
    path = node("Path", [rect(position=(0, 40 + PATH_Y), size=(bar_length, 22)),
                         image("#111821", "UI/Sprites/RoundedRect", sliced=True),
                         {"type": "Slider", "minValue": 0, "maxValue": PER_PAGE + 1, "value": 0, "interactable": False,
                          "fillRect": ref(panel + "/Page/Path/FillArea/Fill")}], [
        node("FillArea", [stretch()], [node("Fill", [stretch(), image(PATH_GREEN, "UI/Sprites/RoundedRect", sliced=True)])])])
    # The page cuts the tiles sliding in and out at its edges, so they never pass over the arrows.
    page = node("Page", [rect(position=(0, 30), size=(bar_length, 360)), {"type": "RectMask"}], [
        path, node("Levels", [rect(size=(bar_length, 360))], [tile(root, i) for i in range(PER_PAGE)])])
    markers = node("Tabs", [rect(position=(0, -150), size=(PAGES * 56, 40))], [
        node("Tab%d" % (i + 1), [rect(position=((i - (PAGES - 1) / 2) * 56, 0), size=(40, 40))],
             [node("Dot", [rect(size=(26, 26)), image(LOCKED_GRAY, "UI/Sprites/Circle")])]) for i in range(PAGES)])
    promo = node("MoreGames", [rect((0.5, 0), (0, 50), (1200, 90), pivot=(0.5, 0))], [
        node("Caption", [rect((0, 0.5), (160, 0), (320, 90)), label("menus.selectLevel.moreGames", 40, 5, SOFT_TEXT)]),
        wide_button("Promo1", rect((0.5, 0.5), (0, 0), (360, 90)), BLUE, "menus.selectLevel.promo1",
                    (root, "pupSelectLevel", "OnClickAds0"), size=38),
        wide_button("Promo2", rect((1, 0.5), (-200, 0), (360, 90)), PURPLE, "menus.selectLevel.promo2",
                    (root, "pupSelectLevel", "OnClickAds1"), size=38)])
    component = {"type": "pupSelectLevel", "levels": ref(panel + "/Page/Levels"), "tabButtons": ref(panel + "/Tabs"),
                 "levelsProcess": ref(panel + "/Page/Path"), "colorTabHide": LOCKED_GRAY, "colorTabShow": GOLD}
    return popup_root(root, component, (1860, 860), [
        node("Title", [rect((0.5, 1), (0, -76), (1200, 100)), label("menus.selectLevel.title", 72)]),
        round_button("Close", rect((1, 1), (-76, -76), (100, 100)), "UI/Icons/Close", (root, "pupSelectLevel", "OnClose")),
        round_button("Previous", rect((0, 0.5), (64, 70), (96, 96)), "UI/Icons/ArrowLeft",
                     (root, "pupSelectLevel", "OnPreLevelClick")),
        round_button("Next", rect((1, 0.5), (-64, 70), (96, 96)), "UI/Icons/ArrowRight",
                     (root, "pupSelectLevel", "OnNextLevelClick")),
        page, markers,
        node("Hint", [rect(position=(0, -220), size=(1400, 60)), label("menus.selectLevel.hint", 38, color=SOFT_TEXT)]),
        promo], MainMenu=main_menu, Loading=loading)


def about(root="pupAbout", main_menu=None):
    """The about popup at object path `root` (see select_level for `main_menu`)."""
    return popup_root(root, {"type": "pupAbout"}, (1000, 640), [
        node("Title", [rect((0.5, 1), (0, -80), (800, 110)), label("menus.about.title", 76)]),
        round_button("Close", rect((1, 1), (-76, -76), (100, 100)), "UI/Icons/Close", (root, "pupAbout", "OnClose")),
        node("Body", [rect(position=(0, 50), size=(840, 200)), label("menus.about.body", 44, color=SOFT_TEXT)]),
        wide_button("Privacy", rect((0.5, 0), (-210, 130), (380, 120)), BLUE, "menus.about.privacy",
                    (root, "pupAbout", "OnPrivacy")),
        wide_button("MoreGames", rect((0.5, 0), (210, 130), (380, 120)), GREEN, "menus.about.moreGames",
                    (root, "pupAbout", "OnMoreGame"))], MainMenu=main_menu)


def png(width, height, pixel):
    """PNG bytes of an RGBA picture whose pixel (x, y) is pixel(x, y) -> (r, g, b, a)."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def tile_picture(fill, rim):
    """A rounded square with a soft top-to-bottom shade and a lighter rim, smooth at the edges."""
    size, radius, border = 128, 26.0, 6.0

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        qx, qy = max(abs(px - size / 2) - (size / 2 - radius), 0.0), max(abs(py - size / 2) - (size / 2 - radius), 0.0)
        distance = (qx * qx + qy * qy) ** 0.5 - radius  # negative inside
        alpha = min(max(0.5 - distance, 0.0), 1.0)
        rim_part = min(max(distance + border + 0.5, 0.0), 1.0)
        shade = 1.08 - 0.2 * py / size
        colour = [min(255, round((f * (1 - rim_part) + r * rim_part) * shade)) for f, r in zip(fill, rim)]
        return colour + [round(alpha * 255)]
    return png(size, size, pixel)


def menus_demo():
    """The development scene "MenusDemo": a stand-in garage menu with buttons to the level selection and the
    about popup, and the rating popup, over the profile and sound player they work on."""
    menu = "DemoCanvas/Menu"
    entries = [("Levels", BLUE, "menus.selectLevel.title", ("SelectLevel", "pupSelectLevel", "Show")),
               ("About", PURPLE, "menus.about.title", ("About", "pupAbout", "Show")),
               ("RateButton", GREEN, "menus.rate.rate", ("Popups/Rate", "pupRate", "Show"))]
    buttons = [node(name, [rect(position=(0, 160 - 160 * i), size=(520, 130)),
                           panel_image(color, raycast=True),
                           {"type": "Button", "onClick": [{"target": ref(target), "component": c, "method": m},
                                                          {"target": ref(menu), "component": "MenusDemoController",
                                                           "method": "HideMenu"}]}],
                   [node("Label", [stretch(), label(key, 52)])])
               for i, (name, color, key, (target, c, m)) in enumerate(entries)]
    return {"objects": [
        node("GameController", [{"type": "GameController"}]),
        {"name": "AudioController", "prefab": "Audio/AudioController"},
        node("DemoCanvas", canvas(0), [
            node("Backdrop", [stretch(), image("#3a5a78")]),
            node("Menu", [stretch(), {"type": "MenusDemoController", "selectLevel": ref("SelectLevel"),
                                      "about": ref("About"), "rate": ref("Popups/Rate")}], buttons)]),
        dict(select_level("SelectLevel", main_menu=menu), active=False),
        dict(about("About", main_menu=menu), active=False),
        node("Popups", canvas(20), [rate_popup("Popups/Rate", menu)])]}


def main():
    data = data_folder(__doc__)
    write_json(os.path.join(data, "UI", "Popups", "pupSelectLevel.json"), select_level())
    write_json(os.path.join(data, "UI", "Popups", "pupAbout.json"), about())
    write_json(os.path.join(data, "Scenes", "MenusDemo.json"), menus_demo())
    tiles = {"LevelTileClear": ((47, 143, 78), (120, 214, 146)), "LevelTileCurrent": ((214, 150, 30), (255, 226, 120)),
             "LevelTileLocked": ((58, 68, 82), (92, 104, 120))}
    os.makedirs(os.path.join(data, "UI", "Sprites"), exist_ok=True)
    for name, (fill, rim) in tiles.items():
        with open(os.path.join(data, "UI", "Sprites", name + ".png"), "wb") as f:
            f.write(tile_picture(fill, rim))


if __name__ == "__main__":
    main()

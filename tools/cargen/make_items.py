#!/usr/bin/env python3
"""Writes the level items under data/GameItem/: the slot number markers "GameItem/Number/1" up to
"GameItem/Number/12" (seven-segment digits of flat bars lying on the ground, so they read from the driver's
camera without casting a collider), and the light props a car knocks aside ("GameItem/Props/Cone",
"GameItem/Props/Barrier"), each an obstacle that counts a hit; with their materials under
data/Materials/GameItem/.
Run from the repository root: python3 tools/cargen/make_items.py
"""

import os

from datafolder import data_folder, write_json

LARGEST_SLOT_COUNT = 12

# Segments of a digit WIDTH wide and LENGTH long on the ground (x right, z away from the reader), bars BAR wide.
WIDTH, LENGTH, BAR = 0.8, 1.4, 0.18
SEGMENTS = {
    "a": ((0.0, LENGTH / 2), (WIDTH, BAR)), "g": ((0.0, 0.0), (WIDTH, BAR)), "d": ((0.0, -LENGTH / 2), (WIDTH, BAR)),
    "f": ((-WIDTH / 2, LENGTH / 4), (BAR, LENGTH / 2)), "b": ((WIDTH / 2, LENGTH / 4), (BAR, LENGTH / 2)),
    "e": ((-WIDTH / 2, -LENGTH / 4), (BAR, LENGTH / 2)), "c": ((WIDTH / 2, -LENGTH / 4), (BAR, LENGTH / 2)),
}
DIGITS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
          "7": "abc", "8": "abcdefg", "9": "abcdfg"}
DIGIT_PITCH = 1.15
MARKER_MATERIAL = "Materials/GameItem/Number"

MATERIALS = {
    "Number": {"shader": "Standard", "color": [0.97, 0.97, 0.97, 1]},
    "Cone": {"shader": "Standard", "color": [1.0, 0.40, 0.04, 1]},
    "ConeBand": {"shader": "Standard", "color": [0.95, 0.95, 0.95, 1]},
    "Barrier": {"shader": "Standard", "color": [0.86, 0.10, 0.08, 1]},
    "BarrierBand": {"shader": "Standard", "color": [0.95, 0.95, 0.95, 1]},
}


def bar(name, position, scale, material):
    return {"name": name, "position": list(position), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box", "materials": [material],
                            "castShadows": False}]}


def number_marker(number):
    text = str(number)
    first = -DIGIT_PITCH * (len(text) - 1) / 2.0
    digits = []
    for index, digit in enumerate(text):
        x0 = first + DIGIT_PITCH * index
        bars = [bar(segment, (x0 + SEGMENTS[segment][0][0], 0.0, SEGMENTS[segment][0][1]),
                    (SEGMENTS[segment][1][0], 0.02, SEGMENTS[segment][1][1]), MARKER_MATERIAL)
                for segment in DIGITS[digit]]
        digits.append({"name": "Digit" + str(index + 1), "children": bars})
    return {"name": "Number " + text, "children": digits}


# A pushed prop rattles on the bumper; it counts again only after the car has stayed off it this long.
REARM_SECONDS = 1.0


def light_prop(name, mesh, material, size, mass, band_material, band_height, what):
    """A prop a car knocks aside: a light body whose own renderer flashes when it counts a hit; `what` is the
    kind the player reads when it is hit."""
    width, height, depth = size
    band = {"name": "Band", "position": [0, band_height, 0], "scale": [1.02, 0.18, 1.02],
            "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [band_material]}]}
    return {"name": name, "scale": [width, height, depth],
            "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [material]},
                           {"type": "BoxCollider", "size": [1, 1, 1]},
                           {"type": "Rigidbody", "mass": mass, "angularDrag": 0.5},
                           {"type": "CollisionCar", "rearmDelay": REARM_SECONDS, "what": what}],
            "children": [band]}


def write_all(data):
    for name, value in MATERIALS.items():
        write_json(os.path.join(data, "Materials", "GameItem", name + ".material"), value)
    for number in range(1, LARGEST_SLOT_COUNT + 1):
        write_json(os.path.join(data, "GameItem", "Number", str(number) + ".json"), number_marker(number))
    m = lambda name: "Materials/GameItem/" + name
    # Positions are of the prop's centre; a level lifts it by half its height.
    write_json(os.path.join(data, "GameItem", "Props", "Cone.json"),
               light_prop("Cone", "Builtin/Cylinder", m("Cone"), (0.3, 0.6, 0.3), 3.0, m("ConeBand"), 0.15, "cone"))
    write_json(os.path.join(data, "GameItem", "Props", "Barrier.json"),
               light_prop("Barrier", "Builtin/Box", m("Barrier"), (1.2, 0.8, 0.3), 12.0, m("BarrierBand"), 0.1, "barrier"))


def main():
    write_all(data_folder("Writes the slot number markers and light props under data/GameItem/."))


if __name__ == "__main__":
    main()

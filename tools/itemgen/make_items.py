#!/usr/bin/env python3
"""Writes the level items under data/GameItem/: the slot number markers "GameItem/Number/1" up to
"GameItem/Number/12" (seven-segment digits of flat bars lying on the ground, so they read from the driver's
camera without casting a collider), and the light props a car knocks aside ("GameItem/Props/Cone",
"GameItem/Props/Barrier"), each an obstacle that counts a hit; with their materials under
data/Materials/GameItem/.
Run from the repository root: python3 tools/itemgen/make_items.py
Check that the committed files match: python3 tools/itemgen/make_items.py --check
"""

import argparse
import filecmp
import json
import os
import sys
import tempfile

REPOSITORY_DATA = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "data"))
OWNED_FOLDERS = ["GameItem", "Materials/GameItem"]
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


def light_prop(name, mesh, material, size, mass, band_material, band_height):
    """A prop a car knocks aside: a light body whose own renderer flashes when it counts a hit."""
    width, height, depth = size
    band = {"name": "Band", "position": [0, band_height, 0], "scale": [1.02, 0.18, 1.02],
            "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [band_material]}]}
    return {"name": name, "scale": [width, height, depth],
            "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [material]},
                           {"type": "BoxCollider", "size": [1, 1, 1]},
                           {"type": "Rigidbody", "mass": mass, "angularDrag": 0.5},
                           {"type": "CollisionCar", "rearmDelay": REARM_SECONDS}],
            "children": [band]}


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=1)
        f.write("\n")


def write_all(data):
    for name, value in MATERIALS.items():
        write_json(os.path.join(data, "Materials", "GameItem", name + ".material"), value)
    for number in range(1, LARGEST_SLOT_COUNT + 1):
        write_json(os.path.join(data, "GameItem", "Number", str(number) + ".json"), number_marker(number))
    m = lambda name: "Materials/GameItem/" + name
    # Positions are of the prop's centre; a level lifts it by half its height.
    write_json(os.path.join(data, "GameItem", "Props", "Cone.json"),
               light_prop("Cone", "Builtin/Cylinder", m("Cone"), (0.3, 0.6, 0.3), 3.0, m("ConeBand"), 0.15))
    write_json(os.path.join(data, "GameItem", "Props", "Barrier.json"),
               light_prop("Barrier", "Builtin/Box", m("Barrier"), (1.2, 0.8, 0.3), 12.0, m("BarrierBand"), 0.1))


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def check():
    """Rewrites everything into a temporary folder and names each committed file that differs or is extra."""
    problems = []
    with tempfile.TemporaryDirectory(prefix="velmora-itemgen-") as fresh:
        write_all(fresh)
        written = files_under(fresh)
        for path in sorted(written):
            committed = os.path.join(REPOSITORY_DATA, path)
            if not os.path.exists(committed) or not filecmp.cmp(os.path.join(fresh, path), committed, shallow=False):
                problems.append("differs from its generator or is missing: data/" + path)
        for folder in OWNED_FOLDERS:
            for path in sorted(files_under(os.path.join(REPOSITORY_DATA, folder))):
                if os.path.join(folder, path) not in written:
                    problems.append("no generator writes it: data/" + os.path.join(folder, path))
    for problem in problems:
        print(problem)
    print("%d problem(s) in %d generated files" % (len(problems), len(written)))
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description="Writes the level items under data/GameItem/.")
    parser.add_argument("--data", default=REPOSITORY_DATA, help="the data folder to write into")
    parser.add_argument("--check", action="store_true", help="compare the committed files with the generator")
    arguments = parser.parse_args()
    if arguments.check:
        return check()
    write_all(arguments.data)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the level layouts "Data/Levels/Lv N" (data/Data/Levels/Lv N.json) and their materials from the short
descriptions below. Every layout's first child is the start slot (where the car is placed, facing its +Z); the
slots follow the hierarchy the slot components expect: Slots (ListFinishPoint) / Slot N / Marking (the sprite
that is coloured) / Target (the box collider with the FinishPoint), so the number marker of a slot hangs under
Slots at the marking's place. Walls, kerbs, parked cars and props carry CollisionCar; cones and barriers are
light bodies that get knocked aside.

World frame: x to the right, z ahead, y up; a yaw of 0 faces +z and a positive yaw turns toward +x.
Run from the repository root after changing a level: python3 tools/levelgen/make_levels.py
"""

import argparse
import json
import math
import os
import sys

REPOSITORY_DATA = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "data"))
LEVELS = "Data/Levels"
MATERIALS = "Materials/Levels"
# The armed slot's marking differs in shape from the others' (a bold outline with chevrons pointing in), so the
# target reads without its colour.
SLOT_SHAPES = {"armedMarking": "Textures/Markings/SlotArmed", "waitingMarking": "Textures/Markings/Slot"}


# The longest car body of the ten (Car5's, in data/Car). A slot's trigger is placed for it, so every car is in
# the frame when the slot takes it.
LONGEST_CAR = 5.15
# An end band starts this far short of the longest car's leading end with that car centred in the frame.
SLOT_REACH = 0.2
# How far the longest car may still stand over the frame's near line when it reaches the band: about the painted
# line's width. A slot too short for that is refused.
SLOT_NEAR_SLACK = 0.05
# The band stops this short of the far line, so no car has to cross the paint, and is at least this deep, so a
# car at any speed it can park at is caught inside it within a physics step.
SLOT_FAR_GAP = 0.1
SLOT_BAND_DEPTH = 0.2
# A slot this long or longer is a parallel one, parked from its long side; its band starts this far past the
# slot's centre line, toward the far side: near enough that the narrowest car reaches it when it ends a little
# off the centre line (a route's end is followed to within 0.1-0.3 m), which lets a car swinging in be caught
# still turned by up to about 12 degrees.
PARALLEL_LENGTH = 6.5
PARALLEL_BAND_INNER = 0.2


def rounded(values):
    return [round(v, 4) + 0.0 for v in values]


# What the player reads an obstacle as when it is hit (CollisionCar's "what", a key of the hit texts); a solid
# obstacle's kind follows from its name.
SOLID_KINDS = {"Wall": "wall", "Kerb": "wall", "ParkedCar": "parked car", "Container": "container",
               "Pillar": "pillar", "Bollard": "bollard", "Lamp": "post", "SignPost": "post",
               "RampWall": "wall", "ShaftWall": "wall", "ShaftBar": "bar"}


# A body rubbing along a corner parts from it for a moment and touches again; a touch that soon after the last is
# the same scrape, so a solid obstacle counts again only once the car has stayed away this long.
SCRAPE_SECONDS = 0.75


def obstacle(what):
    return {"type": "CollisionCar", "what": what, "rearmDelay": SCRAPE_SECONDS}


def held_ride(start, end, seconds, turn=None):
    """The components of a platform that carries the car from `start` to `end` (turned by `turn` degrees about
    the vertical, when given) over `seconds` once its pad starts it; the level holds the car from the first key
    to the last (MoveLoop's OnStartMove and OnCompleteMove)."""
    moved = {"position": end}
    if turn is not None:
        moved["angles"] = [0, turn, 0]
    return [{"type": "Rigidbody", "isKinematic": True},
            {"type": "MoveLoop", "loop": False},
            {"type": "PlatformAnimator", "enabled": False, "keys": [
                {"time": 0.0, "position": start, "message": "OnStartMove"},
                {"time": 0.5, "position": start},
                dict({"time": 0.5 + seconds}, **moved),
                dict({"time": 1.0 + seconds}, **moved, message="OnCompleteMove")]}]


class Level:
    """One layout under construction: objects in the order they are added, names kept unique."""

    def __init__(self, number, theme):
        self.number = number
        self.name = "Lv %d" % number
        self.theme = theme
        self.start = None
        self.objects = []
        self.slots = []
        self.counts = {}

    def unique(self, base):
        self.counts[base] = self.counts.get(base, 0) + 1
        return "%s%d" % (base, self.counts[base])

    def material(self, role):
        return "%s/%s" % (MATERIALS, THEMES[self.theme][role][0])

    # --- the start and the slots ---
    def start_at(self, x, z, yaw):
        self.start = {"name": "StartPoint", "position": rounded([x, 0.05, z]), "rotation": rounded([0, yaw, 0])}

    def slot(self, x, z, yaw, width=3.0, length=5.6, enter=None, side=None):
        """A parking slot centred at (x, z), its long side along `yaw`; the car parks inside the painted frame.
        `enter` is the end the car comes in by, seen along `yaw`: "back" (behind the centre) or "front"; by
        default the end facing the start. `side` makes it a parallel slot, reached from its "left" or "right"
        long side; by default a slot of PARALLEL_LENGTH or more is parallel, reached from the side facing the
        start. The slot takes the car as soon as any part of it touches its trigger, so the trigger is a band
        across the far end (for a parallel slot only the far side's part of it), which the car's leading end
        reaches only once the whole car is inside the frame."""
        number = len(self.slots) + 1
        turn = math.radians(yaw)
        if side is None and length >= PARALLEL_LENGTH:
            side = "infer"
        if (enter is None or side == "infer") and self.start is None:
            raise ValueError("%s: slot %d needs start_at first, or an explicit enter and side" % (self.name, number))
        if self.start is not None:
            dx, dz = self.start["position"][0] - x, self.start["position"][2] - z
            if enter is None:
                enter = "back" if dx * math.sin(turn) + dz * math.cos(turn) < 0 else "front"
            if side == "infer":
                side = "left" if dx * math.cos(turn) - dz * math.sin(turn) < 0 else "right"
        if enter not in ("back", "front") or side not in (None, "left", "right"):
            raise ValueError("%s: slot %d: enter is 'back' or 'front' (not %r), side 'left', 'right' or None (not %r)" %
                             (self.name, number, enter, side))
        # Along the slot the band starts a little short of the longest car's leading end with that car centred in
        # the frame: a car centred in the frame (as the autopilot parks) has just reached it, and a shorter one
        # drives on a little deeper.
        near, far = LONGEST_CAR / 2 - SLOT_REACH, length / 2 - SLOT_FAR_GAP
        shortest = max(2 * (LONGEST_CAR - near - SLOT_NEAR_SLACK), 2 * (near + SLOT_BAND_DEPTH + SLOT_FAR_GAP))
        if length < shortest - 1e-9:
            raise ValueError("%s: slot %d is %.2f m long; the longest car needs %.2f" % (self.name, number, length, shortest))
        middle = (near + far) / 2 * (1 if enter == "back" else -1)
        # Across a bay the band leaves room to the lines. A parallel slot is open to the lane, so there it covers
        # only the far side's part: a car still swinging in from the lane passes beside it.
        across, breadth = 0.0, width - 1.2
        if side is not None:
            inner, outer = PARALLEL_BAND_INNER, width / 2 - SLOT_FAR_GAP
            across, breadth = (inner + outer) / 2 * (1 if side == "left" else -1), outer - inner
        # The marking lies flat (pitched 90 degrees), so in its frame the slot's length is +y and up is -z.
        position, size = [across, middle, -0.5], [breadth, far - near, 1.0]
        target = {"name": "Target", "position": rounded(position),
                  "components": [{"type": "BoxCollider", "isTrigger": True, "size": rounded(size)},
                                 {"type": "FinishPoint"}]}
        marking = {"name": "Marking", "position": [0, 0.012, 0], "rotation": [90, 0, 0],
                   "components": [{"type": "SpriteRenderer", "sprite": "Textures/Markings/Slot",
                                   "size": rounded([width, length])}],
                   "children": [target]}
        self.slots.append({"name": "Slot%d" % number, "position": rounded([x, 0, z]), "rotation": rounded([0, yaw, 0]),
                           "children": [marking]})

    # --- what the car must not touch ---
    def solid(self, base, mesh, role, x, y, z, size, yaw=0.0, extra=()):
        name = self.unique(base)
        self.objects.append({"name": name, "position": rounded([x, y, z]), "rotation": rounded([0, yaw, 0]),
                             "scale": rounded(size),
                             "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [self.material(role)]},
                                            {"type": "BoxCollider"}, obstacle(SOLID_KINDS[base])] + list(extra)})
        return self.objects[-1]

    def wall(self, x1, z1, x2, z2, height=1.2, thickness=0.4):
        length = math.hypot(x2 - x1, z2 - z1)
        yaw = math.degrees(math.atan2(x2 - x1, z2 - z1))
        self.solid("Wall", "Builtin/Box", "wall", (x1 + x2) / 2, height / 2, (z1 + z2) / 2,
                   (thickness, height, length + thickness), yaw)

    def enclosure(self, x1, z1, x2, z2):
        self.wall(x1, z1, x2, z1)
        self.wall(x2, z1, x2, z2)
        self.wall(x2, z2, x1, z2)
        self.wall(x1, z2, x1, z1)

    def kerb(self, x1, z1, x2, z2):
        length = math.hypot(x2 - x1, z2 - z1)
        yaw = math.degrees(math.atan2(x2 - x1, z2 - z1))
        self.solid("Kerb", "Builtin/Box", "kerb", (x1 + x2) / 2, 0.15, (z1 + z2) / 2, (0.35, 0.3, length), yaw)

    def parked_car(self, x, z, yaw):
        """A parked car: body and cabin, one collider the size of the body. It stays where it is."""
        car = self.solid("ParkedCar", "Builtin/Box", "parked", x, 0.75, z, (1.9, 1.1, 4.6), yaw)
        car["children"] = [{"name": "Cabin", "position": [0, 0.7, -0.1], "scale": rounded([0.9, 0.5, 0.55]),
                            "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box",
                                            "materials": [self.material("glass")]}]}]

    def cone(self, x, z):
        """A traffic cone: light, so a touch knocks it aside (and still counts)."""
        name = self.unique("Cone")
        self.objects.append({"name": name, "position": rounded([x, 0.36, z]), "scale": [0.36, 0.72, 0.36],
                             "components": [{"type": "MeshRenderer", "mesh": "Builtin/Cylinder",
                                             "materials": [self.material("cone")]},
                                            {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 4},
                                            obstacle("cone")]})

    def barrier(self, x, z, yaw):
        name = self.unique("Barrier")
        self.objects.append({"name": name, "position": rounded([x, 0.45, z]), "rotation": rounded([0, yaw, 0]),
                             "scale": [0.3, 0.9, 1.6],
                             "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box",
                                             "materials": [self.material("cone")]},
                                            {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 15},
                                            obstacle("barrier")]})

    def mine(self, x, z):
        """A mine: a trigger a little wider than the disc that shows it."""
        name = self.unique("Mine")
        self.objects.append({"name": name, "position": rounded([x, 0.2, z]),
                             "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.45},
                                            {"type": "Mine"}],
                             "children": [{"name": "Disc", "position": [0, -0.12, 0], "scale": [0.8, 0.16, 0.8],
                                           "components": [{"type": "MeshRenderer", "mesh": "Builtin/Cylinder",
                                                           "materials": [self.material("mine")]}]}]})

    def spinner(self, x, z, arm):
        """A bar turning about its post at 100 degrees a second; the route keeps out of the circle it sweeps."""
        name = self.unique("Spinner")
        self.objects.append({"name": name, "position": rounded([x, 0, z]),
                             "components": [{"type": "Rotate"}],
                             "children": [{"name": "Arm", "position": [0, 0.6, 0], "scale": rounded([0.3, 0.3, arm]),
                                           "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box",
                                                           "materials": [self.material("cone")]},
                                                          {"type": "BoxCollider"}, obstacle("bar")]},
                                          {"name": "Post", "position": [0, 0.45, 0], "scale": [0.4, 0.9, 0.4],
                                           "components": [{"type": "MeshRenderer", "mesh": "Builtin/Cylinder",
                                                           "materials": [self.material("wall")]},
                                                          {"type": "BoxCollider"}, obstacle("post")]}]})

    def lifter(self, x, z, yaw, width, height, timer):
        """A gate that rises and sinks for ever (MoveLoop); the route keeps out of its footprint at every phase."""
        name = self.unique("Gate")
        self.objects.append({"name": name, "position": rounded([x, 0.0, z]), "rotation": rounded([0, yaw, 0]),
                             "components": [{"type": "MoveLoop", "loop": True, "endValue": height, "timer": timer}],
                             "children": [{"name": "Bar", "position": [0, 0.5, 0], "scale": rounded([width, 0.25, 0.35]),
                                           "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box",
                                                           "materials": [self.material("cone")]},
                                                          {"type": "BoxCollider"}, obstacle("bar")]}]})

    def turntable(self, x, z, turn, seconds, rail_gap=3.2, rail_length=7.9, radius=4.5, stop=1.2):
        """A round deck with two rails, open at both ends, that turns by `turn` degrees over `seconds` as soon as
        the car's body reaches the pad whose near edge, the painted stop line, is `stop` ahead of the deck's
        centre; the level holds the car while it turns (MoveLoop's OnStartMove and OnCompleteMove, keyed in the
        animation). The shortest car (3.75 m) reaches the line with its body centred on the deck, give or take
        0.6 m; the longest (5.15 m), held where it touches the line, still has its tail between the rails."""
        name = self.unique("Turntable")
        rail_x = rail_gap / 2 + 0.1
        rails = [{"name": "Rail%d" % (i + 1), "position": rounded([side * rail_x, 0.45, 0]),
                  "scale": rounded([0.2, 0.9, rail_length]),
                  "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box", "materials": [self.material("kerb")]},
                                 {"type": "BoxCollider"}, obstacle("wall")]}
                 for i, side in enumerate((-1, 1))]
        pad = {"name": "Pad", "position": rounded([0, 1.0, stop + 0.25]),
               "components": [{"type": "BoxCollider", "isTrigger": True, "size": rounded([rail_gap - 0.6, 1.4, 0.5])},
                              {"type": "Rotator"}],
               "children": [{"name": "StopLine", "position": [0, -0.965, -0.25], "rotation": [90, 0, 0],
                             "components": [{"type": "SpriteRenderer", "color": [1.0, 0.85, 0.1, 1],
                                             "size": rounded([rail_gap - 0.2, 0.3])}]}]}
        disc = {"name": "Disc", "position": [0, 0, 0], "scale": rounded([2 * radius, 0.04, 2 * radius]),
                "components": [{"type": "MeshRenderer", "mesh": "Builtin/Cylinder",
                                "materials": [self.material("platform")], "castShadows": False}]}
        # Chevrons on the deck between the rails point the way on, before and after the turn.
        chevrons = [{"name": "Arrow%d" % (i + 1), "position": rounded([0, 0.025, dz]), "rotation": [90, 0, 0],
                     "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0.6], "size": [0.5, 1.2]}]}
                    for i, dz in enumerate((-1.6, 0.0))]
        at = rounded([x, 0, z])
        self.objects.append({"name": name, "position": at, "components": held_ride(at, at, seconds, turn),
                             "children": [disc] + chevrons + rails + [pad]})

    def ring(self, x, z, radius, openings, thickness=0.3, step=20.0):
        """A round wall about (x, z) at `radius` (its inner face), broken by `openings`: (bearing, half width) pairs,
        a bearing in degrees from +x toward +z, the half width that of the lane meeting it (to its walls' middle)."""
        centre = radius + thickness / 2
        cuts = sorted((bearing - math.degrees(math.asin(half / centre)), bearing + math.degrees(math.asin(half / centre)))
                      for bearing, half in openings)
        for i, (_, end) in enumerate(cuts):
            start = cuts[(i + 1) % len(cuts)][0] + (360.0 if i + 1 == len(cuts) else 0.0)
            count = max(1, math.ceil((start - end) / step))
            for k in range(count):
                a = math.radians(end + (start - end) * k / count)
                b = math.radians(end + (start - end) * (k + 1) / count)
                self.wall(x + centre * math.cos(a), z + centre * math.sin(a), x + centre * math.cos(b),
                          z + centre * math.sin(b), thickness=thickness)

    def paint(self, x, z, yaw, width, length, colour=(1, 1, 1, 0.85)):
        """A painted line or patch on the ground: lane lines, hatching, decoy bays."""
        self.objects.append({"name": self.unique("Paint"), "position": rounded([x, 0.01, z]),
                             "rotation": rounded([90, yaw, 0]),
                             "components": [{"type": "SpriteRenderer", "color": list(colour),
                                             "size": rounded([width, length])}]})

    # --- the file ---
    def prefab(self, ground):
        (x1, z1, x2, z2) = ground
        slots = {"name": "Slots", "components": [{"type": "ListFinishPoint", "FinishPoints": [
            {"ref": "%s/Slots/%s/Marking/Target" % (self.name, slot["name"])} for slot in self.slots],
            **SLOT_SHAPES}],
                 "children": self.slots}
        floor = {"name": "Ground", "position": rounded([(x1 + x2) / 2, 0, (z1 + z2) / 2]),
                 "components": [{"type": "MeshRenderer", "mesh": "Builtin/Plane", "materials": [self.material("ground")],
                                 "castShadows": False}],
                 "scale": rounded([x2 - x1 + 12, 1, z2 - z1 + 12]),
                 "children": [{"name": "Collider", "position": [0, -0.5, 0],
                               "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]}
        return {"name": self.name, "children": [self.start, floor, slots] + self.objects}


# Materials drawn other than lit, by name (a lamp's glow is its own colour, whatever the light).
SHADERS = {}

# Each theme: a material per role (name, colour). Themes change the look, never the rules.
THEMES = {
    "lot": {"ground": ("LotTarmac", [0.33, 0.34, 0.37, 1]), "wall": ("LotWall", [0.80, 0.80, 0.76, 1]),
            "kerb": ("LotKerb", [0.92, 0.92, 0.92, 1]), "parked": ("LotCar", [0.20, 0.35, 0.70, 1]),
            "glass": ("Glass", [0.12, 0.14, 0.18, 1]), "cone": ("Cone", [1.0, 0.42, 0.05, 1]),
            "mine": ("Mine", [0.15, 0.15, 0.12, 1]), "platform": ("TurntableSteel", [0.36, 0.52, 0.66, 1])},
    "quay": {"ground": ("QuayConcrete", [0.55, 0.54, 0.50, 1]), "wall": ("QuayContainer", [0.70, 0.22, 0.16, 1]),
             "kerb": ("QuayBollard", [0.95, 0.80, 0.10, 1]), "parked": ("QuayCar", [0.85, 0.85, 0.88, 1]),
             "glass": ("Glass", [0.12, 0.14, 0.18, 1]), "cone": ("Cone", [1.0, 0.42, 0.05, 1]),
             "mine": ("Mine", [0.15, 0.15, 0.12, 1]), "platform": ("TurntableSteel", [0.36, 0.52, 0.66, 1])},
    "street": {"ground": ("StreetAsphalt", [0.24, 0.24, 0.26, 1]), "wall": ("StreetBrick", [0.62, 0.32, 0.24, 1]),
               "kerb": ("StreetKerb", [0.75, 0.75, 0.72, 1]), "parked": ("StreetCar", [0.55, 0.10, 0.12, 1]),
               "glass": ("Glass", [0.12, 0.14, 0.18, 1]), "cone": ("Cone", [1.0, 0.42, 0.05, 1]),
               "mine": ("Mine", [0.15, 0.15, 0.12, 1]), "platform": ("TurntableSteel", [0.36, 0.52, 0.66, 1])},
    "deck": {"ground": ("DeckConcrete", [0.46, 0.47, 0.50, 1]), "wall": ("DeckPillar", [0.30, 0.55, 0.62, 1]),
             "kerb": ("DeckKerb", [0.95, 0.85, 0.20, 1]), "parked": ("DeckCar", [0.18, 0.50, 0.25, 1]),
             "glass": ("Glass", [0.12, 0.14, 0.18, 1]), "cone": ("Cone", [1.0, 0.42, 0.05, 1]),
             "mine": ("Mine", [0.15, 0.15, 0.12, 1]), "platform": ("TurntableSteel", [0.36, 0.52, 0.66, 1])},
    "night": {"ground": ("NightTarmac", [0.14, 0.15, 0.19, 1]), "wall": ("NightWall", [0.45, 0.45, 0.55, 1]),
              "kerb": ("NightKerb", [0.85, 0.85, 0.95, 1]), "parked": ("NightCar", [0.60, 0.55, 0.20, 1]),
              "glass": ("Glass", [0.12, 0.14, 0.18, 1]), "cone": ("Cone", [1.0, 0.42, 0.05, 1]),
              "mine": ("Mine", [0.85, 0.10, 0.10, 1]), "platform": ("TurntableSteel", [0.36, 0.52, 0.66, 1])},
}


def level1():
    """Forward with the gas alone: straight ahead into the bay between two parked cars."""
    lv = Level(1, "lot")
    lv.start_at(0, 0, 0)
    lv.slot(0, 21, 0, width=3.4)
    lv.parked_car(-3.1, 21, 0)
    lv.parked_car(3.1, 21, 0)
    for z in range(4, 17, 3):
        lv.paint(0, z, 0, 0.15, 1.5)
    lv.enclosure(-5.5, -6, 5.5, 27)
    return lv, (-5.5, -6, 5.5, 27)


def level2():
    """Backwards with the brake alone: straight back into the bay behind, between stacked containers."""
    lv = Level(2, "quay")
    lv.start_at(0, 0, 0)
    lv.slot(0, -14, 0, width=3.4)
    lv.solid("Container", "Builtin/Box", "wall", -3.6, 1.3, -14, (2.4, 2.6, 6.0))
    lv.solid("Container", "Builtin/Box", "wall", 3.6, 1.3, -14, (2.4, 2.6, 6.0))
    for z in (-4, -7):
        lv.solid("Bollard", "Builtin/Cylinder", "kerb", -4.6, 0.45, z, (0.35, 0.9, 0.35))
        lv.solid("Bollard", "Builtin/Cylinder", "kerb", 4.6, 0.45, z, (0.35, 0.9, 0.35))
    lv.enclosure(-5.5, -20, 5.5, 7)
    return lv, (-5.5, -20, 5.5, 7)


def level3():
    """A turn to the right into a bay off a wide aisle."""
    lv = Level(3, "lot")
    lv.start_at(0, 0, 0)
    lv.slot(7.4, 15, 90, width=3.2)
    lv.parked_car(7.4, 15 - 3.25, 90)
    lv.parked_car(7.4, 15 + 3.25, 90)
    lv.kerb(10.6, 6, 10.6, 24)
    for z in (3, 9, 21):
        lv.paint(7.4, z, 90, 0.15, 5.6)
    lv.enclosure(-5, -6, 11.5, 27)
    return lv, (-5, -6, 11.5, 27)


def level4():
    """Cones line the lane north, then a turn to the left into a bay."""
    lv = Level(4, "street")
    lv.start_at(0, 0, 0)
    for z in range(4, 17, 3):
        lv.cone(-2.8, z)
        lv.cone(2.8, z)
    lv.slot(-12.6, 23, -90, width=3.2)
    lv.parked_car(-12.6, 23 - 3.25, -90)
    lv.parked_car(-12.6, 23 + 3.25, -90)
    lv.barrier(-6, 14, 90)
    lv.enclosure(-16, -6, 5.5, 29)
    return lv, (-16, -6, 5.5, 29)


def level5():
    """An S-bend between parked cars: pass the first row on the right, the second on the left."""
    lv = Level(5, "deck")
    lv.start_at(-2, 0, 0)
    lv.parked_car(-3.6, 10, 90)
    lv.parked_car(-3.6, 12.3, 90)
    lv.parked_car(3.6, 21, 90)
    lv.parked_car(3.6, 23.3, 90)
    lv.solid("Pillar", "Builtin/Box", "wall", -6.0, 1.0, 16.5, (0.8, 2.0, 0.8))
    lv.slot(-1.6, 33, 0, width=3.2)
    lv.parked_car(-5.0, 33, 0)
    lv.parked_car(1.8, 33, 0)
    lv.enclosure(-7, -6, 7, 38)
    return lv, (-7, -6, 7, 38)


def level6():
    """Reverse bay parking: the bay opens to the side of the aisle, between parked cars and before a wall."""
    lv = Level(6, "night")
    lv.start_at(0, 0, 0)
    lv.slot(7.6, 12, 90, width=3.2)
    for dz in (-2.7, 2.7, 5.7):
        lv.parked_car(7.6, 12 + dz, 90)
    lv.paint(7.6, 12 - 5.6, 90, 2.6, 5.2, (1, 1, 1, 0.25))
    lv.enclosure(-6, -6, 11.2, 24)
    return lv, (-6, -6, 10.9, 24)


def level7():
    """Parallel parking at a kerb, in the gap between two parked cars."""
    lv = Level(7, "street")
    lv.start_at(-1.2, -8, 0)
    lv.kerb(4.9, -12, 4.9, 22)
    lv.parked_car(3.3, 2.0, 0)
    lv.parked_car(3.3, 17.0, 0)
    lv.slot(3.1, 9.5, 0, width=2.8, length=7.0)
    lv.enclosure(-7, -14, 5.5, 24)
    return lv, (-7, -14, 5.5, 24)


def level8():
    """Moving obstacles: a turning bar beside the lane and a gate that rises and sinks across the side lane."""
    lv = Level(8, "deck")
    lv.start_at(-2, 0, 0)
    lv.spinner(-0.2, 12, 3.6)
    lv.solid("Pillar", "Builtin/Box", "wall", -6.2, 1.0, 12, (0.8, 2.0, 0.8))
    lv.lifter(-4.3, 22, 90, 3.0, 1.6, 2.0)
    lv.slot(2.6, 30, 0, width=3.2)
    lv.parked_car(-0.8, 30, 0)
    lv.parked_car(6.0, 30, 0)
    lv.enclosure(-7, -6, 8, 35)
    return lv, (-7, -6, 8, 35)


def level9():
    """A turntable: drive onto it up the lane, it turns the car a quarter to the right, drive off into the slot.
    The rails on the deck wall the side lane off from the start in either pose, so the ride is the only way."""
    lv = Level(9, "lot")
    lv.start_at(0, 0, 0)
    table = (0, 15)
    lane = 1.6 + 0.2  # half the lane between the walls' middles: 3.2 m wide inside, as the rails are apart
    lv.turntable(*table, turn=90, seconds=4.0)
    ring = 4.65  # the rails' ends sweep 4.34 m; the ring's wall segments come no nearer than 4.58
    lv.ring(*table, ring, [(-90, lane), (0, lane)])
    meet = math.sqrt((ring + 0.15) ** 2 - lane ** 2)  # where the lanes' walls meet the ring's
    lv.wall(-lane, -4.5, -lane, table[1] - meet)
    lv.wall(lane, -4.5, lane, table[1] - meet)
    lv.wall(-lane, -4.5, lane, -4.5)
    lv.wall(table[0] + meet, table[1] - lane, 19, table[1] - lane)
    lv.wall(table[0] + meet, table[1] + lane, 19, table[1] + lane)
    lv.wall(19, table[1] - lane, 19, table[1] + lane)
    lv.slot(14.8, table[1], 90, width=3.2)
    for z in (4, 7):
        lv.paint(0, z, 0, 0.15, 1.5)
    lv.paint(7.2, table[1], 90, 0.15, 1.5)
    return lv, (-6, -6, 21, 21)


def level10():
    """Three numbered bays among parked cars: back into the tight first one; the others only mark the way."""
    lv = Level(10, "quay")
    lv.start_at(0, 0, 0)
    lv.slot(-7.4, 16, -90, width=3.0)
    lv.slot(7.4, 10, 90, width=3.0)
    lv.slot(7.4, 22, 90, width=3.0)
    lv.parked_car(-7.4, 16 - 2.65, -90)
    lv.parked_car(-7.4, 16 + 2.65, -90)
    lv.parked_car(7.4, 16, 90)
    lv.cone(-3.8, 8)
    lv.cone(-3.8, 24)
    lv.enclosure(-10.8, -6, 10.8, 30)
    return lv, (-10.8, -6, 10.8, 30)


LEVEL_MAKERS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=1)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--data", default=REPOSITORY_DATA,
                        help="the data folder to write into (default: the repository's data/)")
    data = parser.parse_args().data
    import bands  # levels 11 to 49, described with the building blocks; they extend this module's themes

    written = set()
    for make in LEVEL_MAKERS + bands.LEVEL_MAKERS:
        lv, ground = make()
        write_json(os.path.join(data, LEVELS, lv.name + ".json"), lv.prefab(ground))
        for name, colour in THEMES[lv.theme].values():
            if name not in written:
                written.add(name)
                write_json(os.path.join(data, MATERIALS, name + ".material"),
                           {"shader": SHADERS.get(name, "Standard"), "color": colour})


if __name__ == "__main__":
    # Run as the module the band descriptions import, so there is one set of themes and one Level class.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_levels

    make_levels.main()

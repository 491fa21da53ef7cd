"""Building blocks for the level descriptions: rows of bays, kerbs with parked cars, slaloms, dead ends, lamps,
signs and puddles, each placed by a position and a heading so one block serves every layout. A block adds its
objects (and its slot, where it has one) to a `make_levels.Level`.

Headings are yaws in degrees: 0 faces +z, 90 faces +x. A bay's heading is the way a car faces when it has
driven in nose first.
"""

import math

from make_levels import held_ride


def ahead(yaw):
    """The unit ground vector (x, z) a yaw faces."""
    return math.sin(math.radians(yaw)), math.cos(math.radians(yaw))


def offset(x, z, yaw, along, across):
    """The point `along` metres ahead of (x, z) on `yaw` and `across` metres to its right."""
    (fx, fz) = ahead(yaw)
    return x + fx * along + fz * across, z + fz * along - fx * across


def bay_row(lv, x, z, row_yaw, bay_yaw, count, pitch, free, slot=None, slot_width=3.0, lines=True):
    """`count` bays side by side, the first centred on (x, z) and the next `pitch` metres further along
    `row_yaw`; every bay holds a parked car facing `bay_yaw` except those in `free`. `slot` (an index in
    `free`) becomes the level's next slot; `lines` paints the bay separators."""
    (rx, rz) = ahead(row_yaw)
    for i in range(count):
        cx, cz = x + rx * pitch * i, z + rz * pitch * i
        if i == slot:
            lv.slot(cx, cz, bay_yaw, width=slot_width)
        elif i not in free:
            lv.parked_car(cx, cz, bay_yaw)
        if lines and i > 0:
            lv.paint(cx - rx * pitch / 2, cz - rz * pitch / 2, bay_yaw, 0.12, 5.0)


def parallel_row(lv, x, z, yaw, cars, gap_after, gap, slot=True, spacing=5.6, kerb_side=1.0):
    """A kerb with parked cars nose to tail along `yaw`, the first centred on (x, z): `cars` cars, `spacing`
    metres centre to centre, except for a space of `gap` metres bumper to bumper after car `gap_after`, which
    becomes the level's next slot when `slot`. The kerb runs 1.75 m to the right of the line (`kerb_side` -1: left), the cars
    0.2 m towards it and the space's slot on the line."""
    along = 0.0
    for i in range(cars):
        if i > 0:
            along += 4.6 + gap if i == gap_after + 1 else spacing
        if i == gap_after + 1 and slot:
            sx, sz = offset(x, z, yaw, along - 2.3 - gap / 2, 0.0)
            lv.slot(sx, sz, yaw, width=2.8, length=gap)
        cx, cz = offset(x, z, yaw, along, 0.2 * kerb_side)
        lv.parked_car(cx, cz, yaw)
    k1 = offset(x, z, yaw, -4.0, 1.75 * kerb_side)
    k2 = offset(x, z, yaw, along + 4.0, 1.75 * kerb_side)
    lv.kerb(k1[0], k1[1], k2[0], k2[1])


def slalom(lv, x, z, yaw, gates, spacing, swing, width=2.2):
    """Pairs of cones `width` apart (a gate), one pair every `spacing` metres along `yaw` from (x, z), each
    pair shifted `swing` metres to alternate sides, so the way weaves between them."""
    for i in range(gates):
        side = swing if i % 2 == 0 else -swing
        for edge in (-width / 2 - 0.18, width / 2 + 0.18):
            cx, cz = offset(x, z, yaw, spacing * i, side + edge)
            lv.cone(cx, cz)


def cone_line(lv, x1, z1, x2, z2, spacing=3.0):
    """Cones every `spacing` metres from (x1, z1) to (x2, z2): a lane edge to steer by."""
    length = math.hypot(x2 - x1, z2 - z1)
    steps = max(1, int(length / spacing))
    for i in range(steps + 1):
        lv.cone(x1 + (x2 - x1) * i / steps, z1 + (z2 - z1) * i / steps)


def lamp(lv, x, z):
    """A lamp post: a thin pole that counts as an obstacle, its lamp head above reach."""
    pole = lv.solid("Lamp", "Builtin/Cylinder", "wall", x, 1.6, z, (0.25, 3.2, 0.25))
    pole["children"] = [{"name": "Head", "position": [0, 0.52, 0], "scale": [2.4, 0.04, 2.4],
                         "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box",
                                         "materials": [lv.material("lamp")], "castShadows": False}]}]


def puddle(lv, x, z, yaw, width, length):
    """A dark wet patch on the tarmac: paint only, it never counts."""
    lv.paint(x, z, yaw, width, length, (0.05, 0.07, 0.10, 0.55))


def sign(lv, x, z, yaw, vanish_after=0.0):
    """A warning sign on a post beside the way; the board turns to face the camera (AlertOff) and, when
    `vanish_after` is set, goes after that many seconds."""
    lv.solid("SignPost", "Builtin/Cylinder", "wall", x, 0.9, z, (0.15, 1.8, 0.15))
    name = lv.unique("Sign")
    lv.objects.append({"name": name, "position": [round(x, 4) + 0.0, 2.2, round(z, 4) + 0.0],
                       "rotation": [0, round(yaw, 4) + 0.0, 0],
                       "components": [{"type": "AlertOff", "isDestructable": vanish_after > 0,
                                       "DestroyAfter": vanish_after}],
                       "children": [{"name": "Board", "scale": [0.9, 0.9, 0.05],
                                     "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box",
                                                     "materials": [lv.material("sign")]}]}]})


def pickup(lv, x, z):
    """A star that spins on the way (RotateObj) and vanishes when driven through; it never counts."""
    name = lv.unique("Star")
    lv.objects.append({"name": name, "position": [round(x, 4) + 0.0, 0.9, round(z, 4) + 0.0],
                       "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
                                      {"type": "RotateObj"}],
                       "children": [{"name": "Body", "scale": [0.7, 0.7, 0.12],
                                     "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box",
                                                     "materials": [lv.material("sign")], "castShadows": False}]}]})


def container_stack(lv, x, z, yaw, count, length=6.0):
    """Shipping containers end to end along `yaw` from (x, z): a quay's walls."""
    for i in range(count):
        cx, cz = offset(x, z, yaw, i * (length + 0.3), 0)
        lv.solid("Container", "Builtin/Box", "wall", cx, 1.3, cz, (2.4, 2.6, length), yaw)


def pillars(lv, x, z, yaw, count, spacing, size=0.8):
    """Square deck pillars in a line along `yaw` from (x, z)."""
    for i in range(count):
        cx, cz = offset(x, z, yaw, i * spacing, 0)
        lv.solid("Pillar", "Builtin/Box", "wall", cx, 1.2, cz, (size, 2.4, size), yaw)


def turntable_junction(lv, x, z, turn, entry_from, exit_to=None, lane=1.8, ring=4.65):
    """A turntable at (x, z) in a round pit, reached up a walled lane from the south that starts at z =
    `entry_from`; it turns the car by `turn` degrees (90 right, -90 left, 180 round). With `exit_to`, a walled
    lane leaves on the side the car then faces and ends at x = `exit_to`; the rails on the deck close the side
    lane while the car comes in, so the ride is the only way on. `lane` is half a lane, to its walls' middles."""
    lv.turntable(x, z, turn=turn, seconds=4.0)
    exits = [] if exit_to is None else [(0 if turn > 0 else 180, lane)]
    lv.ring(x, z, ring, [(-90, lane)] + exits)
    meet = math.sqrt((ring + 0.15) ** 2 - lane ** 2)  # where the lanes' walls meet the ring's
    lv.wall(x - lane, entry_from, x - lane, z - meet)
    lv.wall(x + lane, entry_from, x + lane, z - meet)
    if exit_to is not None:
        side = 1 if turn > 0 else -1
        lv.wall(x + side * meet, z - lane, exit_to, z - lane)
        lv.wall(x + side * meet, z + lane, exit_to, z + lane)


# --- heights: ramps, raised decks and a car lift. Their driven boxes carry the tag "Drivable", so the route
# planner takes their tops for the ground there; what is under a deck or a ramp is solid or walled off. ---

DRIVABLE = "Drivable"
# A ramp climbs at 1:7 (8 degrees) between two transitions at half that gradient, as real car-park ramps do (1:6
# to 1:8 with transitions), so no joint bends the way by more than about 4 degrees: well inside what every car
# clears at the crest and the foot (the lowest body, Car9's, about 0.3 m up with 1.05 m ahead of its front axle,
# clears 16 degrees at its nose; the longest wheelbase, Car5's 3.15 m under 0.4 m, 28 degrees at its middle).
RAMP_GRADIENT = 1.0 / 7.0
RAMP_TRANSITION = 2.0
RAMP_SLAB = 0.3
PARAPET = 0.9


def _drivable(lv, base, role, x, y, z, size, yaw=0.0, pitch=0.0):
    name = lv.unique(base)
    lv.objects.append({"name": name, "tag": DRIVABLE, "position": [round(v, 4) + 0.0 for v in (x, y, z)],
                       "rotation": [round(pitch, 4) + 0.0, round(yaw, 4) + 0.0, 0.0],
                       "scale": [round(v, 4) + 0.0 for v in size],
                       "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box", "materials": [lv.material(role)]},
                                      {"type": "BoxCollider"}]})
    return lv.objects[-1]


def ramp_length(rise):
    """The ground length a ramp needs to climb `rise` metres."""
    transitions = 2 * RAMP_TRANSITION * RAMP_GRADIENT / 2
    return 2 * RAMP_TRANSITION + (rise - transitions) / RAMP_GRADIENT


def ramp(lv, x, z, yaw, rise, width=3.8):
    """A ramp whose foot is centred on (x, z) at the ground, climbing along `yaw` by `rise` metres; its top edge
    meets a deck of that height `ramp_length(rise)` metres on. Walls from the ground up to a parapet above the
    slope close both sides, so nothing gets under it and nobody drives off."""
    main = ramp_length(rise) - 2 * RAMP_TRANSITION
    sections = [(RAMP_TRANSITION, RAMP_GRADIENT / 2), (main, RAMP_GRADIENT), (RAMP_TRANSITION, RAMP_GRADIENT / 2)]
    along, height = 0.0, 0.0
    for run, gradient in sections:
        climb = run * gradient
        pitch = math.atan(gradient)
        slope = math.hypot(run, climb)
        # The slab's top face runs from (along, height) to (along + run, height + climb); its centre lies half
        # the slab's thickness below the face's middle, square to the slope.
        mid_along = along + run / 2 + math.sin(pitch) * RAMP_SLAB / 2
        mid_height = height + climb / 2 - math.cos(pitch) * RAMP_SLAB / 2
        cx, cz = offset(x, z, yaw, mid_along, 0.0)
        _drivable(lv, "Ramp", "ground", cx, mid_height, cz, (width, RAMP_SLAB, slope), yaw, -math.degrees(pitch))
        # The side walls step up with the slope, a stretch of at most 2 m at a time.
        pieces = max(1, math.ceil(run / 2.0))
        for k in range(pieces):
            a, b = along + run * k / pieces, along + run * (k + 1) / pieces
            top = height + climb * (k + 1) / pieces + PARAPET
            for side in (-1, 1):
                wx, wz = offset(x, z, yaw, (a + b) / 2, side * (width / 2 + 0.15))
                lv.solid("RampWall", "Builtin/Box", "wall", wx, top / 2, wz, (0.3, top, b - a + 0.02), yaw)
        along += run
        height += climb


def deck(lv, x1, z1, x2, z2, height):
    """A raised deck over the rectangle (x1, z1)-(x2, z2): one solid block from the ground to its top, which is
    driven on. Its rim needs parapets (walls raised by `raised`) except where a ramp or a lift meets it."""
    _drivable(lv, "Deck", "ground", (x1 + x2) / 2, height / 2, (z1 + z2) / 2, (x2 - x1, height, z2 - z1))


def raised(lv, height, build):
    """Runs `build()`, which adds objects and slots to `lv` as if on the ground, and lifts what it added by
    `height`: the same pieces standing on a deck."""
    objects, slots = len(lv.objects), len(lv.slots)
    build()
    for item in lv.objects[objects:] + lv.slots[slots:]:
        item["position"][1] = round(item["position"][1] + height, 4) + 0.0


def car_lift(lv, x, z, height, seconds=4.0, width=3.6, length=8.4, stop=1.3):
    """A car lift whose floor is centred on (x, z), entered from the south (-z) at the ground and left to the
    north at `height`, where a deck must meet its north end. The car's body reaching the pad, `stop` ahead of the
    floor's centre, starts the ride (Lift) and the level holds the car until the floor is up (MoveLoop's
    OnStartMove and OnCompleteMove, keyed in the animation): the longest car (5.15 m), held where it touches the
    pad, still has its tail 0.35 m inside the floor, and the shortest (3.75 m) reaches the pad with its body
    centred on the floor. Walls close the shaft's sides
    from the ground up past the deck; a bar over the entrance, above every car's roof, closes the south end once
    the floor is up."""
    name = lv.unique("Lift")
    at = [round(x, 4) + 0.0, 0.0, round(z, 4) + 0.0]
    up = [at[0], round(height, 4) + 0.0, at[2]]
    floor = {"name": "Floor", "tag": DRIVABLE, "position": [0, -0.15, 0], "scale": [width, 0.3, length],
             "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box", "materials": [lv.material("platform")]},
                            {"type": "BoxCollider"}]}
    pad = {"name": "Pad", "position": [0, 1.0, round(stop + 0.25, 4)],
           "components": [{"type": "BoxCollider", "isTrigger": True, "size": [round(width - 0.6, 4), 1.4, 0.5]},
                          {"type": "Lift"}],
           "children": [{"name": "StopLine", "position": [0, -0.99, -0.25], "rotation": [90, 0, 0],
                         "components": [{"type": "SpriteRenderer", "color": [1.0, 0.85, 0.1, 1],
                                         "size": [round(width - 0.2, 4), 0.3]}]}]}
    chevron = {"name": "Arrow", "position": [0, 0.012, -1.0], "rotation": [90, 0, 0],
               "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0.6], "size": [0.5, 1.2]}]}
    lv.objects.append({"name": name, "position": at, "components": held_ride(at, up, seconds),
                       "children": [floor, chevron, pad]})
    top = height + PARAPET
    for side in (-1, 1):
        lv.solid("ShaftWall", "Builtin/Box", "wall", x + side * (width / 2 + 0.2), top / 2, z, (0.3, top, length + 0.4))
    # The bar over the entrance: out of every car's reach at the ground, a rail for the floor once up.
    lv.solid("ShaftBar", "Builtin/Box", "kerb", x, height + 0.3, z - length / 2 - 0.15, (width + 0.7, 0.5, 0.2))

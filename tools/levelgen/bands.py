"""Levels 11 to 49, in the bands of the licence classes (11-20 "B", 21-30 "C", 31-40 "S", 41-49 the last).
Each band opens with a breather and brings at most one new idea, first alone and then combined:
  11-20 angled bays; 21-30 parallel parking between cars in the street; 31-40 mines among the bays, with
  turning bars and rising gates on the way; 41-49 everything at its tightest, the numbered bay among look-alike
  decoys. Level 9's turntable comes back in 33 (a quarter turn into a hall) and 46 (a half turn in a dead end);
  ramps climb to raised decks in 39 and 44, and a car lift carries the car up to a deck in 47.
The geometry follows real car parks: bays 2.4-3.0 m between parked cars, aisles 5-9 m, kerbside spaces 6.5-8 m.
"""

import functools

import make_levels as base
from blocks import (bay_row, car_lift, cone_line, container_stack, deck, lamp, parallel_row, pickup, pillars,
                    puddle, raised, ramp, ramp_length, sign, slalom, turntable_junction)

Level = base.Level

# Lamps and signs in every theme, and the rain-dark tarmac; themes change the look, never the rules.
for theme in base.THEMES.values():
    theme.setdefault("lamp", ("LampLight", [1.0, 0.93, 0.70, 1]))
    theme.setdefault("sign", ("SignBlue", [0.10, 0.38, 0.90, 1]))
base.SHADERS["LampLight"] = "Unlit"
base.THEMES["rain"] = {
    "ground": ("RainTarmac", [0.17, 0.18, 0.20, 1]), "wall": ("RainWall", [0.52, 0.55, 0.58, 1]),
    "kerb": ("RainKerb", [0.78, 0.80, 0.82, 1]), "parked": ("RainCar", [0.30, 0.30, 0.34, 1]),
    "glass": ("Glass", [0.12, 0.14, 0.18, 1]), "cone": ("Cone", [1.0, 0.42, 0.05, 1]),
    "mine": ("Mine", [0.15, 0.15, 0.12, 1]), "lamp": ("LampLight", [1.0, 0.93, 0.70, 1]),
    "sign": ("SignBlue", [0.10, 0.38, 0.90, 1]), "platform": ("TurntableSteel", [0.36, 0.52, 0.66, 1])}

# The sky, fog and sun of the themes that change them: a level carries its own, which the renderer prefers to
# the scene's. The sun stands where the scene's does.
ENVIRONMENTS = {
    "night": ({"ambientSkyColor": [0.34, 0.36, 0.50, 1], "ambientGroundColor": [0.20, 0.20, 0.24, 1],
               "fogColor": [0.05, 0.06, 0.10, 1], "fogStartDistance": 25, "fogEndDistance": 90,
               "skyTopColor": [0.02, 0.03, 0.08, 1], "skyHorizonColor": [0.08, 0.09, 0.16, 1],
               "skyGroundColor": [0.05, 0.05, 0.06, 1]},
              {"color": [0.62, 0.68, 0.90, 1], "intensity": 0.75, "shadowStrength": 0.5}),
    "rain": ({"ambientSkyColor": [0.45, 0.48, 0.52, 1], "ambientGroundColor": [0.30, 0.30, 0.32, 1],
              "fogColor": [0.50, 0.53, 0.56, 1], "fogStartDistance": 15, "fogEndDistance": 80,
              "skyTopColor": [0.38, 0.41, 0.46, 1], "skyHorizonColor": [0.55, 0.57, 0.60, 1],
              "skyGroundColor": [0.35, 0.36, 0.38, 1]},
             {"color": [0.75, 0.78, 0.82, 1], "intensity": 0.55, "shadowStrength": 0.35}),
}


def themed(make):
    """The level `make` builds, with its theme's sky, fog and sun where the theme has them."""
    @functools.wraps(make)
    def made():
        lv, ground = make()
        if lv.theme in ENVIRONMENTS:
            settings, light = ENVIRONMENTS[lv.theme]
            lv.objects.append({"name": "Environment", "components": [dict({"type": "RenderSettings"}, **settings)]})
            lv.objects.append({"name": "Sun", "rotation": [48, 140, 0],
                               "components": [dict({"type": "Light", "shadowDistance": 50}, **light)]})
        return lv, ground
    return made


# --- 11-20: bays in rows; the new idea is the angled bay ---

def level11():
    """A breather: a row of bays on the right, one free; a wide aisle."""
    lv = Level(11, "lot")
    lv.start_at(0, 0, 0)
    bay_row(lv, 8, 4, 0, 90, 6, 3.0, free={3}, slot=3)
    bay_row(lv, -8, 4, 0, -90, 6, 3.0, free=set())
    sign(lv, -2.5, 3, 0, vanish_after=8)
    lv.enclosure(-11.2, -6, 11.2, 25)
    return lv, (-11.2, -6, 11.2, 25)


def level12():
    """Reverse into the free bay behind you, between containers on the quay."""
    lv = Level(12, "quay")
    lv.start_at(2, 8, 0)
    bay_row(lv, -6.5, -12, 0, -90, 5, 2.9, free={1}, slot=1)
    container_stack(lv, 6.6, -12, 0, 5)
    lv.enclosure(-9.6, -16, 8.2, 20)
    return lv, (-9.6, -16, 8.2, 20)


def level13():
    """Angled bays: a row at 60 degrees off the aisle, the free one halfway along."""
    lv = Level(13, "street")
    lv.start_at(-1.5, -6, 0)
    bay_row(lv, 5.5, 6, 0, 60, 8, 3.1, free={5}, slot=5)
    lv.kerb(8.8, 2, 8.8, 32)
    cone_line(lv, -4.5, 4, -4.5, 32, 4.0)
    lv.enclosure(-7, -12, 9.5, 36)
    return lv, (-7, -12, 9.5, 36)


def level14():
    """A slalom of cone gates down the lane, then the bay across its end."""
    lv = Level(14, "lot")
    lv.start_at(0, 0, 0)
    slalom(lv, 0, 8, 0, 4, 8.0, 1.1, width=3.6)
    bay_row(lv, -3.0, 45, 90, 0, 3, 3.0, free={1}, slot=1)
    lv.enclosure(-7, -6, 7, 49)
    return lv, (-7, -6, 7, 49)


def level15():
    """Angled bays on both sides of a one-way aisle; the free one is on the left, at 45 degrees."""
    lv = Level(15, "night")
    lv.start_at(0, -2, 0)
    bay_row(lv, -5.4, 6, 0, -45, 8, 3.6, free={6}, slot=6)
    bay_row(lv, 5.4, 6, 0, 45, 8, 3.6, free=set())
    for z in (2, 14, 26):
        lamp(lv, 0, z + 4.5)
    lv.enclosure(-8.6, -8, 8.6, 37)
    return lv, (-8.6, -8, 8.6, 37)


def level16():
    """A dead end between deck pillars, the free bay on its right just short of the end wall."""
    lv = Level(16, "deck")
    lv.start_at(0, 0, 0)
    pillars(lv, -3.6, 4, 0, 5, 7.0)
    pillars(lv, 3.8, 4, 0, 4, 6.0)
    bay_row(lv, 7.0, 29, 0, 90, 3, 2.9, free={1}, slot=1)
    lv.enclosure(-6, -6, 10.3, 39)
    return lv, (-6, -6, 10.3, 39)


def level17():
    """Two facing rows across a narrower aisle; the free bay is in the far row, at night among lamps."""
    lv = Level(17, "night")
    lv.start_at(5, -9, -90)
    bay_row(lv, -4.2, 9.4, 90, 0, 4, 2.8, free={0}, slot=0)
    bay_row(lv, -4.2, -2.2, 90, 180, 4, 2.8, free=set())
    lamp(lv, 10, 3.6)
    lamp(lv, -10, 3.6)
    lv.enclosure(-11.5, -13, 11.5, 12.6)
    return lv, (-11.5, -13, 11.5, 12.6)


def level18():
    """Rain: weave through parked cars left and right, then back into an angled bay."""
    lv = Level(18, "rain")
    lv.start_at(0, 0, 0)
    lv.parked_car(-2.6, 9, 90)
    lv.parked_car(2.6, 17, 90)
    lv.parked_car(-2.6, 25, 90)
    bay_row(lv, -4.3, 34, 0, -60, 3, 3.1, free={1}, slot=1)
    for (x, z) in ((1.5, 6), (-1, 14), (2, 22), (0, 30)):
        puddle(lv, x, z, 30, 1.8, 3.0)
    lv.enclosure(-7.5, -6, 6, 44)
    return lv, (-7.5, -6, 6, 44)


def level19():
    """Three numbered bays in the container yard: the first is the one that counts, the others mark the way."""
    lv = Level(19, "quay")
    lv.start_at(0, 0, 0)
    bay_row(lv, -7.2, 8, 0, -90, 5, 2.9, free={1, 3}, slot=3)
    lv.slot(-7.2, 10.9, -90, width=3.0)
    bay_row(lv, 7.2, 8, 0, 90, 5, 2.9, free={2})
    lv.slot(7.2, 13.8, 90, width=3.0)
    container_stack(lv, 0, 30, 90, 1)
    lv.enclosure(-10.4, -6, 10.4, 33)
    return lv, (-10.4, -6, 10.4, 33)


def level20():
    """The band's test: cone gates in the rain, then back into an angled bay between two cars."""
    lv = Level(20, "rain")
    lv.start_at(1, -8, 0)
    slalom(lv, 1, 0, 0, 4, 7.0, 1.0, width=3.2)
    bay_row(lv, -4.2, 26, 0, 135, 4, 3.4, free={2}, slot=2)
    lv.kerb(-7.2, 20, -7.2, 40)
    puddle(lv, 0, 32, 0, 2.5, 4.0)
    lv.enclosure(-8, -14, 5.5, 42)
    return lv, (-8, -14, 5.5, 42)


LEVEL_MAKERS = [level11, level12, level13, level14, level15, level16, level17, level18, level19, level20]


# --- 21-30: tighter bays and longer ways; the new idea is parallel parking in a street lined with cars ---

def level21():
    """A breather: a long open lane, round the cones' end and into a generous bay on the far wall."""
    lv = Level(21, "lot")
    lv.start_at(6, -4, 0)
    bay_row(lv, 10, 8, 0, 90, 4, 3.0, free=set())
    cone_line(lv, 2, 2, 2, 20, 4.5)
    bay_row(lv, -9.5, 18, 0, -90, 4, 3.1, free={1}, slot=1)
    lv.enclosure(-13, -8, 13, 35)
    return lv, (-13, -8, 13, 35)


def level22():
    """Parallel parking between cars at a city kerb: an 8 m space on the right."""
    lv = Level(22, "street")
    lv.start_at(-1.5, -16, 0)
    parallel_row(lv, 3.0, 4, 0, 4, 1, 8.0)
    lv.enclosure(-5, -20, 5.2, 34)
    return lv, (-5, -20, 5.2, 34)


def level23():
    """Parallel on the left along the quay edge, between cars and stacked containers."""
    lv = Level(23, "quay")
    lv.start_at(1.5, -20, 0)
    parallel_row(lv, -3.0, 2, 0, 4, 2, 7.8, kerb_side=-1)
    container_stack(lv, 4.6, -16, 0, 7)
    lv.enclosure(-5.2, -24, 6.2, 36)
    return lv, (-5.2, -24, 6.2, 36)


def level24():
    """Back into a tight bay in a row of the deck: 6.5 m of aisle between pillars and parked cars."""
    lv = Level(24, "deck")
    lv.start_at(-17.5, -4.5, 90)
    bay_row(lv, -6.2, 4.0, 90, 0, 9, 2.7, free={7}, slot=7)
    pillars(lv, -18, -7.9, 90, 9, 4.6)
    lv.enclosure(-21, -9, 19, 7.3)
    return lv, (-21, -9, 19, 7.3)


def level25():
    """Weave down a street with cars parked on both sides, then parallel park on the right."""
    lv = Level(25, "street")
    lv.start_at(0, -18, 0)
    parallel_row(lv, -4.0, -10, 0, 4, 0, 0, slot=False, spacing=7.5, kerb_side=-1)
    parallel_row(lv, 3.4, 2, 0, 5, 2, 7.8)
    lv.enclosure(-6, -22, 5.6, 40)
    return lv, (-6, -22, 5.6, 40)


def level26():
    """At night: up a street lined with cars, round the corner, and into an angled bay."""
    lv = Level(26, "night")
    lv.start_at(-8, -10, 0)
    parallel_row(lv, -11.2, -6, 0, 4, 0, 0, slot=False, kerb_side=-1)
    bay_row(lv, -5.5, 18.5, 90, 45, 5, 3.4, free={2}, slot=2)
    for z in (-4, 8):
        lamp(lv, -4.8, z)
    lamp(lv, 8, 12)
    lv.enclosure(-13, -14, 11, 23)
    return lv, (-13, -14, 11, 23)


def level27():
    """Rain on a one-way street: parallel park on the left, an 8 m space between two cars."""
    lv = Level(27, "rain")
    lv.start_at(1.0, -20, 0)
    parallel_row(lv, -3.2, 0, 0, 5, 2, 8.0, kerb_side=-1)
    for z in (-12, 4, 14, 26):
        puddle(lv, 0.5, z, 10, 2.0, 3.5)
    lv.enclosure(-5.4, -24, 4.6, 40)
    return lv, (-5.4, -24, 4.6, 40)


def level28():
    """The last bay of a row, against the end wall: in past the corner, back out and around."""
    lv = Level(28, "lot")
    lv.start_at(-6, -10.8, 90)
    bay_row(lv, -6.5, 5.4, 90, 0, 6, 2.7, free={5}, slot=5)
    bay_row(lv, -6.5, -5.4, 90, 180, 6, 2.7, free=set())
    lv.enclosure(-12, -14, 9.8, 8.6)
    return lv, (-12, -14, 9.8, 8.6)


def level29():
    """Numbered spaces along the quay: the first is a kerbside space, the others mark bays across the way."""
    lv = Level(29, "quay")
    lv.start_at(-1.5, -18, 0)
    parallel_row(lv, 3.2, -2, 0, 5, 3, 8.2)
    lv.slot(-4.7, 10, -90, width=3.0)
    lv.slot(-4.7, 20, -90, width=3.0)
    container_stack(lv, -6.0, 1, 0, 1)
    container_stack(lv, -6.0, 15, 0, 1, length=5.0)
    container_stack(lv, -6.0, 26, 0, 1, length=5.0)
    lv.enclosure(-7.6, -22, 5.4, 34)
    return lv, (-7.6, -22, 5.4, 34)


def level30():
    """The band's test: an S-bend between parked cars in the street, then a 7.4 m kerbside space."""
    lv = Level(30, "street")
    lv.start_at(-2.5, -10, 0)
    lv.parked_car(-2.0, 0, 90)
    lv.parked_car(2.2, 8, 90)
    parallel_row(lv, 3.2, 16, 0, 4, 1, 7.4)
    lv.enclosure(-5.4, -14, 5.4, 50)
    return lv, (-5.4, -14, 5.4, 50)


LEVEL_MAKERS += [level21, level22, level23, level24, level25, level26, level27, level28, level29, level30]


# --- 31-40: longer ways with things that move or blow up; the new idea is mines among the bays ---

def level31():
    """A breather: a long sweep round the car park collecting spinning stars, into a wide bay."""
    lv = Level(31, "lot")
    lv.start_at(-9, -8, 0)
    bay_row(lv, -3.0, 4.5, 90, 0, 3, 3.0, free=set())
    bay_row(lv, -3.0, -2.6, 90, 180, 3, 3.0, free=set())
    bay_row(lv, 9.5, 18, 0, 90, 3, 3.2, free={1}, slot=1)
    for (x, z) in ((-9, 2), (-7, 12), (0, 15), (5, 19)):
        pickup(lv, x, z)
    sign(lv, -11.5, -4, 0, vanish_after=8)
    lv.enclosure(-13, -12, 12.8, 27)
    return lv, (-13, -12, 12.8, 27)


def level32():
    """Mines among the bays: a lit row at night, mines in its empty bays, and the free one at the end."""
    lv = Level(32, "night")
    lv.start_at(0, -20, 0)
    bay_row(lv, 5.6, -2, 0, 90, 8, 2.8, free={1, 3, 5, 7}, slot=7)
    for i in (1, 3, 5):
        lv.mine(5.6, -2 + 2.8 * i)
        lv.mine(4.0, -2 + 2.8 * i)
    bay_row(lv, -5.6, -2, 0, -90, 8, 2.8, free=set())
    for z in (-6, 6, 18):
        lamp(lv, 0, z)
    lv.enclosure(-8.8, -24, 8.8, 24)
    return lv, (-8.8, -24, 8.8, 24)


def level33():
    """A turntable at the top of the ramp lane turns the car a quarter left, into a deck hall with a turning bar
    and a row of bays; the rails close the hall's lane until the deck has turned."""
    lv = Level(33, "deck")
    lv.start_at(0, 0, 0)
    turntable_junction(lv, 0, 15, -90, -4.5, exit_to=-12)
    lv.wall(-1.8, -4.5, 1.8, -4.5)
    bay_row(lv, -27.0, 6.6, 0, -90, 6, 2.8, free={4}, slot=4)
    lv.spinner(-19.5, 21.5, 3.0)
    lv.wall(-12, 3, -12, 13.2)
    lv.wall(-12, 16.8, -12, 27)
    lv.wall(-12, 27, -30.2, 27)
    lv.wall(-30.2, 27, -30.2, 3)
    lv.wall(-30.2, 3, -12, 3)
    return lv, (-31, -6, 6, 28)


def level34():
    """A gate rises and sinks across the quay's side lane; the way round it leads to a kerbside space."""
    lv = Level(34, "quay")
    lv.start_at(-3, -22, 0)
    container_stack(lv, 0.6, -22, 0, 5)
    lv.lifter(-3.0, 12, 0, 4.6, 1.5, 2.0)
    parallel_row(lv, 7.0, 0, 0, 4, 1, 7.2)
    lv.enclosure(-5.6, -26, 9.0, 27)
    return lv, (-5.6, -26, 9.0, 27)


def level35():
    """Rain and mines: a field of them before an angled row, the free bay between two cars near its end."""
    lv = Level(35, "rain")
    lv.start_at(4, -22, 15)
    for (x, z) in ((-3.5, -4), (0.5, -2), (4.5, -4.5), (-1.5, 4), (3, 6), (-5, 8)):
        lv.mine(x, z)
    bay_row(lv, -4.6, 14, 90, 150, 5, 3.2, free={3}, slot=3)
    for (x, z) in ((2, -8), (-2, 1), (1, 10)):
        puddle(lv, x, z, 20, 2.0, 3.0)
    lv.enclosure(-9, -26, 12, 20)
    return lv, (-9, -26, 12, 20)


def level36():
    """Two turning bars in a narrow street, then a 7 m kerbside space between the cars beyond them."""
    lv = Level(36, "street")
    lv.start_at(0, -18, 0)
    lv.spinner(-3.0, -6, 2.8)
    lv.spinner(3.0, 4, 2.8)
    parallel_row(lv, 3.2, 14, 0, 4, 1, 7.0)
    lv.enclosure(-5.6, -22, 5.6, 42)
    return lv, (-5.6, -22, 5.6, 42)


def level37():
    """Rows of mines make a slalom; at the end, back into a bay between two cars."""
    lv = Level(37, "lot")
    lv.start_at(3, -14, 0)
    rows = ((-6, (-6.0, 1.0)), (3, (-1.0, 6.0)), (12, (-6.0, 1.0)))
    for z, (left, right) in rows:
        for i in range(11):
            x = -6.5 + 1.3 * i
            if left <= x <= right:
                lv.mine(x, z)
    bay_row(lv, -3.0, 26.5, 90, 0, 4, 2.8, free={2}, slot=2)
    lv.enclosure(-7.5, -18, 7.5, 30)
    return lv, (-7.5, -18, 7.5, 30)


def level38():
    """At night: a rising gate and a turning bar guard three numbered bays; only the first counts."""
    lv = Level(38, "night")
    lv.start_at(9.5, -20, 0)
    lv.lifter(-8, 0, 0, 4.2, 1.5, 1.6)
    pillars(lv, 5.5, -16, 0, 2, 5.0)
    bay_row(lv, -4.0, 9, 90, 0, 5, 2.8, free={1, 3}, slot=3)
    lv.slot(-1.2, 9, 0, width=3.0)
    lv.spinner(3.0, -2, 3.0)
    lv.slot(9.5, -6, 90, width=3.0)
    for (x, z) in ((-4, -4), (6, 4)):
        lamp(lv, x, z)
    lv.enclosure(-10.4, -24, 12.4, 12.2)
    return lv, (-10.4, -24, 12.4, 12.2)


def level39():
    """Up a ramp to the raised deck, round its pillars and the mines beyond them, into a bay 3.3 m between cars."""
    lv = Level(39, "deck")
    height = 1.8
    lv.start_at(-9, -36, 0)
    foot = -16.2 - ramp_length(height)
    ramp(lv, -9, foot, 0, height)
    deck(lv, -12.2, -16.2, 12.2, 13.8, height)

    def upstairs():
        pillars(lv, -4.5, -12, 0, 4, 6.0)
        bay_row(lv, 2.5, 10.4, 90, 0, 4, 2.6, free={2}, slot=2)
        for (x, z) in ((-0.5, -6), (3, -9), (7.5, -5), (-3.5, 3)):
            lv.mine(x, z)
        lv.wall(-1, -1.2, 10, -1.2)
        # The deck's parapets, open where the ramp comes up.
        lv.wall(-12, -16, -11.4, -16)
        lv.wall(-6.6, -16, 12, -16)
        lv.wall(12, -16, 12, 13.6)
        lv.wall(12, 13.6, -12, 13.6)
        lv.wall(-12, 13.6, -12, -16)
    raised(lv, height, upstairs)
    # The walled lane at the ground that leads to the ramp's foot.
    lv.wall(-11.05, -40, -11.05, foot)
    lv.wall(-6.95, -40, -6.95, foot)
    lv.wall(-11.05, -40, -6.95, -40)
    return lv, (-12.2, -40.2, 12.2, 13.8)


def level40():
    """The band's test: a turning bar, a mine field, and a 7.1 m kerbside space in the rain."""
    lv = Level(40, "rain")
    lv.start_at(-1.5, -20, 0)
    lv.spinner(-2.6, -8, 2.6)
    for (x, z) in ((1.5, -2), (-3, 3), (0.5, 8)):
        lv.mine(x, z)
    parallel_row(lv, 3.2, 14, 0, 4, 1, 7.1)
    lv.enclosure(-5.4, -24, 5.4, 44)
    return lv, (-5.4, -24, 5.4, 44)


LEVEL_MAKERS += [level31, level32, level33, level34, level35, level36, level37, level38, level39, level40]


# --- 41-49: everything at its tightest; the new idea is the numbered bay among look-alike decoys ---

def level41():
    """A breather on the quay: a long run past the containers to a roomy bay on the right."""
    lv = Level(41, "quay")
    lv.start_at(-6, -24, 0)
    container_stack(lv, -9.6, -22, 0, 5)
    container_stack(lv, 0.8, -16, 0, 3)
    bay_row(lv, 9.2, 4, 0, 90, 4, 3.1, free={2}, slot=2)
    for (x, z) in ((-6, -8), (-4, 4)):
        pickup(lv, x, z)
    lv.enclosure(-11.2, -28, 12.4, 19)
    return lv, (-11.2, -28, 12.4, 19)


def level42():
    """Look-alike bays 3.4 m between cars: a long row with four empty ones, and only the numbered first counts."""
    lv = Level(42, "lot")
    lv.start_at(-10, -10.8, 90)
    bay_row(lv, -9.0, 5.35, 90, 0, 8, 2.65, free={1, 3, 5, 7}, slot=5)
    for i in (1, 3, 7):
        lv.slot(-9.0 + 2.65 * i, 5.35, 0, width=2.65)
    bay_row(lv, -9.0, -5.35, 90, 180, 8, 2.65, free=set())
    sign(lv, -13.0, 0, 90, vanish_after=10)
    lv.enclosure(-14.5, -14.8, 14.5, 8.9)
    return lv, (-14.5, -14.8, 14.5, 8.9)


def level43():
    """Two turning bars in a long street, then a 7.1 m kerbside space between cars."""
    lv = Level(43, "street")
    lv.start_at(-1.5, -28, 0)
    lv.spinner(2.6, -16, 2.6)
    lv.spinner(-2.6, -4, 2.6)
    parallel_row(lv, -4.0, -28, 0, 4, 0, 0, slot=False, spacing=6.0, kerb_side=-1)
    parallel_row(lv, 3.2, 10, 0, 4, 1, 7.1)
    lv.enclosure(-5.6, -32, 5.4, 40)
    return lv, (-5.6, -32, 5.4, 40)


def level44():
    """The deck's S, two metres up: a ramp from the street, then down one aisle, round the rows' end and back
    along the next, into a bay 3.3 m wide."""
    lv = Level(44, "deck")
    height = 2.0
    lv.start_at(-30.5, -16.4, 90)
    foot = -12.7 - ramp_length(height)
    ramp(lv, foot, -16.4, 90, height)
    deck(lv, -12.7, -19.7, 14.2, 8.9, height)

    def upstairs():
        bay_row(lv, -9.0, -11.5, 90, 0, 8, 2.35, free=set())
        pillars(lv, -9.0, -8.6, 90, 4, 5.2, size=0.6)
        bay_row(lv, -9.0, -5.7, 90, 180, 8, 2.35, free=set())
        bay_row(lv, -9.0, 5.4, 90, 0, 8, 2.6, free={2}, slot=2)
        # The deck's parapets, open where the ramp comes up.
        lv.wall(-12.5, -19.5, 14, -19.5)
        lv.wall(14, -19.5, 14, 8.7)
        lv.wall(14, 8.7, -12.5, 8.7)
        lv.wall(-12.5, 8.7, -12.5, -13.8)
        lv.wall(-12.5, -19.0, -12.5, -19.5)
    raised(lv, height, upstairs)
    # The walled lane at the ground that leads to the ramp's foot.
    lv.wall(-34, -18.45, foot, -18.45)
    lv.wall(-34, -14.35, foot, -14.35)
    lv.wall(-34, -18.45, -34, -14.35)
    return lv, (-34.2, -19.7, 14.2, 8.9)


def level45():
    """At night: mines, a rising gate and a turning bar before a row of tight 45-degree bays."""
    lv = Level(45, "night")
    lv.start_at(7.5, -23, -90)
    for (x, z) in ((-8, -10), (-4.5, -14), (0.5, -17), (4.5, -12), (8, -8), (-1, -8), (-6, -2)):
        lv.mine(x, z)
    lv.lifter(7.4, -1, 0, 4.0, 1.5, 1.8)
    lv.spinner(1.5, -2.5, 3.0)
    bay_row(lv, -7.5, 9.5, 90, 45, 5, 3.3, free={3}, slot=3)
    for (x, z) in ((-10, 4), (10, -16)):
        lamp(lv, x, z)
    lv.enclosure(-11, -26, 11, 14)
    return lv, (-11, -26, 11, 14)


def level46():
    """Rain in a dead-end street with a turntable at its end: ride it round, come back down and park in the
    bay between the cars on the right."""
    lv = Level(46, "rain")
    lv.start_at(0, -1, 0)
    turntable_junction(lv, 0, 16, 180, 4.5)
    bay_row(lv, -5.4, -12, 0, -90, 3, 2.6, free={1}, slot=1)
    lv.parked_car(3.0, -6, 0)
    for (x, z) in ((0, 0), (-2, -9)):
        puddle(lv, x, z, 0, 2.0, 3.5)
    lv.wall(-8.5, 4.5, -1.8, 4.5)
    lv.wall(1.8, 4.5, 5, 4.5)
    lv.wall(5, 4.5, 5, -17)
    lv.wall(5, -17, -8.5, -17)
    lv.wall(-8.5, -17, -8.5, 4.5)
    return lv, (-8.5, -17, 5, 21)


def level47():
    """Through the container yard's lanes to the car lift, up to the terminal's deck and into the numbered bay
    among look-alikes."""
    lv = Level(47, "quay")
    height = 2.4
    lv.start_at(-9.5, -22, 0)
    container_stack(lv, -5.2, -24, 0, 3)
    container_stack(lv, 0.8, -16, 0, 3)
    container_stack(lv, -8.0, 9.0, 90, 2, length=5.0)
    lv.wall(-12, -28, 11.4, -28)
    lv.wall(11.4, -28, 11.4, 12)
    lv.wall(-12, 12, -12, -28)
    lv.wall(-12, 12, 4.3, 12)
    lv.wall(8.7, 12, 11.4, 12)
    car_lift(lv, 6.5, 16.4, height)
    deck(lv, -12.2, 20.6, 11.6, 44.0, height)

    def upstairs():
        pillars(lv, -8.0, 30.0, 90, 4, 5.5)
        bay_row(lv, -9.0, 38.5, 90, 0, 8, 2.6, free={1, 4, 6}, slot=4)
        for i in (1, 6):
            lv.slot(-9.0 + 2.6 * i, 38.5, 0, width=2.6)
        # The deck's parapets, open where the lift comes up.
        lv.wall(-12, 20.8, 4.3, 20.8)
        lv.wall(8.7, 20.8, 11.4, 20.8)
        lv.wall(11.4, 20.8, 11.4, 43.8)
        lv.wall(11.4, 43.8, -12, 43.8)
        lv.wall(-12, 43.8, -12, 20.8)
    raised(lv, height, upstairs)
    return lv, (-12.2, -28.2, 11.6, 44.0)


def level48():
    """The street at its hardest: a turning bar, a mine on each side and a 7.5 m space on the left."""
    lv = Level(48, "street")
    lv.start_at(1.5, -30, 0)
    lv.spinner(-2.4, -18, 2.6)
    lv.mine(2.6, -9)
    lv.mine(-2.6, -3)
    parallel_row(lv, 3.6, -28, 0, 3, 0, 0, slot=False, spacing=7.5)
    parallel_row(lv, -3.4, 6, 0, 4, 1, 7.5, kerb_side=-1)
    lv.enclosure(-5.6, -34, 6.0, 34)
    return lv, (-5.6, -34, 6.0, 34)


def level49():
    """The final test: past bars and mines, round the wall by a rising gate, to the numbered bay among decoys."""
    lv = Level(49, "night")
    lv.start_at(10.4, -19, -90)
    lv.spinner(3, -14, 3.0)
    for (x, z) in ((7, -10), (-2, -20), (-4, -10), (-9, -16)):
        lv.mine(x, z)
    lv.wall(-8.5, -6, 14, -6)
    lv.lifter(-11.5, 0.5, 90, 3.2, 1.5, 1.6)
    pillars(lv, -4.5, -0.8, 90, 4, 5.5)
    bay_row(lv, -9.6, 6.0, 90, 0, 10, 2.4, free={2, 5, 7}, slot=7)
    for i in (2, 5):
        lv.slot(-9.6 + 2.4 * i, 6.0, 0, width=2.4)
    for (x, z) in ((-14, -8), (12, 0), (12, -22)):
        lamp(lv, x, z)
    lv.enclosure(-15, -24, 14, 9.3)
    return lv, (-15, -24, 14, 9.3)


LEVEL_MAKERS += [level41, level42, level43, level44, level45, level46, level47, level48, level49]

LEVEL_MAKERS = [themed(make) for make in LEVEL_MAKERS]

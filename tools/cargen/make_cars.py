#!/usr/bin/env python3
"""Writes the ten car templates: data/Car/CarN.json, their low-poly body and wheel meshes
(data/Models/Car/*.obj) and their materials (data/Materials/Car/*.material); and each car's showroom model,
data/Car/Showroom/CarN.json: the same body and wheels, with no physics, for the garage's turntable.

Each car is described by a few numbers (size, profile, wheels, drivetrain); the body is an extruded side
profile with a greenhouse on top, and fixed parts (bumpers, lamps, plates, mirrors, extras) are baked into the
same mesh, one sub-mesh per material, so a car costs a handful of draw calls. Run from the repository root:
    python3 tools/cargen/make_cars.py
"""

import math
import os

from datafolder import data_folder, write_json

# Sub-mesh order of every body mesh; the template's material list follows it.
BODY_MATERIALS = ["Paint", "Glass", "Trim", "LampOff", "TailOff", "Plate", "Chrome", "Accent"]
SHARED_MATERIALS = {
    "Glass": {"shader": "Standard", "color": [0.10, 0.16, 0.22, 1]},
    "Trim": {"shader": "Standard", "color": [0.09, 0.09, 0.10, 1]},
    "LampOff": {"shader": "Standard", "color": [0.78, 0.80, 0.82, 1]},
    "TailOff": {"shader": "Standard", "color": [0.40, 0.05, 0.05, 1]},
    "Plate": {"shader": "Standard", "color": [0.92, 0.92, 0.86, 1]},
    "Chrome": {"shader": "Standard", "color": [0.70, 0.72, 0.75, 1]},
    "Tyre": {"shader": "Standard", "color": [0.07, 0.07, 0.08, 1]},
    "Rim": {"shader": "Standard", "color": [0.74, 0.75, 0.78, 1]},
    "HeadLight": {"shader": "Unlit", "color": [1.0, 0.97, 0.80, 1]},
    "BrakeLight": {"shader": "Unlit", "color": [1.0, 0.08, 0.05, 1]},
    "ReverseLight": {"shader": "Unlit", "color": [1.0, 1.0, 1.0, 1]},
    "TurnLight": {"shader": "Unlit", "color": [1.0, 0.55, 0.05, 1]},
}


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return scale(a, 1.0 / length) if length > 1e-12 else (0.0, 0.0, 0.0)


def lerp(a, b, t):
    return add(a, scale(sub(b, a), t))


class MeshOut:
    """Flat-shaded polygons grouped by material, written as a Wavefront OBJ in our left-handed world
    (+X right, +Y up, +Z forward): the loader mirrors X, so X is negated on the way out."""

    def __init__(self, materials):
        self.materials = materials
        self.positions, self.normals, self.uvs = [], [], []
        self.faces = {m: [] for m in materials}

    def polygon(self, material, points, outward):
        """A convex planar polygon; `outward` says which side faces out."""
        newell = (0.0, 0.0, 0.0)
        for i, p in enumerate(points):
            q = points[(i + 1) % len(points)]
            newell = add(newell, ((p[1] - q[1]) * (p[2] + q[2]), (p[2] - q[2]) * (p[0] + q[0]),
                                  (p[0] - q[0]) * (p[1] + q[1])))
        n = norm(outward)
        # After the X mirror the file's counter-clockwise order must face out: in our world that is the
        # order whose Newell normal points inwards.
        if dot(newell, n) > 0:
            points = list(reversed(points))
        self.normals.append((-n[0], n[1], n[2]))
        ni = len(self.normals)
        ax = max(range(3), key=lambda k: abs(n[k]))
        corners = []
        for p in points:
            self.positions.append((-p[0], p[1], p[2]))
            u, v = [(p[2], p[1]), (p[0], p[2]), (p[0], p[1])][ax]
            self.uvs.append((u * 0.25, v * 0.25))
            corners.append((len(self.positions), len(self.uvs), ni))
        self.faces[material].append(corners)

    def fan(self, material, points, outward):
        """A star-shaped polygon: a fan of triangles around its centroid."""
        c = scale(points[0], 0.0)
        for p in points:
            c = add(c, p)
        c = scale(c, 1.0 / len(points))
        for i, p in enumerate(points):
            self.polygon(material, [c, p, points[(i + 1) % len(points)]], outward)

    def box(self, material, centre, size, pitch=0.0, yaw=0.0):
        """A box rotated by `pitch` about X, then `yaw` about Y (degrees)."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
        cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

        def rot(v):
            x, y, z = v
            y, z = y * cp - z * sp, y * sp + z * cp
            x, z = x * cy + z * sy, -x * sy + z * cy
            return (x, y, z)

        def corner(sx, sy_, sz):
            return add(centre, rot((sx * hx, sy_ * hy, sz * hz)))

        for axis in range(3):
            for sign in (-1, 1):
                quad = []
                for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    s = [0, 0, 0]
                    s[axis] = sign
                    s[(axis + 1) % 3] = a
                    s[(axis + 2) % 3] = b
                    quad.append(corner(*s))
                n = [0, 0, 0]
                n[axis] = sign
                self.polygon(material, quad, rot(tuple(n)))

    def write(self, path, name):
        lines = ["# %s: generated by tools/cargen/make_cars.py" % name, "mtllib %s.mtl" % name]
        lines += ["v %.4f %.4f %.4f" % p for p in self.positions]
        lines += ["vt %.4f %.4f" % t for t in self.uvs]
        lines += ["vn %.4f %.4f %.4f" % n for n in self.normals]
        for material in self.materials:
            if not self.faces[material]:
                continue
            lines.append("usemtl %s" % material)
            for face in self.faces[material]:
                lines.append("f " + " ".join("%d/%d/%d" % c for c in face))
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        mtl = ["# materials of %s (the game's material files replace these)" % name]
        for material in self.materials:
            if self.faces[material]:
                mtl += ["newmtl %s" % material, "Kd 0.8 0.8 0.8", ""]
        with open(path[:-4] + ".mtl", "w") as f:
            f.write("\n".join(mtl))

    def used_materials(self):
        return [m for m in self.materials if self.faces[m]]


def body_profile(c):
    """The side silhouette of the lower body in (z, y), counter-clockwise seen from +X (front to the right)."""
    L, clr = c["length"], c["clearance"]
    zf, zr = L / 2, -L / 2
    low = clr + 0.16
    return [
        (zr + 0.10, clr), (zf - 0.12, clr), (zf, low), (zf - c["noseSlant"], c["noseY"]),
        (c["zCowl"], c["belt"]), (c["zDeck"], c["belt"]), (zr + c["tailSlant"], c["tailY"]), (zr, low),
    ]


def extrude_profile(mesh, profile, half_width, material, bottom_material):
    """Side faces at +-half_width and the faces around the outline."""
    right = [(half_width, y, z) for z, y in profile]
    left = [(-half_width, y, z) for z, y in profile]
    mesh.fan(material, right, (1, 0, 0))
    mesh.fan(material, left, (-1, 0, 0))
    cz = sum(z for z, _ in profile) / len(profile)
    cy = sum(y for _, y in profile) / len(profile)
    for i, (z0, y0) in enumerate(profile):
        z1, y1 = profile[(i + 1) % len(profile)]
        edge = (0, y1 - y0, z1 - z0)
        outward = (0, -(z1 - z0), y1 - y0)
        mid = (0, (y0 + y1) / 2 - cy, (z0 + z1) / 2 - cz)
        if dot(outward, mid) < 0:
            outward = scale(outward, -1)
        if abs(edge[1]) + abs(edge[2]) < 1e-6:
            continue
        quad = [(-half_width, y0, z0), (half_width, y0, z0), (half_width, y1, z1), (-half_width, y1, z1)]
        mesh.polygon(bottom_material if outward[1] < -0.9 else material, quad, outward)


def edge_point(profile, index, t, x):
    """A point at fraction t along profile edge `index`, at side offset x."""
    z0, y0 = profile[index]
    z1, y1 = profile[(index + 1) % len(profile)]
    return (x, y0 + (y1 - y0) * t, z0 + (z1 - z0) * t)


def face_quad(mesh, material, profile, index, t0, t1, x0, x1, lift, outward):
    """A quad lying on profile edge `index` between fractions t0..t1 and side offsets x0..x1, lifted off it."""
    off = scale(norm(outward), lift)
    quad = [add(edge_point(profile, index, t0, x0), off), add(edge_point(profile, index, t0, x1), off),
            add(edge_point(profile, index, t1, x1), off), add(edge_point(profile, index, t1, x0), off)]
    mesh.polygon(material, quad, outward)


def edge_outward(profile, index):
    z0, y0 = profile[index]
    z1, y1 = profile[(index + 1) % len(profile)]
    n = (0, -(z1 - z0), y1 - y0)
    cz = sum(z for z, _ in profile) / len(profile)
    cy = sum(y for _, y in profile) / len(profile)
    if dot(n, (0, (y0 + y1) / 2 - cy, (z0 + z1) / 2 - cz)) < 0:
        n = scale(n, -1)
    return norm(n)


def edge_pitch(profile, index):
    """The pitch (degrees about X) that turns a box's +Z face onto profile edge `index`'s outward side."""
    n = edge_outward(profile, index)
    return -math.degrees(math.atan2(n[1], n[2]))


def greenhouse(mesh, c):
    """The cabin on the belt line: glass all round, painted roof and pillars."""
    W = c["width"]
    wb, wt = W / 2 - 0.05, W / 2 - c["inset"]
    belt, roof = c["belt"], c["roofY"]
    zc, zd, zrf, zrr = c["zCowl"], c["zDeck"], c["zRoofF"], c["zRoofR"]
    b0, b1 = (wb, belt, zc), (wb, belt, zd)
    t0, t1 = (wt, roof, zrf), (wt, roof, zrr)
    mirror = lambda p: (-p[0], p[1], p[2])
    glass, paint = "Glass", "Paint"
    mesh.polygon(glass, [b0, mirror(b0), mirror(t0), t0], (0, zc - zrf, roof - belt))  # windscreen
    mesh.polygon(glass, [b1, mirror(b1), mirror(t1), t1], (0, zrr - zd, -(roof - belt)))  # rear window
    mesh.polygon(paint, [t0, t1, mirror(t1), mirror(t0)], (0, 1, 0))  # roof
    for side in (1, -1):
        f = (lambda p: p) if side > 0 else mirror
        outward = norm(cross(sub(t0, b0), sub(b1, b0)))
        if dot(outward, (side, 0, 0)) < 0:
            outward = scale(outward, -1)
        mesh.polygon(glass, [f(b0), f(b1), f(t1), f(t0)], outward)
        lift = scale(outward, 0.006)

        def strip(bf, tf, width_bottom, width_top):
            """A pillar from the bottom point at fraction bf to the top point at fraction tf."""
            bot0 = lerp(b0, b1, bf)
            top0 = lerp(t0, t1, tf)
            bot1 = add(bot0, (0, 0, -width_bottom))
            top1 = add(top0, (0, 0, -width_top))
            mesh.polygon(paint, [add(f(p), lift) for p in (bot0, bot1, top1, top0)], outward)

        strip(0.0, 0.0, -0.10, -0.08)  # A pillar (grows rearwards from the windscreen edge)
        strip(1.0, 1.0, c["cPillar"], c["cPillar"] * 0.8)  # C pillar
        if c.get("bPillar", True):
            strip(0.5 + 0.04, 0.5 + 0.04, 0.09, 0.09)
        # Sill strip along the belt.
        s0, s1 = f(b0), f(b1)
        sill = [s0, s1, add(s1, (0, 0.05, 0)), add(s0, (0, 0.05, 0))]
        mesh.polygon(paint, [add(p, lift) for p in sill], outward)


def open_cabin(mesh, c):
    """A roadster: a framed windscreen, seat backs and a roll hoop over an open cockpit."""
    W, belt = c["width"], c["belt"]
    zc, zd = c["zCowl"], c["zDeck"]
    top = c["roofY"]
    w = W / 2 - 0.10
    rake = 0.45
    b, t = (w, belt, zc), (w - 0.05, top, zc - rake)
    m = lambda p: (-p[0], p[1], p[2])
    mesh.polygon("Glass", [b, m(b), m(t), t], (0, rake, top - belt))
    mesh.box("Chrome", lerp(t, m(t), 0.5), (2 * w - 0.08, 0.04, 0.05))
    for side in (1, -1):
        mesh.box("Chrome", ((w - 0.02) * side, (belt + top) / 2, zc - rake / 2), (0.04, top - belt, 0.05),
                 pitch=-math.degrees(math.atan2(rake, top - belt)))
    cockpit_z = (zc + zd) / 2
    mesh.box("Trim", (0, belt + 0.005, cockpit_z), (W - 0.3, 0.01, zc - zd - 0.1))  # cockpit floor
    for side in (1, -1):
        mesh.box("Accent", (0.36 * side, belt + 0.28, cockpit_z - 0.35), (0.46, 0.56, 0.12), pitch=-12)
        mesh.box("Accent", (0.36 * side, belt + 0.62, cockpit_z - 0.40), (0.26, 0.16, 0.10), pitch=-12)
    mesh.box("Paint", (0, belt + 0.06, zd + 0.15), (W - 0.2, 0.12, 0.3))  # rear deck hump


def car_body(c):
    mesh = MeshOut(BODY_MATERIALS)
    W, L = c["width"], c["length"]
    hw = W / 2
    profile = body_profile(c)
    extrude_profile(mesh, profile, hw, "Paint", "Trim")
    FRONT, REAR = 3, 6  # profile edges: the nose face and the tail face
    front_out, rear_out = edge_outward(profile, FRONT), edge_outward(profile, REAR)

    if c["style"] == "roadster":
        open_cabin(mesh, c)
    else:
        greenhouse(mesh, c)

    # Bumpers, grille, lamps, plates.
    clr, zf, zr = c["clearance"], L / 2, -L / 2
    for z, s in ((zf, 1), (zr, -1)):
        mesh.box("Trim", (0, clr + 0.08, z - s * 0.02), (W + 0.04, 0.22, 0.18))
        mesh.box("Plate", (0, clr + 0.10, z + s * 0.075), (0.52, 0.12, 0.02))
    face_quad(mesh, "Trim", profile, FRONT, 0.12, 0.62, -hw * 0.42, hw * 0.42, 0.01, front_out)  # grille
    face_quad(mesh, "Chrome", profile, FRONT, 0.62, 0.68, -hw * 0.42, hw * 0.42, 0.012, front_out)
    for side in (1, -1):
        x0, x1 = side * hw * 0.55, side * hw * 0.93
        face_quad(mesh, "LampOff", profile, FRONT, 0.50, 0.92, x0, x1, 0.012, front_out)
        face_quad(mesh, "TailOff", profile, REAR, 0.12, 0.62, side * hw * 0.50, side * hw * 0.94, 0.012, rear_out)
    # Mirrors and door handles.
    for side in (1, -1):
        if c["style"] != "roadster":
            mesh.box("Paint", (side * (hw + 0.07), c["belt"] + 0.10, c["zCowl"] - 0.12), (0.12, 0.09, 0.07))
            mesh.box("Trim", (side * (hw + 0.02), c["belt"] + 0.08, c["zCowl"] - 0.08), (0.05, 0.04, 0.04))
        for zh in c.get("handles", [0.0]):
            mesh.box("Chrome", (side * (hw + 0.005), c["belt"] - 0.10, zh), (0.02, 0.03, 0.14))
    # Side skirts.
    for side in (1, -1):
        mesh.box("Trim", (side * (hw + 0.005), clr + 0.05, 0), (0.02, 0.10, L - 0.9))
    style_extras(mesh, c, profile)
    return mesh


def style_extras(mesh, c, profile):
    W, L, belt, roof = c["width"], c["length"], c["belt"], c["roofY"]
    hw = W / 2
    style = c["style"]
    if style == "pickup":
        zd, zr = c["zDeck"], -L / 2
        bed_len = zd - zr - 0.10
        zmid = (zd + zr) / 2
        mesh.box("Trim", (0, belt + 0.005, zmid), (W - 0.14, 0.01, bed_len))  # bed floor
        for side in (1, -1):
            mesh.box("Paint", (side * (hw - 0.04), belt + 0.16, zmid), (0.08, 0.32, bed_len))
        mesh.box("Paint", (0, belt + 0.16, zr + 0.06), (W, 0.32, 0.08))  # tailgate
        mesh.box("Paint", (0, belt + 0.16, zd - 0.02), (W, 0.32, 0.06))
        mesh.box("Chrome", (0, belt + 0.34, zr + 0.06), (W - 0.1, 0.03, 0.09))
    if style == "suv":
        for side in (1, -1):
            mesh.box("Trim", (side * (hw - c["inset"] - 0.05), roof + 0.05, (c["zRoofF"] + c["zRoofR"]) / 2),
                     (0.05, 0.05, c["zRoofF"] - c["zRoofR"] - 0.1))
        mesh.box("Trim", (0, belt - 0.05, -L / 2 - 0.12), (0.62, 0.62, 0.22))  # spare wheel
        mesh.box("Chrome", (0, belt - 0.05, -L / 2 - 0.235), (0.3, 0.3, 0.02))
    if style == "taxi":
        zm = (c["zRoofF"] + c["zRoofR"]) / 2
        mesh.box("Accent", (0, roof + 0.09, zm), (0.62, 0.16, 0.26))
        mesh.box("Trim", (0, roof + 0.015, zm), (0.70, 0.03, 0.32))
    if style == "muscle":
        for x in (-0.16, 0.16):  # twin stripes over hood, roof and deck
            mesh.box("Accent", (x, roof + 0.004, (c["zRoofF"] + c["zRoofR"]) / 2),
                     (0.14, 0.008, c["zRoofF"] - c["zRoofR"]))
        hood = profile[3], profile[4]
        hz0, hy0 = hood[0]
        hz1, hy1 = hood[1]
        pitch = -math.degrees(math.atan2(hy0 - hy1, hz0 - hz1))
        for x in (-0.16, 0.16):
            mesh.box("Accent", (x, (hy0 + hy1) / 2 + 0.006, (hz0 + hz1) / 2), (0.14, 0.01, hz0 - hz1 + 0.02),
                     pitch=pitch)
        mesh.box("Trim", (0, (hy0 + hy1) / 2 + 0.06, (hz0 + hz1) / 2 - 0.1), (0.5, 0.10, 0.6), pitch=pitch)  # scoop
        deck = profile[5], profile[6]
        dz0, dy0 = deck[0]
        dz1, dy1 = deck[1]
        for x in (-0.16, 0.16):
            mesh.box("Accent", (x, (dy0 + dy1) / 2 + 0.006, (dz0 + dz1) / 2), (0.14, 0.01, abs(dz0 - dz1) + 0.02),
                     pitch=-math.degrees(math.atan2(dy1 - dy0, dz0 - dz1)))
    if style in ("coupe", "super"):
        zr = -L / 2
        wing_y = c["tailY"] + (0.22 if style == "coupe" else 0.30)
        mesh.box("Trim" if style == "super" else "Paint", (0, wing_y, zr + 0.25), (W - 0.12, 0.04, 0.32), pitch=-6)
        for side in (1, -1):
            mesh.box("Trim", (side * (hw - 0.30), (wing_y + c["tailY"]) / 2, zr + 0.28), (0.05, wing_y - c["tailY"], 0.12))
    if style == "super":
        for side in (1, -1):  # side intakes
            mesh.box("Trim", (side * (hw + 0.006), belt - 0.16, c["zDeck"] + 0.25), (0.02, 0.18, 0.6))
        mesh.box("Trim", (0, c["clearance"] + 0.02, L / 2 - 0.05), (W - 0.2, 0.04, 0.2))  # splitter
    if style == "van":
        mesh.box("Trim", (0, c["belt"] - 0.02, -L / 2 - 0.005), (0.5, 0.04, 0.02))  # rear handle bar
        for side in (1, -1):
            mesh.box("Trim", (side * (hw + 0.006), c["belt"] + 0.40, -0.55), (0.02, 0.03, 0.9))  # sliding door rail
    if style == "hatch":
        mesh.box("Paint", (0, c["roofY"] + 0.01, c["zRoofR"] + 0.05), (W - 2 * c["inset"] - 0.04, 0.04, 0.22), pitch=8)


def wheel_mesh(radius, width, spokes):
    mesh = MeshOut(["Tyre", "Rim"])
    n = 18
    hw = width / 2
    ring = [(math.cos(2 * math.pi * i / n), math.sin(2 * math.pi * i / n)) for i in range(n)]
    for i in range(n):
        (c0, s0), (c1, s1) = ring[i], ring[(i + 1) % n]
        p = [(-hw, radius * s0, radius * c0), (hw, radius * s0, radius * c0), (hw, radius * s1, radius * c1),
             (-hw, radius * s1, radius * c1)]
        mid = ((c0 + c1) / 2, (s0 + s1) / 2)
        mesh.polygon("Tyre", p, (0, mid[1], mid[0]))
    rim = radius * 0.66
    for side in (1, -1):
        x = side * hw
        outer = [(x, radius * s, radius * c) for c, s in ring]
        inner = [(x + side * 0.004, rim * s, rim * c) for c, s in ring]
        for i in range(n):
            j = (i + 1) % n
            mesh.polygon("Tyre", [outer[i], outer[j], inner[j], inner[i]], (side, 0, 0))
        mesh.polygon("Rim", [(x + side * 0.006, p[1], p[2]) for p in inner], (side, 0, 0))
        for k in range(spokes):  # dark spokes over the rim show the wheel turning
            a = math.pi * k / spokes
            ca, sa = math.cos(a), math.sin(a)
            mesh.box("Tyre", (x + side * 0.012, 0, 0), (0.01, rim * 1.9 * abs(sa) + 0.05 * abs(ca),
                                                         rim * 1.9 * abs(ca) + 0.05 * abs(sa)))
        mesh.box("Tyre", (x + side * 0.014, 0, 0), (0.012, rim * 0.35, rim * 0.35))
    return mesh


# The ten cars, in catalogue order. Ratings (steering, engine, brake) from the catalogue shape the tuning:
# engine -> torque and top speed, brake -> brake torque, steering -> lock angle.
CARS = [
    dict(name="Car1", style="hatch", rating=(70, 50, 55), base=6,
         length=3.75, width=1.72, clearance=0.22, belt=0.86, noseY=0.72, noseSlant=0.18, tailY=0.92, tailSlant=0.05,
         zCowl=0.92, zDeck=-1.68, zRoofF=0.18, zRoofR=-1.55, roofY=1.48, inset=0.13, cPillar=0.26,
         wheelRadius=0.30, tyreWidth=0.20, wheelbase=2.45, axleShift=0.02, mass=1050, handles=[0.1]),
    dict(name="Car2", style="sedan", rating=(60, 60, 50), base=8,
         length=4.45, width=1.78, clearance=0.22, belt=0.86, noseY=0.74, noseSlant=0.16, tailY=0.88, tailSlant=0.08,
         zCowl=1.05, zDeck=-1.28, zRoofF=0.32, zRoofR=-0.82, roofY=1.44, inset=0.14, cPillar=0.22,
         wheelRadius=0.32, tyreWidth=0.21, wheelbase=2.68, axleShift=0.05, mass=1250, handles=[0.3, -0.5]),
    dict(name="Car3", style="van", rating=(60, 50, 60), base=7,
         length=4.65, width=1.86, clearance=0.24, belt=0.98, noseY=0.90, noseSlant=0.30, tailY=1.00, tailSlant=0.02,
         zCowl=1.48, zDeck=-2.26, zRoofF=0.78, zRoofR=-2.22, roofY=1.98, inset=0.10, cPillar=0.18,
         wheelRadius=0.33, tyreWidth=0.22, wheelbase=2.95, axleShift=0.12, mass=1650, handles=[0.6, -0.3]),
    dict(name="Car4", style="taxi", rating=(60, 60, 60), base=1,
         length=4.70, width=1.80, clearance=0.23, belt=0.90, noseY=0.80, noseSlant=0.12, tailY=0.92, tailSlant=0.10,
         zCowl=1.02, zDeck=-1.42, zRoofF=0.30, zRoofR=-1.02, roofY=1.52, inset=0.13, cPillar=0.24,
         wheelRadius=0.33, tyreWidth=0.21, wheelbase=2.85, axleShift=0.02, mass=1400, handles=[0.3, -0.55]),
    dict(name="Car5", style="pickup", rating=(70, 50, 50), base=3,
         length=5.15, width=1.92, clearance=0.32, belt=1.02, noseY=0.98, noseSlant=0.14, tailY=1.02, tailSlant=0.0,
         zCowl=1.15, zDeck=-0.55, zRoofF=0.58, zRoofR=-0.48, roofY=1.80, inset=0.12, cPillar=0.16,
         wheelRadius=0.38, tyreWidth=0.25, wheelbase=3.15, axleShift=0.15, mass=1900, handles=[0.15], bPillar=False),
    dict(name="Car6", style="suv", rating=(60, 60, 80), base=8,
         length=4.70, width=1.94, clearance=0.30, belt=1.02, noseY=0.96, noseSlant=0.14, tailY=1.06, tailSlant=0.03,
         zCowl=1.18, zDeck=-2.10, zRoofF=0.52, zRoofR=-2.00, roofY=1.82, inset=0.12, cPillar=0.20,
         wheelRadius=0.37, tyreWidth=0.25, wheelbase=2.80, axleShift=0.05, mass=1850, handles=[0.35, -0.55]),
    dict(name="Car7", style="muscle", rating=(60, 80, 60), base=2,
         length=4.80, width=1.90, clearance=0.18, belt=0.80, noseY=0.72, noseSlant=0.06, tailY=0.84, tailSlant=0.06,
         zCowl=0.62, zDeck=-1.36, zRoofF=0.02, zRoofR=-0.98, roofY=1.30, inset=0.18, cPillar=0.30,
         wheelRadius=0.34, tyreWidth=0.26, wheelbase=2.80, axleShift=-0.10, mass=1550, handles=[-0.2], bPillar=False),
    dict(name="Car8", style="coupe", rating=(90, 75, 85), base=4,
         length=4.35, width=1.86, clearance=0.15, belt=0.72, noseY=0.56, noseSlant=0.30, tailY=0.78, tailSlant=0.10,
         zCowl=0.78, zDeck=-1.05, zRoofF=-0.02, zRoofR=-0.80, roofY=1.24, inset=0.20, cPillar=0.34,
         wheelRadius=0.33, tyreWidth=0.25, wheelbase=2.55, axleShift=0.0, mass=1350, handles=[-0.15], bPillar=False),
    dict(name="Car9", style="super", rating=(75, 90, 85), base=1,
         length=4.55, width=2.00, clearance=0.12, belt=0.68, noseY=0.40, noseSlant=0.55, tailY=0.80, tailSlant=0.08,
         zCowl=0.55, zDeck=-1.20, zRoofF=-0.20, zRoofR=-1.00, roofY=1.12, inset=0.24, cPillar=0.40,
         wheelRadius=0.34, tyreWidth=0.28, wheelbase=2.65, axleShift=-0.10, mass=1400, handles=[], bPillar=False),
    dict(name="Car10", style="roadster", rating=(86, 68, 86), base=6,
         length=4.25, width=1.80, clearance=0.16, belt=0.78, noseY=0.62, noseSlant=0.22, tailY=0.82, tailSlant=0.12,
         zCowl=0.42, zDeck=-1.10, zRoofF=0.0, zRoofR=0.0, roofY=1.18, inset=0.2, cPillar=0.0,
         wheelRadius=0.32, tyreWidth=0.23, wheelbase=2.50, axleShift=-0.05, mass=1200, handles=[-0.2]),
]

ACCENTS = {"taxi": [1.0, 0.80, 0.10, 1], "muscle": [0.95, 0.95, 0.95, 1], "roadster": [0.55, 0.36, 0.22, 1]}
DEFAULT_ACCENT = [0.12, 0.12, 0.13, 1]


def r3(v):
    return [round(x, 4) for x in v]


def lamp_boxes(c, profile, edge, t0, t1, x0, x1, rear, lift=0.018, depth=0.014):
    """A lit lamp as two thin boxes (left and right) lying on a face of the body, as engine objects."""
    n = edge_outward(profile, edge)
    boxes = []
    for side in (-1, 1):
        a = edge_point(profile, edge, t0, side * (x0 + x1) / 2)
        b = edge_point(profile, edge, t1, side * (x0 + x1) / 2)
        centre = add(lerp(a, b, 0.5), scale(n, lift))
        length = math.sqrt(dot(sub(b, a), sub(b, a)))
        if rear:
            rotation = [math.degrees(math.atan2(-n[1], -n[2])), 180, 0]
        else:
            rotation = [math.degrees(math.atan2(-n[1], n[2])), 0, 0]
        boxes.append(dict(side="L" if side < 0 else "R", position=r3(centre), rotation=r3(rotation),
                          scale=r3([abs(x1 - x0), length, depth])))
    return boxes


def light_object(name, boxes, material, active):
    children = []
    for b in boxes:
        children.append({"name": b["side"], "position": b["position"], "rotation": b["rotation"], "scale": b["scale"],
                         "components": [{"type": "MeshRenderer", "mesh": "Builtin/Box",
                                         "materials": ["Materials/Car/" + material], "castShadows": False}]})
    return {"name": name, "active": active, "children": children}


def torque_curves(c, gears, maxspeed, targets):
    """Per gear, over the wheel speed (about km/h): full pull from rest to the gear's up-shift speed, fading to
    nothing at the gear's top speed; higher gears pull less, as longer ratios do."""
    tops = [maxspeed * 1.1 * (i + 1) / gears for i in range(gears)]
    strength = [1.0, 0.82, 0.70, 0.62, 0.56, 0.52, 0.48]
    curves = []
    for i in range(gears):
        top = tops[i]
        shift = targets[i] if i < len(targets) else top * 0.85
        low = targets[i - 1] * 0.75 if i > 0 else 0.0
        k = strength[i]
        keys = [[0, k * (1.0 if i == 0 else 0.7), 0, 0], [max(low, shift * 0.5), k, 0, 0], [shift, k * 0.9, 0, 0],
                [top, 0.0, 0, 0]]
        curves.append({"keys": [r3(key) for key in keys]})
    return curves


def tuning(c):
    steering, engine_rating, brake_rating = c["rating"]
    mass, R = c["mass"], c["wheelRadius"]
    gears = 5 if c["style"] in ("hatch", "van", "pickup") else 6
    maxspeed = 60 + 2 * engine_rating
    tops = [maxspeed * 1.1 * (i + 1) / gears for i in range(gears)]
    targets = [round(t * 0.78, 1) for t in tops[:-1]]
    launch = 2.6 + 0.05 * (engine_rating - 50)  # m/s^2 from rest at full throttle, clutch closed
    engine_torque = launch * mass * R / 2.0
    deceleration = 6.0 + 0.05 * (brake_rating - 50)
    brake_torque = mass * deceleration * R / 3.0
    return dict(gears=gears, maxspeed=maxspeed, targets=targets, engineTorque=round(engine_torque),
                brakeTorque=round(brake_torque), steerAngle=round(32 + 0.2 * (steering - 60), 1),
                highspeedSteer=round(10 + 0.1 * (steering - 60), 1),
                curves=torque_curves(c, gears, maxspeed, targets),
                pitch=(0.70 + 0.003 * (engine_rating - 50), 1.55 + 0.01 * (engine_rating - 50)))


def template(c):
    name, W, L = c["name"], c["width"], c["length"]
    hw, R, tw = W / 2, c["wheelRadius"], c["tyreWidth"]
    t = tuning(c)
    profile = body_profile(c)
    # The suspension rests at 45% of its travel: the physics wheel sits m.g/k beyond the spring's target.
    sd = 0.25
    sprung = c["mass"] / 4.0
    spring = round(sprung * (2 * math.pi * 1.8) ** 2)
    damper = round(2 * 0.5 * math.sqrt(spring * sprung))
    rest = 0.45 * sd
    target = round((rest - sprung * 9.81 / spring) / sd, 3)
    track = hw - tw / 2 + 0.03
    zf = c["wheelbase"] / 2 + c["axleShift"]
    zr = -c["wheelbase"] / 2 + c["axleShift"]
    wheel_y = R + sd - rest
    places = [("FL", -track, zf), ("FR", track, zf), ("RL", -track, zr), ("RR", track, zr)]
    ref = lambda path: {"ref": name + "/" + path}

    wheel_colliders = []
    for place, x, z in places:
        wheel_colliders.append({
            "name": place, "tag": "Player", "position": r3([x, wheel_y, z]),
            "components": [
                {"type": "WheelCollider", "radius": R, "suspensionDistance": sd, "forceAppPointDistance": 0.1,
                 "suspensionSpring": {"spring": spring, "damper": damper, "targetPosition": target}},
                {"type": "Valtro_WheelCollider", "camber": 0},
            ]})
    wheel_models = [{"name": place, "position": r3([x, R, z]),
                     "components": [{"type": "MeshRenderer", "mesh": "Models/Car/%s_Wheel" % name,
                                     "materials": ["Materials/Car/Tyre", "Materials/Car/Rim"]}]}
                    for place, x, z in places]

    FRONT, REAR = 3, 6
    head = lamp_boxes(c, profile, FRONT, 0.52, 0.90, hw * 0.58, hw * 0.90, rear=False)
    brake = lamp_boxes(c, profile, REAR, 0.14, 0.60, hw * 0.66, hw * 0.92, rear=True)
    reverse = lamp_boxes(c, profile, REAR, 0.18, 0.56, hw * 0.52, hw * 0.64, rear=True)
    turn_front = lamp_boxes(c, profile, FRONT, 0.40, 0.52, hw * 0.80, hw * 0.94, rear=False, lift=0.02)
    turn_rear = lamp_boxes(c, profile, REAR, 0.62, 0.74, hw * 0.70, hw * 0.92, rear=True, lift=0.02)
    turn_left = [dict(b, side="Front") for b in turn_front if b["side"] == "L"] + \
                [dict(b, side="Rear") for b in turn_rear if b["side"] == "L"]
    turn_right = [dict(b, side="Front") for b in turn_front if b["side"] == "R"] + \
                 [dict(b, side="Rear") for b in turn_rear if b["side"] == "R"]
    lights = {"name": "Lights", "children": [
        light_object("HeadLight", head, "HeadLight", True),
        light_object("BrakeLight", brake, "BrakeLight", False),
        light_object("ReverseLight", reverse, "ReverseLight", False),
        light_object("TurnLeftLight", turn_left, "TurnLight", False),
        light_object("TurnRightLight", turn_right, "TurnLight", False),
    ]}

    body_materials = ["Materials/Car/%s_Body" % name if m == "Paint" else
                      "Materials/Car/%s_Accent" % name if m == "Accent" else "Materials/Car/" + m
                      for m in c["usedMaterials"]]
    roof = c["roofY"]
    controller = {
        "type": "Valtro_CarControllerV3",
        "FLWheel": ref("WheelModels/FL"), "FRWheel": ref("WheelModels/FR"),
        "RLWheel": ref("WheelModels/RL"), "RRWheel": ref("WheelModels/RR"),
        "FLCollider": ref("WheelColliders/FL"), "FRCollider": ref("WheelColliders/FR"),
        "RLCollider": ref("WheelColliders/RL"), "RRCollider": ref("WheelColliders/RR"),
        "COM": ref("COM"), "coliderBox": ref("ColliderBox"),
        "engineTorque": t["engineTorque"], "brakeTorque": t["brakeTorque"],
        "maxEngineRPM": 7000, "minEngineRPM": 900,
        "steerAngle": t["steerAngle"], "highspeedsteerAngle": t["highspeedSteer"], "highspeedsteerAngleAtspeed": 100,
        "antiRollFrontHorizontal": round(c["mass"] * 6), "antiRollRearHorizontal": round(c["mass"] * 4),
        "maxspeed": t["maxspeed"], "totalGears": t["gears"],
        "engineTorqueCurve": t["curves"], "targetSpeedForGear": t["targets"],
        "gearShiftingDelay": 0.35, "clutchInertia": 0.25,
        "engineClipOn": "Sounds/EngineLoad", "engineClipIdle": "Sounds/EngineIdle",
        "minEngineSoundPitch": round(t["pitch"][0], 3), "maxEngineSoundPitch": round(t["pitch"][1], 3),
    }
    return {
        "name": name, "tag": "Player",
        "components": [
            {"type": "Rigidbody", "mass": c["mass"], "drag": 0.012, "angularDrag": 0.3, "continuousCollision": True},
            controller,
            {"type": "LightCarController", "headLight": ref("Lights/HeadLight"), "brakeLight": ref("Lights/BrakeLight"),
             "reverseLight": ref("Lights/ReverseLight"), "turnLeftLight": ref("Lights/TurnLeftLight"),
             "turnRightLight": ref("Lights/TurnRightLight"), "revertCam": ref("RearView")},
        ],
        "children": [
            {"name": "Body", "tag": "Player",
             "components": [{"type": "MeshRenderer", "mesh": "Models/Car/%s_Body" % name, "materials": body_materials}]},
            {"name": "ColliderBox", "tag": "Player", "position": r3([0, (c["clearance"] + roof) / 2 + 0.04, 0]),
             "components": [{"type": "BoxCollider", "size": r3([W, roof - c["clearance"] - 0.08, L])}]},
            {"name": "COM", "position": r3([0, c["clearance"] + 0.22, c["axleShift"]])},
            {"name": "WheelColliders", "children": wheel_colliders},
            {"name": "WheelModels", "children": wheel_models},
            lights,
            {"name": "CameraPivot", "position": r3([0, roof * 0.75, 0]), "components": [{"type": "Desi_valtro"}]},
            {"name": "RearView", "active": True, "position": r3([0, c["belt"] + 0.25, -L / 2 + 0.1]),
             "rotation": [12, 180, 0],
             "components": [{"type": "Camera", "fieldOfView": 70, "depth": 1, "rect": [0.70, 0.52, 0.28, 0.30],
                             "nearClipPlane": 0.1, "farClipPlane": 80}]},
        ],
    }


def showroom(car):
    """The car's body and wheel models only; it renders with the same body material as the car in a level, so
    the paint chosen in the garage is the paint the level shows."""
    return {"name": car["name"], "children": [child for child in car["children"]
                                               if child["name"] in ("Body", "WheelModels")]}


def main():
    data = data_folder(__doc__)
    models = os.path.join(data, "Models", "Car")
    materials = os.path.join(data, "Materials", "Car")
    os.makedirs(models, exist_ok=True)
    os.makedirs(materials, exist_ok=True)
    for material, value in SHARED_MATERIALS.items():
        write_json(os.path.join(materials, material + ".material"), value)
    for c in CARS:
        body = car_body(c)
        body.write(os.path.join(models, c["name"] + "_Body.obj"), c["name"] + "_Body")
        c["usedMaterials"] = body.used_materials()
        wheel_mesh(c["wheelRadius"], c["tyreWidth"], 3 if c["style"] in ("super", "coupe", "roadster") else 2).write(
            os.path.join(models, c["name"] + "_Wheel.obj"), c["name"] + "_Wheel")
        write_json(os.path.join(materials, c["name"] + "_Body.material"),
                   {"shader": "Standard", "color": [1, 1, 1, 1], "mainTexture": "Textures/Paint/Paint%d" % c["base"]})
        write_json(os.path.join(materials, c["name"] + "_Accent.material"),
                   {"shader": "Standard", "color": ACCENTS.get(c["style"], DEFAULT_ACCENT)})
        car = template(c)
        write_json(os.path.join(data, "Car", c["name"] + ".json"), car)
        write_json(os.path.join(data, "Car", "Showroom", c["name"] + ".json"), showroom(car))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the steering-wheel pictures the driving controls show (data/UI/Steering/SteerN.png), one per steering
wheel of the garage in catalogue order: a rim, spokes and a hub in each wheel's colours, antialiased.
Run from the repository root: python3 tools/cargen/make_steering.py
"""

import math
import os
import struct
import zlib

from datafolder import data_folder

SIZE = 256
SAMPLES = 3  # per axis, for antialiasing

# rim colour, spoke colour, hub colour, spoke count, grip marks colour (or None)
WHEELS = [
    ((0.16, 0.16, 0.18), (0.55, 0.57, 0.60), (0.20, 0.20, 0.22), 3, None),
    ((0.78, 0.10, 0.08), (0.15, 0.15, 0.16), (0.85, 0.85, 0.88), 3, (0.95, 0.95, 0.95)),
    ((0.10, 0.30, 0.75), (0.70, 0.72, 0.76), (0.12, 0.12, 0.14), 4, None),
    ((0.45, 0.26, 0.12), (0.80, 0.80, 0.83), (0.80, 0.80, 0.83), 2, (0.30, 0.16, 0.07)),
    ((0.10, 0.10, 0.10), (0.95, 0.55, 0.05), (0.95, 0.55, 0.05), 3, (0.95, 0.55, 0.05)),
    ((0.20, 0.55, 0.25), (0.85, 0.85, 0.85), (0.15, 0.35, 0.18), 6, None),
]


def shade(colour, light):
    return tuple(min(1.0, max(0.0, c * light)) for c in colour)


def sample(x, y, wheel):
    """Colour and coverage of one point; (x, y) in -1..1 with y up."""
    rim, spoke, hub, spokes, grip = wheel
    r = math.hypot(x, y)
    a = math.atan2(y, x)
    light = 1.0 + 0.25 * y  # lit from above
    if 0.78 <= r <= 0.98:
        colour = rim
        if grip and r > 0.86 and abs(math.sin(a * 18)) < 0.25:
            colour = grip
        if abs(a - math.pi / 2) < 0.06:  # top-centre marker shows the wheel's turn
            colour = (0.95, 0.95, 0.95)
        return shade(colour, light * (1.1 - 0.4 * abs(r - 0.88) / 0.1))
    if r <= 0.26:
        return shade(hub, light * (1.15 - 0.5 * r))
    if r < 0.8:
        for k in range(spokes):
            angle = -math.pi / 2 + 2 * math.pi * k / spokes if spokes != 2 else k * math.pi
            d = abs(math.sin(a - angle)) * r
            if math.cos(a - angle) > 0 and d < 0.075:
                return shade(spoke, light)
    return None


def draw(wheel):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((px + (sx + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SAMPLES) / SIZE) * 2
                    c = sample(x, y, wheel)
                    if c:
                        covered += 1
                        for i in range(3):
                            acc[i] += c[i]
            alpha = covered / (SAMPLES * SAMPLES)
            if covered:
                row += bytes(int(255 * acc[i] / covered) for i in range(3)) + bytes([int(255 * alpha)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(path, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def main():
    folder = os.path.join(data_folder(__doc__), "UI", "Steering")
    os.makedirs(folder, exist_ok=True)
    for i, wheel in enumerate(WHEELS, start=1):
        png(os.path.join(folder, "Steer%d.png" % i), draw(wheel))


if __name__ == "__main__":
    main()

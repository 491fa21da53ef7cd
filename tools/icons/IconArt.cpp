// The shapes of each icon and the paint textures.
#include "tools/icons/IconArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tools {
namespace {

// Builds pictures from distance functions: small makers return closures over their numbers, and
// Union and Subtract nest these into bigger shapes. A distance is worked out only when Rasterise
// asks the finished shape for one at a pixel centre and turns it into alpha. DrawAllArt gives each
// picture its path, size and shape and collects the results; paints use no shape and fill their
// pixels directly.
constexpr float kPi = 3.14159265358979f;

// Shapes live in a unit square (0..1 both ways, y down like the image); a distance below 0 is inside.
using Shape = std::function<float(float x, float y)>;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return Length(x - cx, y - cy) - r; };
}
// r runs along the middle of the band, with half the thickness on either side: r 0.4 and thickness
// 0.075 fill the radii 0.3625 to 0.4375.
Shape Ring(float cx, float cy, float r, float thickness) {
    return [=](float x, float y) { return std::abs(Length(x - cx, y - cy) - r) - thickness * 0.5f; };
}
// hw and hh are half sizes that already include the rounding, so the radius must not exceed the
// smaller of them.
Shape RoundBox(float cx, float cy, float hw, float hh, float radius) {
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - hw + radius, qy = std::abs(y - cy) - hh + radius;
        // The first term is the distance outside the box shrunk by the radius, the second the
        // negative depth within it, and one of the two is always zero. Taking the radius off grows
        // the box back with round corners. At the centre of a box with hw 0.26, hh 0.13 and radius
        // 0.04 this gives 0 - 0.09 - 0.04 = -0.13.
        return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}
// A thick line between two points with round ends.
Shape Segment(float ax, float ay, float bx, float by, float thickness) {
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        // The nearest point on the line, 0 at the first end and 1 at the second; the clamp is what
        // makes the ends round. The ends must differ, since equal ones divide 0 by 0.
        const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return Length(px - dx * t, py - dy * t) - thickness * 0.5f;
    };
}
// A filled triangle (any winding).
Shape Triangle(float ax, float ay, float bx, float by, float cx, float cy) {
    return [=](float x, float y) {
        auto edge = [&](float x0, float y0, float x1, float y1) {
            const float ex = x1 - x0, ey = y1 - y0, px = x - x0, py = y - y0;
            const float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            return Length(px - ex * t, py - ey * t);
        };
        // The edge distances carry no sign; the side tests below supply it.
        const float d = std::min({edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)});
        const float s1 = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
        const float s2 = (cx - bx) * (y - by) - (cy - by) * (x - bx);
        const float s3 = (ax - cx) * (y - cy) - (ay - cy) * (x - cx);
        // The three cross products share a sign when the point lies on the same side of every
        // edge. Accepting both signs is what makes the corner order irrelevant, and a zero lets
        // points on an edge count as inside.
        const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
        return inside ? -d : d;
    };
}
// An arc of a ring from angle a0 to a1 (radians, 0 = +x, growing towards +y, i.e. clockwise on screen).
Shape Arc(float cx, float cy, float r, float thickness, float a0, float a1) {
    return [=](float x, float y) {
        float angle = std::atan2(y - cy, x - cx);
        auto inRange = [&](float a) {
            // Moves the start angle by whole turns to the last one at or before a, because atan2
            // gives -pi to pi while a0 and a1 may lie beyond. For an arc from -0.35 pi to 1.3 pi,
            // a point at -0.8 pi takes t to -2.35 pi; the difference of 1.55 pi is within the
            // sweep of 1.65 pi, so the point is in range. a1 must not be below a0.
            float t = a0;
            while (t > a) t -= 2 * kPi;
            while (t + 2 * kPi <= a) t += 2 * kPi;
            return a - t <= a1 - a0;
        };
        if (inRange(angle)) return std::abs(Length(x - cx, y - cy) - r) - thickness * 0.5f;
        // Outside the sweep the nearest part of the arc is one of its two ends. This gives round
        // caps like those of Segment, so strokes that share an end point and thickness join
        // smoothly.
        const float d0 = Length(x - (cx + r * std::cos(a0)), y - (cy + r * std::sin(a0)));
        const float d1 = Length(x - (cx + r * std::cos(a1)), y - (cy + r * std::sin(a1)));
        return std::min(d0, d1) - thickness * 0.5f;
    };
}
Shape Union(std::vector<Shape> parts) {
    return [parts = std::move(parts)](float x, float y) {
        // With no parts the result stays at 1e9, far outside, so an empty union draws nothing and
        // cuts nothing.
        float d = 1e9f;
        for (const Shape& part : parts) d = std::min(d, part(x, y));
        return d;
    };
}
// A point is inside the result when it is inside `from` and outside `cut`: negating a distance
// swaps inside and outside, and the larger value decides.
Shape Subtract(Shape from, Shape cut) {
    return [=](float x, float y) { return std::max(from(x, y), -cut(x, y)); };
}

// White with anti-aliased alpha (a one-pixel ramp across the edge).
Picture Rasterise(std::string path, int width, int height, const Shape& shape) {
    Picture picture{std::move(path), width, height, std::vector<std::uint8_t>(static_cast<size_t>(width * height * 4))};
    // The unit square spans the longer side, and the shorter one shows only part of it: 96 by 160
    // pixels cover x 0 to 0.6 and y 0 to 1.
    const float pixel = 1.0f / static_cast<float>(std::max(width, height));
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) * pixel, y = (static_cast<float>(j) + 0.5f) * pixel;
            // Alpha is 0.5 on the edge, 1 from half a pixel inside and 0 from half a pixel
            // outside. A quarter of a pixel outside gives 0.25, stored as 64.
            const float alpha = std::clamp(0.5f - shape(x, y) / pixel, 0.0f, 1.0f);
            std::uint8_t* p = &picture.rgba[static_cast<size_t>((j * width + i) * 4)];
            // White is stored even where alpha is 0, so smooth scaling blends no dark colour into
            // the edges.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return picture;
}

Shape PedalRibs(float cx, float cy, float hw, float hh, int ribs) {
    std::vector<Shape> cuts;
    for (int k = 0; k < ribs; ++k) {
        // Dividing by ribs + 1 leaves equal spacing above, between and below the cuts. With cy
        // 0.4, hh 0.32 and 4 ribs they lie at 0.208, 0.336, 0.464 and 0.592.
        const float y = cy - hh + (2.0f * hh) * (static_cast<float>(k) + 1.0f) / (static_cast<float>(ribs) + 1.0f);
        cuts.push_back(Segment(cx - hw * 0.6f, y, cx + hw * 0.6f, y, 0.035f));
    }
    return Subtract(RoundBox(cx, cy, hw, hh, 0.08f), Union(cuts));
}

// Letters for the gear button, drawn with strokes.
Shape LetterD(float stroke) {
    // The arc runs from the top (0.5, 0.3) to the bottom (0.5, 0.7), exactly where the two bars
    // end; move these numbers together.
    return Union({Segment(0.36f, 0.3f, 0.36f, 0.7f, stroke), Segment(0.36f, 0.3f, 0.5f, 0.3f, stroke),
                  Segment(0.36f, 0.7f, 0.5f, 0.7f, stroke), Arc(0.5f, 0.5f, 0.2f, stroke, -kPi / 2, kPi / 2)});
}
Shape LetterR(float stroke) {
    return Union({Segment(0.37f, 0.28f, 0.37f, 0.72f, stroke), Segment(0.37f, 0.28f, 0.52f, 0.28f, stroke),
                  Segment(0.37f, 0.52f, 0.52f, 0.52f, stroke), Arc(0.52f, 0.40f, 0.12f, stroke, -kPi / 2, kPi / 2),
                  Segment(0.5f, 0.54f, 0.64f, 0.72f, stroke)});
}
// size is the full height and the bowl takes the upper half, so its radius is a quarter of size.
// With cy 0.5 and size 0.42 the bars lie at 0.29 and 0.5 and the bowl has radius 0.105.
Shape LetterP(float cx, float cy, float size, float stroke) {
    const float top = cy - size * 0.5f, mid = cy;
    return Union({Segment(cx - size * 0.25f, top, cx - size * 0.25f, cy + size * 0.5f, stroke),
                  Segment(cx - size * 0.25f, top, cx, top, stroke), Segment(cx - size * 0.25f, mid, cx, mid, stroke),
                  Arc(cx, (top + mid) * 0.5f, (mid - top) * 0.5f, stroke, -kPi / 2, kPi / 2)});
}

// A closed polygon (even-odd inside test), corners as x, y pairs.
Shape Polygon(std::vector<float> corners) {
    return [corners = std::move(corners)](float x, float y) {
        const size_t n = corners.size() / 2;
        float d = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last corner, so the edge that closes the polygon is
        // included.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = corners[2 * i], yi = corners[2 * i + 1], xj = corners[2 * j], yj = corners[2 * j + 1];
            const float ex = xj - xi, ey = yj - yi, px = x - xi, py = y - yi;
            const float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            d = std::min(d, Length(px - ex * t, py - ey * t));
            // Counts the edges crossed by a ray going right from the point; an odd count means
            // inside. The first test passes only when the edge's ends lie on different sides of y,
            // so ey is not zero in the division.
            if ((yi > y) != (yj > y) && x < xi + (y - yi) * ex / ey) inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape Star(float cx, float cy, float outer, float inner) {
    std::vector<float> corners;
    for (int k = 0; k < 10; ++k) {
        // Starts at the top and steps by 36 degrees, alternating tips and notches. With cy 0.54
        // and outer 0.46 the first tip is at y 0.08.
        const float a = -kPi / 2 + static_cast<float>(k) * kPi / 5;
        const float r = k % 2 == 0 ? outer : inner;
        corners.push_back(cx + r * std::cos(a));
        corners.push_back(cy + r * std::sin(a));
    }
    return Polygon(std::move(corners));
}

Shape Cog() {
    std::vector<Shape> parts{Circle(0.5f, 0.5f, 0.28f)};
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * kPi / 4;
        // Each tooth is a spoke from the centre whose inner part vanishes in the disc; its round
        // end adds 0.06, so the teeth reach 0.42.
        parts.push_back(Segment(0.5f, 0.5f, 0.5f + 0.36f * std::cos(a), 0.5f + 0.36f * std::sin(a), 0.12f));
    }
    // The hole is cut after the union, because the spokes cross the centre and would fill a hole
    // cut from the disc alone.
    return Subtract(Union(parts), Circle(0.5f, 0.5f, 0.11f));
}

// A paint: the catalogue colour with a soft top-to-bottom sheen.
Picture Paint(int id, float r, float g, float b) {
    Picture picture{"Textures/Paint/Paint" + std::to_string(id), 64, 64, std::vector<std::uint8_t>(64 * 64 * 4)};
    for (int j = 0; j < 64; ++j) {
        for (int i = 0; i < 64; ++i) {
            // Falls evenly from 1.12 in the top row to 0.88 in the bottom row.
            const float sheen = 1.12f - 0.24f * static_cast<float>(j) / 63.0f;
            // Black paint still shows a sheen: lift it a little.
            auto channel = [&](float c) {
                // Maps 0..1 to 0.05..1, so black runs from 14 at the top to 11 at the bottom.
                // White would pass 1 in the upper half, and the clamp below keeps it within a
                // byte.
                const float base = 0.05f + c * 0.95f;
                return static_cast<std::uint8_t>(std::lround(std::clamp(base * sheen, 0.0f, 1.0f) * 255.0f));
            };
            std::uint8_t* p = &picture.rgba[static_cast<size_t>((j * 64 + i) * 4)];
            p[0] = channel(r);
            p[1] = channel(g);
            p[2] = channel(b);
            p[3] = 255;
        }
    }
    return picture;
}

}  // namespace

std::vector<Picture> DrawAllArt() {
    std::vector<Picture> art;
    const float stroke = 0.075f;
    art.push_back(Rasterise("UI/Icons/Gas", 96, 160, [](float x, float y) {
        return PedalRibs(0.3f, 0.5f, 0.2f, 0.46f, 6)(x, y);  // a tall pedal (unit square spans the height)
    }));
    // At 160 by 128 the visible height is only 0.8, so the pedal is centred at y 0.4.
    art.push_back(Rasterise("UI/Icons/Brake", 160, 128, PedalRibs(0.5f, 0.4f, 0.44f, 0.32f, 4)));
    art.push_back(Rasterise("UI/Icons/Handbrake", 128, 128,
                            Union({Ring(0.5f, 0.5f, 0.4f, stroke), LetterP(0.52f, 0.5f, 0.42f, stroke)})));
    art.push_back(Rasterise("UI/Icons/Wheel", 256, 256,
                            Union({Ring(0.5f, 0.5f, 0.43f, 0.09f), Circle(0.5f, 0.5f, 0.11f),
                                   Segment(0.1f, 0.48f, 0.9f, 0.48f, 0.09f), Segment(0.5f, 0.5f, 0.5f, 0.92f, 0.1f)})));
    art.push_back(Rasterise("UI/Icons/ArrowLeft", 128, 128,
                            Union({Triangle(0.12f, 0.5f, 0.5f, 0.16f, 0.5f, 0.84f), RoundBox(0.62f, 0.5f, 0.26f, 0.13f, 0.04f)})));
    // Mirrors ArrowLeft, each x becoming 1 - x; change the two together.
    art.push_back(Rasterise("UI/Icons/ArrowRight", 128, 128,
                            Union({Triangle(0.88f, 0.5f, 0.5f, 0.16f, 0.5f, 0.84f), RoundBox(0.38f, 0.5f, 0.26f, 0.13f, 0.04f)})));
    art.push_back(Rasterise("UI/Icons/GearDrive", 128, 128,
                            Union({Subtract(RoundBox(0.5f, 0.5f, 0.44f, 0.44f, 0.12f), RoundBox(0.5f, 0.5f, 0.36f, 0.36f, 0.06f)), LetterD(stroke)})));
    // The frame has the same numbers as in GearDrive, so only the letter differs between the two.
    art.push_back(Rasterise("UI/Icons/GearReverse", 128, 128,
                            Union({Subtract(RoundBox(0.5f, 0.5f, 0.44f, 0.44f, 0.12f), RoundBox(0.5f, 0.5f, 0.36f, 0.36f, 0.06f)), LetterR(stroke)})));
    art.push_back(Rasterise("UI/Icons/Pause", 128, 128,
                            Union({RoundBox(0.34f, 0.5f, 0.1f, 0.32f, 0.05f), RoundBox(0.66f, 0.5f, 0.1f, 0.32f, 0.05f)})));
    art.push_back(Rasterise("UI/Icons/Play", 128, 128, Triangle(0.3f, 0.18f, 0.3f, 0.82f, 0.84f, 0.5f)));
    // The door reaches down to 0.9, past the wall's lower edge at 0.88, so it is open at the
    // bottom. It is cut from the walls before the roof is added.
    art.push_back(Rasterise("UI/Icons/Home", 128, 128,
                            Union({Triangle(0.5f, 0.12f, 0.1f, 0.5f, 0.9f, 0.5f),
                                   Subtract(RoundBox(0.5f, 0.66f, 0.3f, 0.22f, 0.03f), RoundBox(0.5f, 0.76f, 0.08f, 0.14f, 0.02f))})));
    // The arc leaves a gap at the top and starts near (0.64, 0.25), where the arrowhead sits.
    art.push_back(Rasterise("UI/Icons/Restart", 128, 128,
                            Union({Arc(0.5f, 0.52f, 0.3f, stroke, -kPi * 0.35f, kPi * 1.3f),
                                   Triangle(0.62f, 0.06f, 0.62f, 0.38f, 0.86f, 0.22f)})));
    art.push_back(Rasterise("UI/Icons/Star", 128, 128, Star(0.5f, 0.54f, 0.46f, 0.19f)));
    // A star not won: the outline of the same star.
    art.push_back(Rasterise("UI/Icons/StarEmpty", 128, 128,
                            Subtract(Star(0.5f, 0.54f, 0.46f, 0.19f), Star(0.5f, 0.55f, 0.33f, 0.135f))));
    // The left/right buttons' steering mode: two arrows apart.
    art.push_back(Rasterise("UI/Icons/Tapping", 128, 128,
                            Union({Triangle(0.06f, 0.5f, 0.36f, 0.24f, 0.36f, 0.76f),
                                   Triangle(0.94f, 0.5f, 0.64f, 0.24f, 0.64f, 0.76f)})));
    // With y down, pi to 2 pi is the upper half turn; the short legs carry its ends into the body.
    art.push_back(Rasterise("UI/Icons/Lock", 128, 128,
                            Union({Subtract(RoundBox(0.5f, 0.64f, 0.32f, 0.24f, 0.05f), Circle(0.5f, 0.62f, 0.06f)),
                                   Arc(0.5f, 0.4f, 0.18f, 0.08f, kPi, 2 * kPi), Segment(0.32f, 0.4f, 0.32f, 0.46f, 0.08f),
                                   Segment(0.68f, 0.4f, 0.68f, 0.46f, 0.08f)})));
    art.push_back(Rasterise("UI/Icons/Settings", 128, 128, Cog()));
    art.push_back(Rasterise("UI/Icons/Check", 128, 128,
                            Union({Segment(0.18f, 0.52f, 0.4f, 0.74f, 0.12f), Segment(0.4f, 0.74f, 0.84f, 0.28f, 0.12f)})));
    // A list row's choice mark: a ring, with the check inside when chosen.
    art.push_back(Rasterise("UI/Icons/TickOff", 128, 128, Ring(0.5f, 0.5f, 0.42f, 0.07f)));
    art.push_back(Rasterise("UI/Icons/TickOn", 128, 128,
                            Union({Ring(0.5f, 0.5f, 0.42f, 0.07f), Segment(0.3f, 0.52f, 0.44f, 0.66f, 0.08f),
                                   Segment(0.44f, 0.66f, 0.7f, 0.36f, 0.08f)})));
    art.push_back(Rasterise("UI/Icons/Close", 128, 128,
                            Union({Segment(0.22f, 0.22f, 0.78f, 0.78f, 0.12f), Segment(0.78f, 0.22f, 0.22f, 0.78f, 0.12f)})));
    // Bases for nine-slice buttons and round buttons.
    art.push_back(Rasterise("UI/Sprites/RoundedRect", 64, 64, RoundBox(0.5f, 0.5f, 0.49f, 0.49f, 0.25f)));
    // A radius of 0.49 leaves 1.28 pixels to the border, so the soft edge is not cut off.
    art.push_back(Rasterise("UI/Sprites/Circle", 128, 128, Circle(0.5f, 0.5f, 0.49f)));
    // A parking slot's painted outline, open at the entry (+Z is the top of the picture).
    art.push_back(Rasterise("Textures/Markings/Slot", 128, 256, [](float x, float y) {
        // The picture shows x 0 to 0.5 and y 0 to 1. The side lines run on to 1.97, so they leave
        // it at full width with no round end in view.
        return Union({Segment(0.04f, 0.03f, 0.04f, 1.97f, 0.05f), Segment(0.46f, 0.03f, 0.46f, 1.97f, 0.05f),
                      Segment(0.04f, 0.03f, 0.46f, 0.03f, 0.05f)})(x, y);
    }));
    // The armed slot, told apart by shape as well as colour: a bold outline and, between the number and the
    // entry, two chevrons pointing in.
    art.push_back(Rasterise("Textures/Markings/SlotArmed", 128, 256, [](float x, float y) {
        // The tip lies 0.1 above the arms' ends, so the chevron points up the picture, away from
        // the open side.
        auto chevron = [](float tipY) {
            return Union({Segment(0.11f, tipY + 0.1f, 0.25f, tipY, 0.05f), Segment(0.25f, tipY, 0.39f, tipY + 0.1f, 0.05f)});
        };
        // The thicker lines sit slightly further in than the plain slot's, which keeps their outer
        // edges within the picture: 0.455 + 0.04 = 0.495 of 0.5.
        return Union({Segment(0.045f, 0.04f, 0.045f, 1.97f, 0.08f), Segment(0.455f, 0.04f, 0.455f, 1.97f, 0.08f),
                      Segment(0.045f, 0.04f, 0.455f, 0.04f, 0.08f), chevron(0.7f), chevron(0.82f)})(x, y);
    }));
    const float catalogue[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {203 / 255.0f, 72 / 255.0f, 20 / 255.0f},
                                   {128 / 255.0f, 0, 128 / 255.0f}, {1, 0, 0}, {1, 1, 1}, {1, 235 / 255.0f, 4 / 255.0f}};
    // Ids start at 1 and rows at 0, so id 4 takes the row 203, 72, 20. The row order decides which
    // paint file gets which colour.
    for (int id = 1; id <= 8; ++id) art.push_back(Paint(id, catalogue[id - 1][0], catalogue[id - 1][1], catalogue[id - 1][2]));
    return art;
}

}  // namespace tools

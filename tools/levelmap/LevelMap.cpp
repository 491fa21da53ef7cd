// Drawing a level map into a picture.
#include "tools/levelmap/LevelMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/planning/FootprintMap.h"

namespace tools {

using game::planning::Box2;
using game::planning::Pose2;

namespace {

// Digits 0-9 as 3 x 5 bitmaps, rows from the top, bit 2 the left column.
constexpr std::array<std::array<int, 5>, 10> kDigits{{{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7},
                                                       {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
                                                       {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7},
                                                       {7, 5, 7, 1, 7}}};

// A picture over the planner's map, with drawing calls that take ground metres and turn them into
// pixels through one scale and origin. Each shape ends in Put, which drops pixels outside the
// picture, so callers may draw across the edges. Nothing is mixed: a later call overwrites an
// earlier one.
class Canvas {
public:
    Canvas(const game::planning::FootprintMap& map, int pixelsPerMetre) : scale(pixelsPerMetre) {
        minX = map.MinX();
        minY = map.MinY();
        // Cells times cell size gives metres. Rounding up keeps a partly covered last column: 101
        // cells of 0.25 m at 10 pixels per metre are 252.5, so 253 columns.
        image.width = static_cast<int>(std::ceil(map.Width() * map.CellSize() * scale));
        image.height = static_cast<int>(std::ceil(map.Height() * map.CellSize() * scale));
        // Four bytes per pixel, opaque white at first. The cast comes first so the product is
        // computed in size_t rather than int.
        image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
        // Taken from the rounded pixel height, not from the map's, so that minY falls exactly on
        // the bottom edge; the rounding surplus ends up at the top.
        maxY = minY + image.height / static_cast<double>(scale);
    }
    void Fill(unsigned colour) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) Put(x, y, colour);
    }
    void Put(int x, int y, unsigned colour) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        // Colours are 0xRRGGBB: 0x1E5ADC is stored as the bytes 1E, 5A, DC.
        p[0] = (colour >> 16) & 0xFF;
        p[1] = (colour >> 8) & 0xFF;
        p[2] = colour & 0xFF;
        p[3] = 255;
    }
    // Ground metres to pixels (row 0 at the top, the largest z).
    [[nodiscard]] double Px(double x) const { return (x - minX) * scale; }
    // Ground y grows upwards and rows grow downwards, hence the subtraction: with maxY 30 and
    // scale 12, y = 29 is row 12.
    [[nodiscard]] double Py(double y) const { return (maxY - y) * scale; }

    // Every pixel whose centre is in the box, or within `outline` pixels of its edge when outline > 0.
    void Box(const Box2& box, unsigned colour, double outline = 0.0) {
        const double c = std::cos(box.heading), s = std::sin(box.heading);
        // Half the diagonal reaches the corners at any heading, so the square scanned below holds
        // the whole box. Half sides of 3 m and 4 m at scale 12 give 5 * 12 + 2 = 62 pixels.
        const double reach = std::hypot(box.halfLength, box.halfWidth) * scale + 2;
        for (int y = static_cast<int>(Py(box.cy) - reach); y <= static_cast<int>(Py(box.cy) + reach); ++y) {
            for (int x = static_cast<int>(Px(box.cx) - reach); x <= static_cast<int>(Px(box.cx) + reach); ++x) {
                // The pixel's centre taken back to metres, the inverse of Px and Py, relative to
                // the box's centre.
                const double gx = minX + (x + 0.5) / scale - box.cx, gy = maxY - (y + 0.5) / scale - box.cy;
                // Turned into the box's own axes; the absolute values fold its four quarters into
                // one, so a single comparison per axis is enough.
                const double along = std::fabs(gx * c + gy * s), across = std::fabs(-gx * s + gy * c);
                const bool inside = along <= box.halfLength && across <= box.halfWidth;
                // The outline grows inwards from the edge: 3 pixels at scale 12 are 0.25 m. A box
                // with a half side no larger than the band comes out filled.
                const double band = outline / scale;
                if (inside && (outline <= 0 || along >= box.halfLength - band || across >= box.halfWidth - band)) {
                    Put(x, y, colour);
                }
            }
        }
    }
    void Disc(double cx, double cy, double radius, unsigned colour) {
        const double r = radius * scale;
        for (int y = static_cast<int>(Py(cy) - r - 1); y <= static_cast<int>(Py(cy) + r + 1); ++y)
            for (int x = static_cast<int>(Px(cx) - r - 1); x <= static_cast<int>(Px(cx) + r + 1); ++x)
                if (std::hypot(x + 0.5 - Px(cx), y + 0.5 - Py(cy)) <= r) Put(x, y, colour);
    }
    // The ends are in metres but `width` is in pixels, so strokes keep their thickness at any
    // scale. The round stamps also close the joints between consecutive segments.
    void Line(double x0, double y0, double x1, double y1, unsigned colour, double width) {
        const double length = std::hypot(x1 - x0, y1 - y0);
        // Two stamps per pixel of length leave no gaps: 5 m at scale 12 make 120 steps. At least
        // one step keeps the division below valid when both ends coincide.
        const int steps = std::max(1, static_cast<int>(length * scale * 2));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            DiscPixels(Px(x0 + (x1 - x0) * t), Py(y0 + (y1 - y0) * t), width / 2, colour);
        }
    }
    // Centres the digits on a ground point, each font dot being `dot` pixels square. The value
    // must not be negative, since kDigits has no minus sign; a `dot` of 0 draws nothing.
    void Number(int value, double cx, double cy, unsigned colour, int dot) {
        const std::string text = std::to_string(value);
        // A digit takes three dots plus one of gap, and the last gap is dropped: "12" with dot 2
        // is 2 * 4 * 2 - 2 = 14 pixels wide.
        const int width = static_cast<int>(text.size()) * 4 * dot - dot;
        int left = static_cast<int>(Px(cx)) - width / 2;
        const int top = static_cast<int>(Py(cy)) - 5 * dot / 2;
        for (const char ch : text) {
            const std::array<int, 5>& rows = kDigits[ch - '0'];
            // The mask 4 >> column tests bits 2, 1 and 0 from left to right, so a row value of 6
            // lights the left and middle columns.
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 3; ++column)
                    if (rows[row] & (4 >> column))
                        for (int dy = 0; dy < dot; ++dy)
                            for (int dx = 0; dx < dot; ++dx) Put(left + column * dot + dx, top + row * dot + dy, colour);
            left += 4 * dot;
        }
    }

    engine::Image image;

private:
    // Centre and radius are in pixels here, unlike Disc. The extra pixel on each side makes up for
    // the casts, which cut towards zero.
    void DiscPixels(double px, double py, double r, unsigned colour) {
        for (int y = static_cast<int>(py - r - 1); y <= static_cast<int>(py + r + 1); ++y)
            for (int x = static_cast<int>(px - r - 1); x <= static_cast<int>(px + r + 1); ++x)
                if (std::hypot(x + 0.5 - px, y + 0.5 - py) <= r) Put(x, y, colour);
    }

    int scale;
    double minX = 0, minY = 0, maxY = 0;
};

// `t` of the way from colour `from` to colour `to`.
unsigned Blend(unsigned from, unsigned to, double t) {
    unsigned mixed = 0;
    // Each channel is mixed alone, so with `t` from 0 to 1 none spills into its neighbour: red
    // from 0xE8 (232) to 0xA8 (168) at 0.5 gives 200.
    for (const int shift : {16, 8, 0}) {
        const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        mixed |= static_cast<unsigned>(std::lround(a + (b - a) * t)) << shift;
    }
    return mixed;
}

}  // namespace

engine::Image DrawLevelMap(const game::autopilot::LevelFootprint& level, const Pose2& start,
                           const std::vector<game::planning::Route>& routes, const std::vector<GroundPoint>& driven,
                           int pixelsPerMetre) {
    using C = LevelMapColours;
    Canvas canvas(*level.map, pixelsPerMetre);
    canvas.Fill(C::kGround);
    // Ramps and decks: the higher, the darker.
    for (const game::autopilot::RaisedSurface& surface : level.surfaces) {
        // A deck 1.5 m up gets half the shade. The lower bound of 0.2 keeps low ramps apart from
        // the ground, and above 3 m the shade stays the same.
        canvas.Box(surface.box, Blend(C::kGround, C::kRaised, std::clamp(surface.height / 3.0, 0.2, 1.0)));
    }
    for (size_t i = 0; i < level.slots.size(); ++i) {
        const Box2& slot = level.slots[i];
        // The armed slot is found by an exact match of its centre; size and heading play no part.
        const bool armed = level.hasSlot && slot.cx == level.slot.cx && slot.cy == level.slot.cy;
        // The painted frame is the slot box grown back to the marking (the trigger sits inside it).
        const bool lengthwise = slot.halfLength >= slot.halfWidth;
        canvas.Box({slot.cx, slot.cy, slot.halfLength + (lengthwise ? 1.3 : 0.6), slot.halfWidth + (lengthwise ? 0.6 : 1.3),
                    slot.heading},
                   armed ? C::kArmedSlot : C::kSlot, 3);
        canvas.Number(static_cast<int>(i + 1), slot.cx, slot.cy, armed ? C::kArmedSlot : C::kSlot, pixelsPerMetre / 5);
    }
    // Where the platforms leave what rides on them: outlines, drawn first so the fixed
    // obstacles' fill covers their own.
    for (const game::autopilot::PlatformStop& stop : level.platforms) {
        for (const Box2& box : stop.obstaclesAfter) canvas.Box(box, C::kPlatformAfter, 2);
    }
    for (const Box2& box : level.obstacles) canvas.Box(box, C::kObstacle);
    for (const game::planning::Circle2& hazard : level.hazards) canvas.Disc(hazard.cx, hazard.cy, hazard.radius, C::kHazard);
    for (const game::planning::Route& route : routes) {
        for (size_t i = 1; i < route.points.size(); ++i) {
            const game::planning::RoutePoint& a = route.points[i - 1];
            const game::planning::RoutePoint& b = route.points[i];
            // The point being reached decides the colour, so the segment into the first reverse
            // point is already drawn as reverse.
            canvas.Line(a.pose.x, a.pose.y, b.pose.x, b.pose.y, b.forward ? C::kForward : C::kReverse, 3);
        }
    }
    // Drawn after the route and one pixel thinner, so the plan still shows at the sides where the
    // two coincide.
    for (size_t i = 1; i < driven.size(); ++i) {
        canvas.Line(driven[i - 1].x, driven[i - 1].y, driven[i].x, driven[i].y, C::kDriven, 2);
    }
    // The start: the rear axle as a dot and an arrow along the heading.
    canvas.Disc(start.x, start.y, 0.25, C::kStart);
    canvas.Line(start.x, start.y, start.x + 2.0 * std::cos(start.heading), start.y + 2.0 * std::sin(start.heading),
                C::kStart, 3);
    // The image is a member of a local, which a plain return would copy.
    return std::move(canvas.image);
}

engine::Result<std::vector<GroundPoint>> ReadTracePath(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return engine::Error{file.string() + ": cannot be read"};
    std::vector<GroundPoint> path;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        // With exceptions off, a bad line yields a discarded value, and the check below turns it
        // into an error with its line number.
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_discarded()) return engine::Error{file.string() + ":" + std::to_string(number) + ": not JSON"};
        // Lines without a three-part position are passed over, so other kinds of entry may share
        // the trace.
        const auto found = entry.find("position");
        if (found == entry.end() || !found->is_array() || found->size() != 3) continue;
        // The height is dropped: [4.0, 0.3, -7.5] becomes the ground point (4.0, -7.5).
        path.push_back({(*found)[0].get<double>(), (*found)[2].get<double>()});
    }
    return path;
}

}  // namespace tools

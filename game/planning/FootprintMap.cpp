// Rasterising shapes and the exact Euclidean distance transform (Felzenszwalb and Huttenlocher, 2012).
#include "game/planning/FootprintMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace game::planning {
namespace {

using Point = Point2;

std::array<Point, 4> Corners(const Box2& box, double c, double s) {
    const double signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    std::array<Point, 4> corners{};
    for (int i = 0; i < 4; ++i) {
        const double a = signs[i][0] * box.halfLength;
        const double b = signs[i][1] * box.halfWidth;
        corners[i] = {box.cx + c * a - s * b, box.cy + s * a + c * b};
    }
    return corners;
}

// Whether an edge of one box crosses an edge of the other (two boxes can overlap with no corner inside the
// other, like a plus sign).
bool EdgesCross(const PlacedBox& a, const PlacedBox& b) {
    const std::array<Point, 4>& ca = a.corners;
    const std::array<Point, 4>& cb = b.corners;
    const auto cross = [](const Point& o, const Point& p, const Point& q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    for (int i = 0; i < 4; ++i) {
        const Point& p1 = ca[i];
        const Point& p2 = ca[(i + 1) % 4];
        for (int j = 0; j < 4; ++j) {
            const Point& q1 = cb[j];
            const Point& q2 = cb[(j + 1) % 4];
            const double d1 = cross(q1, q2, p1);
            const double d2 = cross(q1, q2, p2);
            const double d3 = cross(p1, p2, q1);
            const double d4 = cross(p1, p2, q2);
            if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return true;
        }
    }
    return false;
}

// Free cells start this far (squared cells) from anything: large, yet exact in double arithmetic with q².
constexpr double kFar = 1e12;

// One dimension of the squared distance transform: the lower envelope of parabolas rooted at each sample.
void Transform1D(const double* in, double* out, int count, int stride, std::vector<int>& roots,
                 std::vector<double>& bounds) {
    roots.assign(count, 0);
    bounds.assign(count + 1, 0.0);
    const auto value = [&](int i) { return in[static_cast<size_t>(i) * stride]; };
    int k = 0;
    bounds[0] = -std::numeric_limits<double>::infinity();
    bounds[1] = std::numeric_limits<double>::infinity();
    for (int q = 1; q < count; ++q) {
        double s = 0.0;
        while (true) {
            const int r = roots[k];
            s = ((value(q) + static_cast<double>(q) * q) - (value(r) + static_cast<double>(r) * r)) / (2.0 * (q - r));
            if (s > bounds[k]) break;
            --k;
        }
        ++k;
        roots[k] = q;
        bounds[k] = s;
        bounds[k + 1] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    for (int q = 0; q < count; ++q) {
        while (bounds[k + 1] < q) ++k;
        const double d = q - roots[k];
        out[static_cast<size_t>(q) * stride] = d * d + value(roots[k]);
    }
}

// Exact distance from a point to an oriented box (0 inside).
double PointBoxDistance(const Point& p, const PlacedBox& placed) {
    const Box2& box = placed.box;
    const double c = placed.c;
    const double s = placed.s;
    const double along = std::fabs(c * (p.x - box.cx) + s * (p.y - box.cy)) - box.halfLength;
    const double across = std::fabs(-s * (p.x - box.cx) + c * (p.y - box.cy)) - box.halfWidth;
    // hypot's care for overflow is wasted on metres, and this is the hottest line of a search.
    const double a = std::max(along, 0.0);
    const double b = std::max(across, 0.0);
    return std::sqrt(a * a + b * b);
}

// The exact gap between two oriented boxes: 0 when they overlap, otherwise the smallest distance from a corner
// of one to the other (for two convex polygons the nearest points include a vertex).
double BoxGap(const PlacedBox& a, const PlacedBox& b) {
    double gap = std::numeric_limits<double>::max();
    for (const Point& p : a.corners) gap = std::min(gap, PointBoxDistance(p, b));
    for (const Point& p : b.corners) gap = std::min(gap, PointBoxDistance(p, a));
    if (gap > 0.0 && EdgesCross(a, b)) return 0.0;
    return gap;
}

}  // namespace

PlacedBox::PlacedBox(const Box2& placed) : PlacedBox(placed, std::cos(placed.heading), std::sin(placed.heading)) {}

PlacedBox::PlacedBox(const Box2& placed, double cosine, double sine)
    : box(placed),
      c(cosine),
      s(sine),
      circumradius(std::sqrt(placed.halfLength * placed.halfLength + placed.halfWidth * placed.halfWidth)),
      corners(Corners(placed, c, s)) {}

FootprintMap::FootprintMap(double minXValue, double minYValue, double maxX, double maxY, double cellSize)
    : minX(minXValue), minY(minYValue), cell(cellSize) {
    width = std::max(1, static_cast<int>(std::ceil((maxX - minX) / cell)));
    height = std::max(1, static_cast<int>(std::ceil((maxY - minY) / cell)));
    blocked.assign(static_cast<size_t>(width) * height, 0);
    distance.assign(blocked.size(), std::numeric_limits<float>::max());
    bucketColumns = std::max(1, static_cast<int>(std::ceil(width * cell / kBucketSize)));
    bucketRows = std::max(1, static_cast<int>(std::ceil(height * cell / kBucketSize)));
    buckets.resize(static_cast<size_t>(bucketColumns) * bucketRows);
}

void FootprintMap::Bucket(int index, double minCx, double minCy, double maxCx, double maxCy) {
    const auto column = [&](double x) {
        return std::clamp(static_cast<int>(std::floor((x - minX) / kBucketSize)), 0, bucketColumns - 1);
    };
    const auto row = [&](double y) {
        return std::clamp(static_cast<int>(std::floor((y - minY) / kBucketSize)), 0, bucketRows - 1);
    };
    const double reach = kExactRange + kLargestQuery;
    for (int r = row(minCy - reach); r <= row(maxCy + reach); ++r) {
        for (int c = column(minCx - reach); c <= column(maxCx + reach); ++c) {
            buckets[static_cast<size_t>(r) * bucketColumns + c].push_back(index);
        }
    }
}

void FootprintMap::Mark(double minCx, double minCy, double maxCx, double maxCy, auto&& inside) {
    const int c0 = std::max(0, static_cast<int>(std::floor((minCx - minX) / cell)));
    const int r0 = std::max(0, static_cast<int>(std::floor((minCy - minY) / cell)));
    const int c1 = std::min(width - 1, static_cast<int>(std::ceil((maxCx - minX) / cell)));
    const int r1 = std::min(height - 1, static_cast<int>(std::ceil((maxCy - minY) / cell)));
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const double x = minX + (c + 0.5) * cell;
            const double y = minY + (r + 0.5) * cell;
            if (inside(x, y)) blocked[static_cast<size_t>(r) * width + c] = 1;
        }
    }
}

void FootprintMap::AddBox(const Box2& box) {
    boxes.push_back(box);
    placedBoxes.emplace_back(box);
    const double c = placedBoxes.back().c;
    const double s = placedBoxes.back().s;
    const double extentX = std::fabs(c) * box.halfLength + std::fabs(s) * box.halfWidth;
    const double extentY = std::fabs(s) * box.halfLength + std::fabs(c) * box.halfWidth;
    Bucket(static_cast<int>(boxes.size()) - 1, box.cx - extentX, box.cy - extentY, box.cx + extentX, box.cy + extentY);
    Mark(box.cx - extentX, box.cy - extentY, box.cx + extentX, box.cy + extentY, [&](double x, double y) {
        const double dx = x - box.cx;
        const double dy = y - box.cy;
        return std::fabs(c * dx + s * dy) <= box.halfLength && std::fabs(-s * dx + c * dy) <= box.halfWidth;
    });
}

void FootprintMap::AddCircle(const Circle2& circle) {
    circles.push_back(circle);
    Bucket(-static_cast<int>(circles.size()), circle.cx - circle.radius, circle.cy - circle.radius,
           circle.cx + circle.radius, circle.cy + circle.radius);
    Mark(circle.cx - circle.radius, circle.cy - circle.radius, circle.cx + circle.radius, circle.cy + circle.radius,
         [&](double x, double y) {
             const double dx = x - circle.cx;
             const double dy = y - circle.cy;
             return dx * dx + dy * dy <= circle.radius * circle.radius;
         });
}

void FootprintMap::Build() {
    std::vector<double> squared(blocked.size());
    for (size_t i = 0; i < blocked.size(); ++i) squared[i] = blocked[i] ? 0.0 : kFar;
    std::vector<double> columns(blocked.size());
    std::vector<int> roots;
    std::vector<double> bounds;
    for (int c = 0; c < width; ++c) Transform1D(&squared[c], &columns[c], height, width, roots, bounds);
    for (int r = 0; r < height; ++r) {
        const size_t row = static_cast<size_t>(r) * width;
        Transform1D(&columns[row], &squared[row], width, 1, roots, bounds);
    }
    for (size_t i = 0; i < squared.size(); ++i) {
        distance[i] = squared[i] >= kFar ? std::numeric_limits<float>::max()
                                         : static_cast<float>(std::sqrt(squared[i]) * cell);
    }
}

bool FootprintMap::Blocked(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return true;
    return blocked[static_cast<size_t>(row) * width + column] != 0;
}

double FootprintMap::LowerBound(double x, double y) const {
    const int c = static_cast<int>(std::floor((x - minX) / cell));
    const int r = static_cast<int>(std::floor((y - minY) / cell));
    if (c < 0 || r < 0 || c >= width || r >= height) return 0.0;
    const double toEdge = std::min({x - minX, minX + width * cell - x, y - minY, minY + height * cell - y});
    // From the query point to its cell centre is at most half a diagonal; from a shape's boundary to the nearest
    // blocked centre inside it at most 1.71 cells (a 90-degree corner of a shape at least two cells thick).
    const double toShape = static_cast<double>(distance[static_cast<size_t>(r) * width + c]) - cell * 2.42;
    return std::max(0.0, std::min(toEdge, toShape));
}

double FootprintMap::BoxClearance(const Box2& box) const { return BoxClearance(PlacedBox(box)); }

double FootprintMap::BoxClearance(const PlacedBox& query) const {
    const Box2& box = query.box;
    const std::array<Point, 4>& corners = query.corners;
    double gap = std::numeric_limits<double>::max();
    // The area's edges are axis-aligned, so a box's nearest point to one is a corner.
    for (const Point& p : corners) {
        gap = std::min({gap, p.x - minX, minX + width * cell - p.x, p.y - minY, minY + height * cell - p.y});
    }
    if (gap <= 0.0) return 0.0;
    const int column = std::clamp(static_cast<int>(std::floor((box.cx - minX) / kBucketSize)), 0, bucketColumns - 1);
    const int row = std::clamp(static_cast<int>(std::floor((box.cy - minY) / kBucketSize)), 0, bucketRows - 1);
    for (int index : buckets[static_cast<size_t>(row) * bucketColumns + column]) {
        if (index >= 0) {
            const PlacedBox& other = placedBoxes[static_cast<size_t>(index)];
            // Two boxes are no closer than their centres less both circumradii: most boxes of a bucket are
            // farther than the gap already found, and the exact measure of them would change nothing.
            const double dx = other.box.cx - box.cx;
            const double dy = other.box.cy - box.cy;
            const double reach = gap + query.circumradius + other.circumradius + 1e-6;
            if (dx * dx + dy * dy > reach * reach) continue;
            gap = std::min(gap, BoxGap(query, other));
        } else {
            const Circle2& circle = circles[-1 - index];
            const double dx = circle.cx - box.cx;
            const double dy = circle.cy - box.cy;
            const double reach = gap + query.circumradius + circle.radius + 1e-6;
            if (dx * dx + dy * dy > reach * reach) continue;
            gap = std::min(gap, std::max(0.0, PointBoxDistance({circle.cx, circle.cy}, query) - circle.radius));
        }
        if (gap <= 0.0) return 0.0;
    }
    return gap;
}

}  // namespace game::planning

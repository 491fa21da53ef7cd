// Exact distances between the planner's shapes, written plainly (point to segment), as the tests' oracle.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "game/planning/FootprintMap.h"

namespace game::planning::test {

inline std::array<std::array<double, 2>, 4> Corners(const Box2& box) {
    const double c = std::cos(box.heading);
    const double s = std::sin(box.heading);
    std::array<std::array<double, 2>, 4> corners{};
    const double signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        const double a = signs[i][0] * box.halfLength;
        const double b = signs[i][1] * box.halfWidth;
        corners[i] = {box.cx + c * a - s * b, box.cy + s * a + c * b};
    }
    return corners;
}

inline double PointSegment(const std::array<double, 2>& p, const std::array<double, 2>& a, const std::array<double, 2>& b) {
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double t = std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy);
}

inline bool Inside(const std::array<double, 2>& p, const Box2& box) {
    const double c = std::cos(box.heading);
    const double s = std::sin(box.heading);
    const double dx = p[0] - box.cx;
    const double dy = p[1] - box.cy;
    return std::fabs(c * dx + s * dy) <= box.halfLength && std::fabs(-s * dx + c * dy) <= box.halfWidth;
}

// Whether two boxes overlap, by the separating axis test: boxes are apart exactly when one of their four edge
// directions separates their projections.
inline bool Overlap(const Box2& a, const Box2& b) {
    const auto ca = Corners(a);
    const auto cb = Corners(b);
    for (double heading : {a.heading, a.heading + 1.5707963267948966, b.heading, b.heading + 1.5707963267948966}) {
        const double ax = std::cos(heading);
        const double ay = std::sin(heading);
        double minA = 1e18, maxA = -1e18, minB = 1e18, maxB = -1e18;
        for (const auto& p : ca) {
            minA = std::min(minA, p[0] * ax + p[1] * ay);
            maxA = std::max(maxA, p[0] * ax + p[1] * ay);
        }
        for (const auto& p : cb) {
            minB = std::min(minB, p[0] * ax + p[1] * ay);
            maxB = std::max(maxB, p[0] * ax + p[1] * ay);
        }
        if (maxA < minB || maxB < minA) return false;
    }
    return true;
}

// Exact gap between two boxes (0 when they overlap): the nearest points of two apart convex polygons include
// a corner of one of them.
inline double BoxGap(const Box2& a, const Box2& b) {
    if (Overlap(a, b)) return 0.0;
    const auto ca = Corners(a);
    const auto cb = Corners(b);
    double gap = 1e9;
    for (int i = 0; i < 4; ++i) {
        for (const auto& p : cb) gap = std::min(gap, PointSegment(p, ca[i], ca[(i + 1) % 4]));
        for (const auto& p : ca) gap = std::min(gap, PointSegment(p, cb[i], cb[(i + 1) % 4]));
    }
    return gap;
}

// Exact distance from a point to an oriented box (0 inside).
inline double PointBoxDistance(double x, double y, const Box2& box) {
    if (Inside({x, y}, box)) return 0.0;
    const auto corners = Corners(box);
    double gap = 1e9;
    for (int i = 0; i < 4; ++i) gap = std::min(gap, PointSegment({x, y}, corners[i], corners[(i + 1) % 4]));
    return gap;
}

}  // namespace game::planning::test

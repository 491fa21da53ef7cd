// Reeds-Shepp curves: the shortest paths of a car that drives forwards and backwards with a bounded turning
// radius and no obstacles (Reeds and Shepp, 1990). The planner shoots them at the goal and uses their length
// as its heuristic.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

#include "game/planning/Pose2.h"

namespace game::planning {

enum class SegmentType { Left, Straight, Right };

// One piece of a curve. `length` is signed: negative drives backwards. Arcs are in radians of the unit
// circle before scaling, straights in units of the radius; ReedsSheppPath::Length scales them.
struct CurveSegment {
    SegmentType type = SegmentType::Straight;
    double length = 0.0;
};

struct ReedsSheppPath {
    std::vector<CurveSegment> segments;
    double radius = 1.0;

    // Total driven distance in metres (backwards counts positive).
    [[nodiscard]] double Length() const;
    // The pose after driving `distance` metres of the path from `start` (clamped to the path's length).
    [[nodiscard]] Pose2 Sample(const Pose2& start, double distance) const;
    // Whether the car drives forwards at `distance` metres along the path.
    [[nodiscard]] bool ForwardAt(double distance) const;
};

// The Reeds-Shepp candidates from `start` to `goal` for turning radius `radius`, shortest first, at most
// `limit` of them. The first is the optimal curve; the rest let a planner try another when the shortest one
// hits an obstacle.
[[nodiscard]] std::vector<ReedsSheppPath> ReedsSheppCandidates(const Pose2& start, const Pose2& goal, double radius,
                                                               size_t limit = std::numeric_limits<size_t>::max());
// The optimal curve's length in metres.
[[nodiscard]] double ReedsSheppDistance(const Pose2& start, const Pose2& goal, double radius);

}  // namespace game::planning

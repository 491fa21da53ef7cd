// The car as the planner sees it: its footprint around the rear axle and its tightest turn.
#pragma once

#include <array>

#include "game/planning/Pose2.h"

namespace game::planning {

class FootprintMap;
struct Box2;

struct CarShape {
    double length = 4.4;        // bumper to bumper, metres
    double width = 1.8;         // body width, mirrors excluded
    double rearOverhang = 0.9;  // rear bumper to rear axle
    double minTurnRadius = 5.0;  // of the rear axle's midpoint at full lock

    // The poses the planner moves are the rear axle's midpoint. For a quick first test the body is covered by
    // this many circles along its axis; near obstacles the body's rectangle is measured exactly.
    static constexpr int kCircles = 8;

    [[nodiscard]] std::array<Pose2, kCircles> CircleCentres(const Pose2& pose) const;
    [[nodiscard]] double CircleRadius() const;
    // The body's rectangle at `pose`.
    [[nodiscard]] Box2 Body(const Pose2& pose) const;
    // The gap between the body at `pose` and the nearest obstacle in metres (0 on contact): exact below the
    // map's exact range, a lower bound above it.
    [[nodiscard]] double Clearance(const FootprintMap& map, const Pose2& pose) const;
    // Whether that gap is at least `needed`: the same answer as Clearance, usually without the exact measure.
    [[nodiscard]] bool ClearBy(const FootprintMap& map, const Pose2& pose, double needed) const;
    // A value never above the gap that is at least `needed` exactly when ClearBy is true: the exact measure is
    // taken only when the circles alone cannot tell.
    [[nodiscard]] double ClearanceFor(const FootprintMap& map, const Pose2& pose, double needed) const;
    // The farthest any point of the body lies from the rear axle's midpoint: driving d metres on a turn of
    // radius r moves no point of the body more than d * (1 + Reach() / r).
    [[nodiscard]] double Reach() const;
};

}  // namespace game::planning

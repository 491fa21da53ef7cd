// The car's clearance as the planner's motion checks lean on it: a gap shrinks no faster than the body's points
// travel, and the quick answer agrees with the full one on every margin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "game/planning/CarShape.h"
#include "game/planning/FootprintMap.h"
#include "tests/game/planning/ExactGeometry.h"

namespace game::planning {
namespace {

const CarShape kBigCar{4.6, 1.9, 1.0, 5.6};

// A small lot with a wall, a parked car and a kerb-like sliver, for poses near and far from things.
struct Lot {
    FootprintMap map{0.0, 0.0, 30.0, 20.0, 0.05};
    std::vector<Box2> boxes{{10.0, 10.0, 4.0, 0.2, 0.4}, {22.0, 6.0, 2.2, 0.9, 1.5}, {15.0, 3.0, 6.0, 0.1, 0.0}};
    Lot() {
        for (const Box2& box : boxes) map.AddBox(box);
        map.Build();
    }
    // The body's exact gap to the boxes and the lot's edge.
    [[nodiscard]] double ExactGap(const Pose2& pose) const {
        const Box2 body = kBigCar.Body(pose);
        double gap = 1e9;
        for (const Box2& box : boxes) gap = std::min(gap, test::BoxGap(body, box));
        for (const auto& corner : test::Corners(body)) {
            gap = std::min({gap, corner[0], 30.0 - corner[0], corner[1], 20.0 - corner[1]});
        }
        return std::max(0.0, gap);
    }
};

// Seeded poses on the lot, a little way in from its edge, facing anywhere.
struct Poses {
    std::mt19937 random;
    explicit Poses(unsigned seed) : random(seed) {}
    Pose2 Next() {
        return {std::uniform_real_distribution<double>(2.5, 27.5)(random),
                std::uniform_real_distribution<double>(2.5, 17.5)(random),
                std::uniform_real_distribution<double>(-kPi, kPi)(random)};
    }
};

Pose2 Arc(const Pose2& pose, double curvature, double distance) {
    if (curvature == 0.0) {
        return {pose.x + distance * std::cos(pose.heading), pose.y + distance * std::sin(pose.heading), pose.heading};
    }
    const double turned = curvature * distance;
    return {pose.x + (std::sin(pose.heading + turned) - std::sin(pose.heading)) / curvature,
            pose.y - (std::cos(pose.heading + turned) - std::cos(pose.heading)) / curvature, pose.heading + turned};
}

TEST(CarShape, TheReachIsTheFarthestCornerFromTheRearAxle) {
    double farthest = 0.0;
    for (const auto& corner : test::Corners(kBigCar.Body({0.0, 0.0, 0.3}))) {
        farthest = std::max(farthest, std::hypot(corner[0], corner[1]));
    }
    EXPECT_NEAR(kBigCar.Reach(), farthest, 1e-9);
}

TEST(CarShape, AGapShrinksNoFasterThanTheBodyTravelsOnAnyArc) {
    const Lot lot;
    Poses poses(11);
    std::uniform_real_distribution<double> steer(-1.0, 1.0);
    std::uniform_real_distribution<double> distance(-2.0, 2.0);
    const double factor = 1.0 + kBigCar.Reach() / kBigCar.minTurnRadius;
    int near = 0;
    for (int i = 0; i < 4000; ++i) {
        const Pose2 from = poses.Next();
        const double driven = distance(poses.random);
        const Pose2 to = Arc(from, steer(poses.random) / kBigCar.minTurnRadius, driven);
        const double before = lot.ExactGap(from);
        const double after = lot.ExactGap(to);
        if (after < 1.0) ++near;
        ASSERT_LE(before - after, std::fabs(driven) * factor + 1e-9) << "pose " << i;
    }
    EXPECT_GT(near, 400) << "enough of the motions end close to something";
}

TEST(CarShape, TheQuickClearanceNeverOverstatesAndAgreesWithClearByOnEveryMargin) {
    const Lot lot;
    Poses poses(5);
    for (int i = 0; i < 3000; ++i) {
        const Pose2 pose = poses.Next();
        const double exact = lot.ExactGap(pose);
        for (const double needed : {0.0, 0.15, 0.25, 0.6, 1.2, 2.0}) {
            const double quick = kBigCar.ClearanceFor(lot.map, pose, needed);
            ASSERT_LE(quick, exact + 1e-9) << "pose " << i << " needing " << needed;
            ASSERT_EQ(quick >= needed, kBigCar.ClearBy(lot.map, pose, needed)) << "pose " << i << " needing " << needed;
            if (exact < FootprintMap::kExactRange) {
                ASSERT_EQ(quick >= needed, exact >= needed - 1e-9) << "pose " << i << " needing " << needed;
            }
        }
    }
}

}  // namespace
}  // namespace game::planning

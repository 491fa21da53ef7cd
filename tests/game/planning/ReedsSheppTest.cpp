// Reeds-Shepp curves: every candidate ends exactly at the goal, the distance is the shortest one's length, and
// the simple cases have their known lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "game/planning/ReedsShepp.h"

namespace game::planning {
namespace {

TEST(ReedsShepp, EveryCandidateDrivesFromStartToGoal) {
    std::mt19937 random(99);
    std::uniform_real_distribution<double> place(-20.0, 20.0);
    std::uniform_real_distribution<double> turn(-kPi, kPi);
    for (int i = 0; i < 300; ++i) {
        const Pose2 start{place(random), place(random), turn(random)};
        const Pose2 goal{place(random), place(random), turn(random)};
        const std::vector<ReedsSheppPath> paths = ReedsSheppCandidates(start, goal, 4.5);
        ASSERT_FALSE(paths.empty());
        for (const ReedsSheppPath& path : paths) {
            const Pose2 end = path.Sample(start, path.Length());
            ASSERT_NEAR(end.x, goal.x, 1e-6);
            ASSERT_NEAR(end.y, goal.y, 1e-6);
            ASSERT_NEAR(std::fabs(WrapAngle(end.heading - goal.heading)), 0.0, 1e-6);
        }
        for (size_t k = 1; k < paths.size(); ++k) ASSERT_LE(paths[k - 1].Length(), paths[k].Length());
        // The distance alone is worked out without building the curves: it must be the shortest one's length.
        ASSERT_EQ(ReedsSheppDistance(start, goal, 4.5), paths.front().Length());
        // A planner asks for the few shortest only: they are the same curves, in the same order.
        const std::vector<ReedsSheppPath> few = ReedsSheppCandidates(start, goal, 4.5, 3);
        ASSERT_EQ(few.size(), std::min<size_t>(3, paths.size()));
        for (size_t k = 0; k < few.size(); ++k) {
            ASSERT_EQ(few[k].segments.size(), paths[k].segments.size());
            for (size_t j = 0; j < few[k].segments.size(); ++j) {
                ASSERT_EQ(few[k].segments[j].type, paths[k].segments[j].type);
                ASSERT_EQ(few[k].segments[j].length, paths[k].segments[j].length);
            }
        }
    }
}

TEST(ReedsShepp, KnownCases) {
    struct Case {
        const char* what;
        Pose2 goal;
        double length;
        bool forwardAtStart;
    };
    const double r = 5.0;
    const Case cases[] = {
        {"straight ahead", {10.0, 0.0, 0.0}, 10.0, true},
        {"straight back", {-7.0, 0.0, 0.0}, 7.0, false},
        {"a quarter turn left", {r, r, kPi / 2}, r * kPi / 2, true},
        {"a quarter arc backwards", {-r, -r, kPi / 2}, r * kPi / 2, false},
    };
    for (const Case& c : cases) {
        const std::vector<ReedsSheppPath> paths = ReedsSheppCandidates({0.0, 0.0, 0.0}, c.goal, r);
        ASSERT_FALSE(paths.empty()) << c.what;
        EXPECT_NEAR(paths.front().Length(), c.length, 1e-9) << c.what;
        EXPECT_EQ(paths.front().ForwardAt(0.01), c.forwardAtStart) << c.what;
    }
}

}  // namespace
}  // namespace game::planning

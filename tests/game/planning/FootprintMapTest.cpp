// The distance map: its clearance never overstates the true distance to a shape, and errs by little.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "game/planning/FootprintMap.h"
#include "tests/game/planning/ExactGeometry.h"

namespace game::planning {
namespace {

// Holds the grid's bound between two limits at random points: never above the exact distance to
// the nearest shape or lot edge, and not far below it.
TEST(FootprintMap, TheGridsBoundNeverOverstatesAndErrsByFewCells) {
    FootprintMap map(0.0, 0.0, 30.0, 20.0, 0.05);
    const Box2 wall{10.0, 10.0, 4.0, 0.1, 0.4};
    const Box2 parked{22.0, 6.0, 2.2, 0.9, 1.5};
    const Circle2 mine{6.0, 4.0, 0.5};
    map.AddBox(wall);
    map.AddBox(parked);
    map.AddCircle(mine);
    map.Build();

    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(1.0, 29.0);
    std::uniform_real_distribution<double> y(1.0, 19.0);
    int checked = 0;
    for (int i = 0; i < 5000; ++i) {
        const double px = x(random);
        const double py = y(random);
        // The lot's edge counts as an obstacle too: at (1.5, 10) the truth is at most 1.5.
        const double edge = std::min({px, 30.0 - px, py, 20.0 - py});
        // Inside the circle the difference is negative, so it is clamped to zero, as for a point
        // inside a box.
        const double mineDistance = std::max(0.0, std::hypot(px - mine.cx, py - mine.cy) - mine.radius);
        const double truth =
            std::min({test::PointBoxDistance(px, py, wall), test::PointBoxDistance(px, py, parked), mineDistance, edge});
        const double clearance = map.LowerBound(px, py);
        ASSERT_LE(clearance, truth + 1e-9) << px << ", " << py;
        if (truth > 0.2) {
            // The slack is 0.242 m, so at a true distance of 1.0 the bound may not fall below
            // about 0.758.
            ASSERT_GE(clearance, truth - 2.0 * 2.42 * 0.05 - 1e-6) << px << ", " << py;
            ++checked;
        }
    }
    // Without this count the lower limit could pass untested, since points within 0.2 of something
    // skip it.
    EXPECT_GT(checked, 4000);
    EXPECT_EQ(map.LowerBound(10.0, 10.0), 0.0) << "inside the wall";
    EXPECT_EQ(map.LowerBound(-1.0, 5.0), 0.0) << "outside the area";
}

TEST(FootprintMap, BoxClearanceIsExactNearShapesAndZeroOnOverlap) {
    FootprintMap map(0.0, 0.0, 30.0, 20.0, 0.05);
    const Box2 shapes[] = {{10.0, 10.0, 4.0, 0.1, 0.4}, {22.0, 6.0, 2.2, 0.9, 1.5}};
    for (const Box2& shape : shapes) map.AddBox(shape);
    map.AddCircle({6.0, 4.0, 0.5});
    map.Build();

    std::mt19937 random(11);
    // A car's corner lies hypot(2.3, 0.95) = 2.49 m from its centre, so a centre at least 3 m in
    // keeps the body off the edge, and a zero truth means it meets a shape.
    std::uniform_real_distribution<double> x(3.0, 27.0);
    std::uniform_real_distribution<double> y(3.0, 17.0);
    std::uniform_real_distribution<double> turn(-3.14159, 3.14159);
    int near = 0;
    int touching = 0;
    for (int i = 0; i < 4000; ++i) {
        const Box2 car{x(random), y(random), 2.3, 0.95, turn(random)};
        double truth = 1e9;
        for (const Box2& shape : shapes) truth = std::min(truth, test::BoxGap(car, shape));
        // Circle to box is the centre's distance less the radius: 0.8 m away leaves a gap of 0.3,
        // and a centre under the car clamps to 0.
        truth = std::min(truth, std::max(0.0, test::PointBoxDistance(6.0, 4.0, car) - 0.5));
        for (const auto& corner : test::Corners(car)) {
            truth = std::min({truth, corner[0], 30.0 - corner[0], corner[1], 20.0 - corner[1]});
        }
        truth = std::max(truth, 0.0);
        const double measured = map.BoxClearance(car);
        if (truth < FootprintMap::kExactRange) {
            ASSERT_NEAR(measured, truth, 1e-9) << car.cx << ", " << car.cy << ", " << car.heading;
            ++near;
            touching += truth == 0.0;
        } else {
            // From kExactRange on, the measured value need not be exact, but it must not drop
            // below that range.
            ASSERT_GE(measured, FootprintMap::kExactRange);
        }
    }
    EXPECT_GT(near, 500);
    EXPECT_GT(touching, 100);
    // A plus sign: neither box has a corner inside the other, yet they overlap.
    FootprintMap cross(0.0, 0.0, 20.0, 20.0);
    cross.AddBox({10.0, 10.0, 3.0, 0.2, 0.0});
    cross.Build();
    // The nearest corner is 2.8 m from the other box, so measuring from corners alone would report
    // a wide gap here.
    EXPECT_EQ(cross.BoxClearance({10.0, 10.0, 3.0, 0.2, 3.14159265 / 2}), 0.0);
}

}  // namespace
}  // namespace game::planning

// Our Reeds-Shepp curves against OMPL's: the same optimal length for every pose pair.
#include <gtest/gtest.h>

#include <ompl/base/ScopedState.h>
#include <ompl/base/spaces/ReedsSheppStateSpace.h>

#include <random>

#include "game/planning/ReedsShepp.h"

namespace game::planning {
namespace {

// Draws seeded pose pairs and compares our distance with OMPL's, which serves as an independent
// reference built for the same turning radius.
TEST(ReedsSheppOracle, OptimalLengthsMatchOmplForRandomPosePairs) {
    for (double radius : {1.0, 5.3}) {
        auto space = std::make_shared<ompl::base::ReedsSheppStateSpace>(radius);
        ompl::base::ScopedState<ompl::base::SE2StateSpace> from(space);
        ompl::base::ScopedState<ompl::base::SE2StateSpace> to(space);
        std::mt19937 random(1234);
        // Positions spread with the radius, to 4 m either way at 1.0 and 21.2 m at 5.3, so both
        // passes cover the same mix of near and far goals relative to the turning circle.
        std::uniform_real_distribution<double> place(-4.0 * radius, 4.0 * radius);
        std::uniform_real_distribution<double> turn(-kPi, kPi);
        for (int i = 0; i < 2000; ++i) {
            const Pose2 a{place(random), place(random), turn(random)};
            const Pose2 b{place(random), place(random), turn(random)};
            from->setXY(a.x, a.y);
            from->setYaw(a.heading);
            to->setXY(b.x, b.y);
            to->setYaw(b.heading);
            const double expected = space->distance(from.get(), to.get());
            // The tolerance grows with the length: 1e-6 for coincident poses, 4.1e-5 for an
            // expected 40.
            ASSERT_NEAR(ReedsSheppDistance(a, b, radius), expected, 1e-6 * (1.0 + expected))
                << "pair " << i << " radius " << radius;
        }
    }
}

}  // namespace
}  // namespace game::planning

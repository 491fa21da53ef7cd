// The Doppler pitch factor for moving sources and listeners.
#include "engine/audio/Doppler.h"

#include <gtest/gtest.h>

#include "LoopbackFixture.h"

namespace engine::test {
namespace {

// Checks DopplerPitch against a table of velocities, with most expected factors written as
// formulas in the speed of sound. With the source at -Z, a positive Z source velocity or a
// negative Z listener velocity closes the gap and raises the pitch, while motion across the line
// leaves it at 1. DopplerTest runs once per row, and the row's name becomes part of the test's
// name.
struct DopplerCase {
    const char* name;
    glm::vec3 sourceVelocity;
    glm::vec3 listenerVelocity;
    float level;
    float expected;
};
// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes.
void PrintTo(const DopplerCase& c, std::ostream* os) { *os << c.name; }

class DopplerTest : public ::testing::TestWithParam<DopplerCase> {};

// The source stands 100 m along -Z from the listener at the origin.
TEST_P(DopplerTest, FactorFollowsTheSpeedsAlongTheLine) {
    const DopplerCase& c = GetParam();
    const float factor =
        DopplerPitch(glm::vec3(0.0f, 0.0f, -100.0f), c.sourceVelocity, glm::vec3(0.0f), c.listenerVelocity, c.level);
    EXPECT_NEAR(factor, c.expected, 1e-4f);
}

constexpr float kSs = kSpeedOfSound;

// Level scales the effect: 60 at level 0.5 gives the factor of 30 at level 1. The last two rows
// pin the limits, 8 and 1/8.
INSTANTIATE_TEST_SUITE_P(
    Cases, DopplerTest,
    ::testing::Values(DopplerCase{"AtRest", {0, 0, 0}, {0, 0, 0}, 1.0f, 1.0f},
                      DopplerCase{"SourceApproaching", {0, 0, 30}, {0, 0, 0}, 1.0f, kSs / (kSs - 30)},
                      DopplerCase{"SourceReceding", {0, 0, -30}, {0, 0, 0}, 1.0f, kSs / (kSs + 30)},
                      DopplerCase{"ListenerApproaching", {0, 0, 0}, {0, 0, -30}, 1.0f, (kSs + 30) / kSs},
                      DopplerCase{"ListenerReceding", {0, 0, 0}, {0, 0, 30}, 1.0f, (kSs - 30) / kSs},
                      DopplerCase{"MovingTogether", {0, 0, 30}, {0, 0, 30}, 1.0f, 1.0f},
                      DopplerCase{"Sideways", {30, 0, 0}, {0, 20, 0}, 1.0f, 1.0f},
                      DopplerCase{"HalfLevel", {0, 0, 60}, {0, 0, 0}, 0.5f, kSs / (kSs - 30)},
                      DopplerCase{"ZeroLevel", {0, 0, 60}, {0, 0, 0}, 0.0f, 1.0f},
                      // Faster than sound would divide by zero or turn negative.
                      DopplerCase{"SupersonicApproachIsBounded", {0, 0, 1000}, {0, 0, 0}, 1.0f, 8.0f},
                      DopplerCase{"SupersonicRetreatIsBounded", {0, 0, 0}, {0, 0, 5000}, 1.0f, 0.125f}),
    CaseName<DopplerCase>);

TEST(DopplerPitchTest, SourceAtTheListenerIsNotShifted) {
    // Both stand at (1, 1, 1), so there is no direction to measure speed along; exactly 1 is
    // expected.
    EXPECT_EQ(DopplerPitch(glm::vec3(1.0f), glm::vec3(0.0f, 0.0f, 50.0f), glm::vec3(1.0f), glm::vec3(0.0f), 1.0f),
              1.0f);
}

}  // namespace
}  // namespace engine::test

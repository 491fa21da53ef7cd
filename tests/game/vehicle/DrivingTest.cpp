// Real car templates on real physics: pulling away, creeping, stopping, reversing, resting, for every car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/TouchControlRules.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "tests/game/vehicle/CarWorld.h"

namespace game::test {
namespace {

// The catalogue's car lengths, for "within a car length".
float CarLength(const std::string& name) {
    // The two arrays are matched by index, so Car5 at index 4 gets 5.15. A new car needs an entry
    // at the same place in both, and the loop's bound of 10 raised.
    const char* const names[] = {"Car1", "Car2", "Car3", "Car4", "Car5", "Car6", "Car7", "Car8", "Car9", "Car10"};
    const float lengths[] = {3.75f, 4.45f, 4.65f, 4.70f, 5.15f, 4.70f, 4.80f, 4.35f, 4.55f, 4.25f};
    for (int i = 0; i < 10; ++i) {
        if (name == names[i]) return lengths[i];
    }
    // A name that isn't listed gets this length instead of failing the test.
    return 4.0f;
}

// A pedal worked like a finger on the on-screen button: it rises and falls at the settings' rates.
struct Pedal {
    float input = 0.0f;
    // The time step is fixed, so Step must run once per 1/60 s of simulation. At these rates a
    // full press takes 10 steps and a full release 12.
    void Step(bool pressing) { input = TouchControlRules::PedalStep(input, pressing, 1.0f / 60.0f, 3.0f, 5.0f); }
};

// The parameter is the template's name, so each TEST_P below runs once per car.
class EveryCar : public CarWorld, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryCar, PullsAwayToTwentyKmhInAPlausibleTimeAndStraight) {
    Spawn(GetParam());
    WaitForEngine();
    const double start = elapsed;
    // Stays -1 if 20 km/h is never reached, which then fails the lower bound of 1.5 s.
    double reached = -1;
    float sideways = 0.0f;
    Drive(8.0, [&](Valtro_CarControllerV3& c) {
        c.gasInput = 1.0f;
        if (reached < 0 && SpeedKmh() >= 20.0f) reached = elapsed - start;
        // In the car's own frame x is sideways whatever its heading, so this catches slipping; the
        // largest value is kept because a brief slide would be gone by the end.
        sideways = std::max(sideways, std::fabs(c.GetTransform().InverseTransformDirection(body->GetVelocity()).x));
    });
    std::printf("%s: 0-20 km/h in %.2f s, %.0f km/h after 8 s\n", GetParam().c_str(), reached, SpeedKmh());
    EXPECT_GT(reached, 1.5) << "not a rocket";
    EXPECT_LT(reached, 5.0) << "not a snail";
    EXPECT_GT(Position().z, 10.0f) << "forwards is +Z";
    EXPECT_LT(sideways, 0.1f) << "drives straight";
}

TEST_P(EveryCar, StopsWithinACarLengthFromTenKmh) {
    Spawn(GetParam());
    WaitForEngine();
    while (SpeedKmh() < 10.0f && elapsed < 30) Drive(1.0 / 60.0, [](Valtro_CarControllerV3& c) { c.gasInput = 1.0f; });
    // The loop above gives up after 30 s. Stopping here keeps a car that never got going from
    // passing as one that brakes well.
    ASSERT_GE(SpeedKmh(), 10.0f);
    const glm::vec3 from = Position();
    Pedal brake;
    double stoppedAfter = -1;
    const double start = elapsed;
    // Until the first standstill: held on, the brake would go on to engage reverse.
    while (stoppedAfter < 0 && elapsed - start < 4.0) {
        Drive(1.0 / 60.0, [&](Valtro_CarControllerV3& c) {
            brake.Step(true);
            c.gasInput = 0.0f;
            c.brakeInput = brake.input;
        });
        // The velocity is signed, so a car that has begun to roll backwards also counts as stopped
        // and the loop ends.
        if (ForwardVelocity() < 0.05f) stoppedAfter = elapsed - start;
    }
    // Measured from the moment the pedal starts to go down, so it includes the 1/6 s the pedal
    // takes to rise.
    const float distance = glm::length(Position() - from);
    EXPECT_GT(stoppedAfter, 0.0) << "stopped";
    EXPECT_LT(stoppedAfter, 1.2) << "crisply";
    EXPECT_LT(distance, CarLength(GetParam())) << "within a car length";
    EXPECT_GT(distance, 0.3f) << "not a wall";
    EXPECT_EQ(car->direction, 1) << "still in drive at the stop";
}

TEST_P(EveryCar, StaysStillWithoutInputNoCreepNoJitter) {
    Spawn(GetParam());
    WaitForEngine();
    // The car settles for a second before the reference is taken; otherwise the last of the
    // landing would count as creep.
    Drive(1.0);
    const glm::vec3 from = Position();
    const glm::vec3 forward = car->GetTransform().Forward();
    float fastest = 0.0f;
    // Peak speed is checked as well as distance, since a car shaking on the spot ends where it
    // began and would pass the distance check alone.
    Drive(10.0, [&](Valtro_CarControllerV3&) { fastest = std::max(fastest, glm::length(body->GetVelocity())); });
    EXPECT_LT(glm::length(Position() - from), 0.01f) << "no creep";
    EXPECT_LT(fastest, 0.02f) << "no jitter";
    // The dot product is the cosine of the angle between the headings; 0.99999 allows about a
    // quarter of a degree.
    EXPECT_GT(glm::dot(forward, car->GetTransform().Forward()), 0.99999f) << "no turning on the spot";
}

TEST_P(EveryCar, ReachesABelievableTopSpeedThroughTheGears) {
    Spawn(GetParam());
    WaitForEngine();
    int topGear = 0;
    Drive(70.0, [&](Valtro_CarControllerV3& c) {
        c.gasInput = 1.0f;
        // The highest gear is kept, as the car may have shifted down by the end. Gears count from
        // 0, hence the + 1 in the printout.
        topGear = std::max(topGear, c.currentGear);
    });
    std::printf("%s: %.0f km/h after 70 s (top %.0f), gear %d of %d\n", GetParam().c_str(), SpeedKmh(), car->maxspeed,
                topGear + 1, car->totalGears);
    // With a maxspeed of 220 the car must end between 132 and 231 km/h.
    EXPECT_GT(SpeedKmh(), 0.6f * car->maxspeed);
    EXPECT_LT(SpeedKmh(), 1.05f * car->maxspeed);
    // The last gear has index totalGears - 1, so one short of it is accepted: with six gears,
    // index 4 or 5.
    EXPECT_GE(topGear, car->totalGears - 2) << "it shifts up through the box";
}

// The lambda makes the template's name the test's suffix. GoogleTest needs such names to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Templates, EveryCar,
                         ::testing::Values("Car1", "Car2", "Car3", "Car4", "Car5", "Car6", "Car7", "Car8", "Car9",
                                           "Car10"),
                         [](const auto& param) { return param.param; });

class DrivingTest : public CarWorld {};

TEST_F(DrivingTest, HoldsFourKmhWithALightPedal) {
    Spawn("Car2");
    WaitForEngine();
    Pedal gas;
    auto tap = [&](Valtro_CarControllerV3& c) {
        // The finger decides anew each step: down below 4 km/h, up at or above it. The pedal's
        // slow rise and fall smooth this into a small average.
        gas.Step(SpeedKmh() < 4.0f);
        c.gasInput = gas.input;
    };
    // These 4 s bring the car up to speed unmeasured. The lambda holds gas by reference, so the
    // pedal carries on from the same position in the measured run.
    Drive(4.0, tap);
    float slowest = 100.0f, fastest = 0.0f, pedal = 0.0f;
    int frames = 0;
    Drive(10.0, [&](Valtro_CarControllerV3& c) {
        tap(c);
        slowest = std::min(slowest, SpeedKmh());
        fastest = std::max(fastest, SpeedKmh());
        pedal += gas.input;
        ++frames;
    });
    EXPECT_GT(slowest, 3.0f);
    EXPECT_LT(fastest, 5.0f);
    EXPECT_LT(pedal / static_cast<float>(frames), 0.3f) << "a light pedal on average";
}

TEST_F(DrivingTest, HoldingTheBrakeAtAStandstillEngagesReverseAndDrivesBackwards) {
    Spawn("Car2");
    WaitForEngine();
    Drive(0.5);
    bool changeSeen = false;
    // Split at 0.25 s and 0.45 s in all, the two drives fall on either side of the 0.35 s change:
    // the first sees it under way, the second sees it done.
    Drive(0.25, [&](Valtro_CarControllerV3& c) {
        c.brakeInput = 1.0f;
        changeSeen = changeSeen || c.changingGear;
    });
    EXPECT_TRUE(changeSeen) << "the change to reverse starts at once";
    EXPECT_EQ(car->direction, 1) << "and is not done before 0.35 s";
    Drive(0.2, [](Valtro_CarControllerV3& c) { c.brakeInput = 1.0f; });
    EXPECT_EQ(car->direction, -1);
    EXPECT_EQ(car->currentGear, 0);
    Drive(3.0, [](Valtro_CarControllerV3& c) { c.brakeInput = 1.0f; });
    EXPECT_LT(ForwardVelocity(), -1.0f) << "the brake pedal now drives backwards";
    EXPECT_LT(Position().z, -1.0f);

    // The gas pedal brakes in reverse; once nearly stopped with the brake released, first gear comes back.
    Drive(3.0, [](Valtro_CarControllerV3& c) {
        c.brakeInput = 0.0f;
        c.gasInput = 1.0f;
    });
    EXPECT_EQ(car->direction, 1);
    // Only backward speed is bounded, because once first gear is back the held gas may already be
    // pulling the car forwards.
    EXPECT_GT(ForwardVelocity(), -0.1f);
}

TEST_F(DrivingTest, SteeringTurnsTheCarTheWayTheInputSays) {
    Spawn("Car2");
    WaitForEngine();
    Drive(3.0, [](Valtro_CarControllerV3& c) {
        c.gasInput = 0.6f;
        c.steerInput = 1.0f;
    });
    const glm::vec3 forward = car->GetTransform().Forward();
    // The car starts facing +Z, so forward.x is the sine of the turn so far; 0.2 is about 11.5
    // degrees.
    EXPECT_GT(forward.x, 0.2f) << "positive steer turns right (+X)";
    EXPECT_GT(Position().x, 0.0f);
}

}  // namespace
}  // namespace game::test

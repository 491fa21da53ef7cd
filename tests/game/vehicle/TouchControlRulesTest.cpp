// The touch-control rules on their own: pedal rise and fall, the wheel's angle, dead zone, return and input,
// combining the controls with the keyboard axes, and the tutorial layouts.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "game/vehicle/TouchControlRules.h"
#include "game/vehicle/VehicleMath.h"

namespace game {
namespace {

using Rules = TouchControlRules;

// At 60 frames a second a held pedal gains 0.1 a frame, twice what its rate of 3 alone would give,
// and a released one loses 5/60, about 0.083. One value is carried through the four loops, so each
// expectation builds on the one before.
TEST(PedalTest, RisesInASixthOfASecondAndFallsInAFifth) {
    const float frame = 1.0f / 60.0f;
    float input = 0;
    for (int i = 0; i < 6; ++i) input = Rules::PedalStep(input, true, frame, 3, 5);
    EXPECT_NEAR(input, 0.6f, 1e-5f) << "0.1 s held";
    for (int i = 0; i < 6; ++i) input = Rules::PedalStep(input, false, frame, 3, 5);
    EXPECT_NEAR(input, 0.1f, 1e-5f) << "0.1 s released";
    // From 0.1, ten frames would give 1.1, so this also checks the upper clamp.
    for (int i = 0; i < 10; ++i) input = Rules::PedalStep(input, true, frame, 3, 5);
    EXPECT_FLOAT_EQ(input, 1.0f);
    // Thirteen frames would take off about 1.08, more than the full pedal, which checks the clamp
    // at 0.
    for (int i = 0; i < 13; ++i) input = Rules::PedalStep(input, false, frame, 3, 5);
    EXPECT_FLOAT_EQ(input, 0.0f);
}

// Drags from the top of the wheel to `end` in small steps, as a finger would.
float DragFromTop(const glm::vec2& end, int steps, float deadZone = 5) {
    const glm::vec2 centre{0, 0};
    const glm::vec2 start{0, 100};
    Rules::WheelDrag wheel;
    // Starting from the angle of the first touch makes the wheel turn by the change in the
    // finger's angle instead of jumping to where the finger is.
    wheel.tempAngle = Rules::AngleFromUp(start - centre);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // With x first, atan2 measures from straight up and grows to the right: (100, 0) gives 90
        // degrees. Stepping the angle moves the finger along an arc; a straight line could cut
        // through the dead zone.
        const float a = t * std::atan2(end.x, end.y);
        const float r = 100 + (glm::length(end) - 100) * t;
        Rules::DragWheel(wheel, {r * std::sin(a), r * std::cos(a)}, centre, deadZone, 270);
    }
    return wheel.angle;
}

TEST(SteeringWheelTest, AQuarterTurnRightSteersAThird) {
    const float angle = DragFromTop({100, 0}, 30);
    EXPECT_NEAR(angle, 90.0f, 1e-3f);
    // 90 / 270 is 0.3333, rounded to hundredths.
    EXPECT_FLOAT_EQ(Rules::WheelInput(angle, 270), 0.33f);
    EXPECT_NEAR(DragFromTop({-100, 0}, 30), -90.0f, 1e-3f) << "a quarter turn left on the left half";
    EXPECT_FLOAT_EQ(Rules::WheelInput(-270, 270), -1.0f);
}

TEST(SteeringWheelTest, TouchesWithinTheDeadZoneDoNotTurnIt) {
    Rules::WheelDrag wheel;
    wheel.tempAngle = Rules::AngleFromUp({0, 4});
    // The touches lie about 4.2, 4.5 and 4.9 from the centre, all inside the dead zone of 5.
    for (const glm::vec2 touch : {glm::vec2{3, 3}, glm::vec2{4, -2}, glm::vec2{-1, -4.8f}}) {
        Rules::DragWheel(wheel, touch, {0, 0}, 5, 270);
    }
    EXPECT_FLOAT_EQ(wheel.angle, 0.0f);
    Rules::DragWheel(wheel, {5.5f, -1}, {0, 0}, 5, 270);
    // The expected turn starts from the last touch inside the zone, so the stored angle must
    // follow the finger even while the wheel stands still. Otherwise the wheel would jump on
    // leaving it.
    EXPECT_NEAR(wheel.angle, Rules::AngleFromUp({5.5f, -1}) - Rules::AngleFromUp({-1, -4.8f}), 1e-3f)
        << "leaving the dead zone turns only by the step taken outside it";
}

TEST(SteeringWheelTest, HeldPastTheStopItStaysAtTheMaximum) {
    // The wheel starts at 260 with the finger at the top; the drag adds 90, and 350 is cut to 270.
    Rules::WheelDrag wheel{260, 0};
    Rules::DragWheel(wheel, {100, 0}, {0, 0}, 5, 270);
    EXPECT_FLOAT_EQ(wheel.angle, 270.0f);
}

TEST(SteeringWheelTest, ReleasedItReturnsTwentyDegreesPerFrameAndSnapsToCentre) {
    float angle = 90;
    int frames = 0;
    // The limit of 100 frames turns a wheel that never snaps to 0 into a failure instead of an
    // endless loop.
    while (angle != 0.0f && frames < 100) {
        angle = Rules::ReturnWheel(angle, 20);
        ++frames;
    }
    EXPECT_EQ(frames, 5) << "70, 50, 30, 10, then the 10 left is less than a step";
    EXPECT_FLOAT_EQ(Rules::ReturnWheel(-30, 20), -10.0f);
}

TEST(SteeringWheelTest, InputStepsInHundredthsWithHalvesToEven) {
    // Ties go to the even neighbour, so 0.5 gives 0 and 1.5 and 2.5 both give 2; 2.51 is no tie
    // and goes up.
    EXPECT_EQ(vmath::RoundHalfEven(0.5f), 0.0f);
    EXPECT_EQ(vmath::RoundHalfEven(1.5f), 2.0f);
    EXPECT_EQ(vmath::RoundHalfEven(2.5f), 2.0f);
    EXPECT_EQ(vmath::RoundHalfEven(-2.5f), -2.0f);
    EXPECT_EQ(vmath::RoundHalfEven(2.51f), 3.0f);
    EXPECT_FLOAT_EQ(Rules::WheelInput(135, 270), 0.5f);
    EXPECT_FLOAT_EQ(Rules::WheelInput(1, 270), 0.0f) << "a degree is under half a hundredth";
}

TEST(CombineTest, KeyboardAxesAddToTheOnScreenControls) {
    Rules::ControlInputs in;
    in.gas = 0.4f;
    in.verticalAxis = 0.5f;
    in.right = 1;
    in.wheel = -0.33f;
    in.horizontalAxis = -3;
    in.handbrake = 0.7f;
    Rules::CarInputs out = Rules::Combine(in);
    // A positive vertical axis adds to the gas, 0.4 + 0.5, and leaves the brake alone.
    EXPECT_FLOAT_EQ(out.gas, 0.9f);
    EXPECT_FLOAT_EQ(out.brake, 0.0f);
    EXPECT_FLOAT_EQ(out.steer, 1 - 0.33f - 1) << "the axis is clamped to -1..1 before adding";
    EXPECT_FLOAT_EQ(out.handbrake, 0.7f);
    in.verticalAxis = -1.5f;
    out = Rules::Combine(in);
    // A negative axis goes to the brake instead: gas falls back to the button's 0.4, and 1.5 is
    // limited to 1.
    EXPECT_FLOAT_EQ(out.gas, 0.4f);
    EXPECT_FLOAT_EQ(out.brake, 1.0f);
}

TEST(TutorialTest, LevelOneIsGasOnlyAndLevelTwoBrakeOnlyUntilTheFirstPedal) {
    // The second argument says whether a pedal has been pressed yet; it ends the guide and arrow
    // but not the hidden controls.
    auto one = Rules::TutorialFor(1, false);
    EXPECT_TRUE(one.applies && one.hideSteering && one.hideBrake && one.hideDriveTypeSwitch);
    EXPECT_FALSE(one.hideGas);
    EXPECT_TRUE(one.guideShown && one.arrowAccelShown);
    one = Rules::TutorialFor(1, true);
    EXPECT_FALSE(one.guideShown || one.arrowAccelShown);
    EXPECT_TRUE(one.hideBrake) << "the pedal stays hidden after the guide goes";

    const auto two = Rules::TutorialFor(2, false);
    EXPECT_TRUE(two.hideGas && !two.hideBrake && two.guideShown && two.arrowBrakeShown && !two.arrowAccelShown);
    EXPECT_FALSE(Rules::TutorialFor(3, false).applies);
    EXPECT_FALSE(Rules::TutorialFor(0, false).applies);
}

}  // namespace
}  // namespace game

// The wheel and assist rules on their own: drive torque and traction control, brakes with handbrake, ABS and
// ESP, steering, camber, the traction helper, suspension travel and the ESP check.
#include <gtest/gtest.h>

#include <optional>

#include "game/vehicle/WheelRules.h"

namespace game {
namespace {

// Expected torque is half the engine's, times what the clutch leaves, the gas and the curve value,
// with the direction as its sign. The input struct is reused, so the over-torque flag set later
// cuts a drive that worked a line before.
TEST(MotorTorqueTest, EachWheelIsAskedForHalfTheEngineAndGetsNoneAboveTopSpeedOrEngineOff) {
    WheelRules::MotorInput in;
    // Clutch input is the share taken away: 0.25 leaves 0.75 of the torque.
    in.clutchInput = 0.25f;
    in.gas = 0.5f;
    in.curveValue = 0.8f;
    in.direction = -1;
    EXPECT_FLOAT_EQ(WheelRules::MotorTorque(2000 * 0.5f, in), -300.0f) << "1000 x 0.75 x 0.5 x 0.8, reversed";
    // The speed must exceed the limit: 221 against 220 cuts the drive, 220 does not. A stopped
    // engine cuts it at any speed.
    in.overTorque = WheelRules::OverTorque(221, 220, true);
    EXPECT_EQ(WheelRules::MotorTorque(1000, in), 0.0f);
    EXPECT_FALSE(WheelRules::OverTorque(220, 220, true)) << "at top speed exactly the car still drives";
    EXPECT_TRUE(WheelRules::OverTorque(10, 220, false));
}

TEST(TractionControlTest, TakesSlipTimesTorqueFromASpinningWheel) {
    struct Case {
        const char* name;
        bool tcs;
        float rpm, slip, torque, expected;
    };
    // The loss is torque times the size of the slip, at most the engine torque of 2000. Spinning
    // loses 1000 x 0.5 and keeps 500; the capped case would lose all 3000, but loses 2000 and
    // keeps 1000.
    const Case cases[] = {
        {"spinning", true, 500, 0.5f, 1000, 500},
        {"capped at engine torque", true, 500, 1.0f, 3000, 1000},
        {"light slip untouched", true, 500, 0.2f, 1000, 1000},
        {"sliding wheel loses too", true, -500, -0.3f, 1000, 700},
        {"slow wheel untouched", true, 99, 0.9f, 1000, 1000},
        {"switched off", false, 500, 0.9f, 1000, 1000},
    };
    for (const Case& c : cases) {
        // Strength 1 and engine torque 2000 are the same for each row, so the rows differ only in
        // the wheel's own state.
        EXPECT_FLOAT_EQ(WheelRules::TractionControl(c.torque, c.tcs, c.rpm, c.slip, 1.0f, 2000.0f), c.expected) << c.name;
    }
}

TEST(BrakeTest, PedalHandbrakeAndEspPerWheel) {
    using P = WheelPlace;
    // One input is changed step by step to the end of the test, so moving a block changes what the
    // later expectations see.
    WheelRules::BrakeInput in;
    in.brakeTorque = 2000;
    in.brake = 1;
    EXPECT_EQ(WheelRules::BrakeFor(P::FrontLeft, in), 2000.0f);
    EXPECT_EQ(WheelRules::BrakeFor(P::FrontRight, in), 2000.0f);
    // The pedal works at half strength behind: 2000 x 1 x 0.5.
    EXPECT_EQ(WheelRules::BrakeFor(P::RearLeft, in), 1000.0f);
    EXPECT_EQ(WheelRules::BrakeFor(P::ExtraRear, in), 1000.0f);

    in.handbrakeInput = 1;
    // An empty result means no new brake value for this wheel, which differs from 0, a released
    // brake.
    EXPECT_EQ(WheelRules::BrakeFor(P::FrontLeft, in), std::nullopt) << "front brakes keep what they had";
    // With the handbrake fully on, a rear wheel gets one and a half times the brake torque.
    EXPECT_EQ(WheelRules::BrakeFor(P::RearRight, in), 3000.0f);
    EXPECT_EQ(WheelRules::BrakeFor(P::ExtraRear, in), std::nullopt) << "the handbrake takes only the two rear wheels";
    in.handbrakeInput = 0.1f;
    EXPECT_EQ(WheelRules::BrakeFor(P::FrontLeft, in), 2000.0f) << "0.1 is not yet the handbrake";
    in.handbrakeInput = 0;

    in.brake = 0.4f;
    in.underSteering = true;
    in.frontSlip = -0.4f;
    // ESP gives 2000 x 0.25 x 0.4 = 200, where the pedal alone would give 2000 x 0.4 x 0.5 = 400.
    // The slip is negative, but its size sets the torque.
    EXPECT_FLOAT_EQ(*WheelRules::BrakeFor(P::RearLeft, in), 2000 * 0.25f * 0.4f) << "replaces the pedal brake";
    // Only one rear wheel is braked, which is what turns the car; the other gets 0 although the
    // pedal is down.
    EXPECT_FLOAT_EQ(*WheelRules::BrakeFor(P::RearRight, in), 0.0f);
    EXPECT_FLOAT_EQ(*WheelRules::BrakeFor(P::FrontLeft, in), 800.0f) << "understeer leaves the front alone";
    in.overSteering = true;
    in.rearSlip = 0.3f;
    EXPECT_FLOAT_EQ(*WheelRules::BrakeFor(P::FrontLeft, in), 0.0f);
    // The front pair now works the same way: 2000 x 0.25 x 0.3 = 150 on the right and 0 on the
    // left, in place of the pedal's 800.
    EXPECT_FLOAT_EQ(*WheelRules::BrakeFor(P::FrontRight, in), 2000 * 0.25f * 0.3f);
    // Both steering flags are still set, so this shows that the switch overrides them: the pedal's
    // 2000 x 0.4 comes back.
    in.esp = false;
    EXPECT_FLOAT_EQ(*WheelRules::BrakeFor(P::FrontRight, in), 800.0f);
}

TEST(BrakeTest, AntiLockReleasesAWheelAtTheSlipThresholdButNotUnderTheHandbrake) {
    EXPECT_EQ(WheelRules::AntiLock(2000, true, 0, 0.35f, 0.35f), 0.0f);
    EXPECT_EQ(WheelRules::AntiLock(2000, true, 0, -0.5f, 0.35f), 0.0f);
    EXPECT_EQ(WheelRules::AntiLock(2000, true, 0, 0.34f, 0.35f), 2000.0f);
    EXPECT_EQ(WheelRules::AntiLock(3000, true, 1, 0.9f, 0.35f), 3000.0f);
    EXPECT_EQ(WheelRules::AntiLock(3000, false, 0, 0.9f, 0.35f), 3000.0f);
    // The slip is weighted by the brake torque, limited to 1: 0.6 x 0.5 = 0.3 stays under 0.35, so
    // the wheel isn't released. At larger torques the slip counts in full.
    EXPECT_EQ(WheelRules::AntiLock(0.5f, true, 0, 0.6f, 0.35f), 0.5f) << "a sub-newton-metre brake scales the slip";
}

TEST(SteeringTest, InputTimesLimitWithinTheLimit) {
    EXPECT_FLOAT_EQ(WheelRules::SteerAngle(40, 0.5f), 20);
    // 27.5 x 1.8 would be 49.5, so the angle is held at the limit.
    EXPECT_FLOAT_EQ(WheelRules::SteerAngle(27.5f, 1.8f), 27.5f) << "inputs add up past 1 from several sources";
    EXPECT_FLOAT_EQ(WheelRules::SteerAngle(40, -2), -40);
}

TEST(CamberTest, LeftWheelsTiltTheOtherWay) {
    // The first argument is the wheel's sideways position, of which only the sign matters here:
    // negative is left.
    EXPECT_FLOAT_EQ(WheelRules::CamberAngle(-0.8f, 3), -3);
    EXPECT_FLOAT_EQ(WheelRules::CamberAngle(0.8f, 3), 3);
}

TEST(WheelSpeedTest, RpmTimesRadiusOverTwoPointNineScaledByTheCar) {
    // 100 x 0.29 / 2.9 = 10. The sign survives, so a wheel turning backwards gives a negative
    // speed.
    EXPECT_FLOAT_EQ(WheelRules::WheelRPMToSpeed(100, 0.29f, 1), 10);
    EXPECT_FLOAT_EQ(WheelRules::WheelRPMToSpeed(-100, 0.29f, 2), -20);
}

TEST(TractionHelperTest, SteeringAgainstTheSlideLosesGripByYawRate) {
    const glm::vec3 up{0, 1, 0}, forward{0, 0, 1};
    // The slide angle takes its sign from the sideways velocity: negative x is a slide to the
    // left.
    const float slidingLeft = WheelRules::SlideAngle({-2, 0, 10}, up, forward);
    const float slidingRight = WheelRules::SlideAngle({2, 0, 10}, up, forward);
    EXPECT_LT(slidingLeft, 0.0f);
    EXPECT_GT(slidingRight, 0.0f);
    EXPECT_FLOAT_EQ(WheelRules::SlideAngle({0, -3, 0}, up, forward), 0.0f) << "falling straight down is no slide";

    // Grip is 1 - 0.1 x 1.5 = 0.85; the yaw rate's sign is dropped. The loss applies only when
    // slide and steering have opposite signs, as the next line shows.
    EXPECT_FLOAT_EQ(WheelRules::HelpedSidewaysStiffness(slidingLeft, 20, 0.1f, -1.5f), 0.85f) << "steering right";
    EXPECT_FLOAT_EQ(WheelRules::HelpedSidewaysStiffness(slidingLeft, -20, 0.1f, -1.5f), 1.0f) << "into the slide";
    EXPECT_FLOAT_EQ(WheelRules::HelpedSidewaysStiffness(slidingRight, -20, 0.1f, 3), 0.7f);
    // 1 - 0.1 x 30 would be -2; without the clamp the tyre would get negative stiffness.
    EXPECT_FLOAT_EQ(WheelRules::HelpedSidewaysStiffness(slidingRight, -20, 0.1f, 30), 0.0f) << "never below 0";
    EXPECT_FLOAT_EQ(WheelRules::HelpedSidewaysStiffness(0, 20, 0.1f, 3), 1.0f) << "no slide, full grip";
}

TEST(AntiRollTest, TravelIsTheSuspensionsExtension) {
    EXPECT_FLOAT_EQ(WheelRules::SuspensionTravel(true, -(0.35f + 0.2f), 0.35f, 0.2f), 1.0f) << "fully extended";
    EXPECT_FLOAT_EQ(WheelRules::SuspensionTravel(true, -0.35f, 0.35f, 0.2f), 0.0f) << "fully compressed";
    // The contact height is negative below the wheel: 0.45 less 0.35 leaves 0.1, half of the 0.2
    // travel.
    EXPECT_FLOAT_EQ(WheelRules::SuspensionTravel(true, -0.45f, 0.35f, 0.2f), 0.5f);
    // Without contact the height is ignored and the suspension counts as fully extended.
    EXPECT_FLOAT_EQ(WheelRules::SuspensionTravel(false, 0, 0.35f, 0.2f), 1.0f) << "in the air";
}

TEST(EspCheckTest, SumsSlipPerAxleAgainstTheThreshold) {
    // The first two slips are the front pair, the next two the rear: 0.1 + 0.15 reaches 0.25 and
    // sets overSteering, while -0.2 is too small in size to set underSteering.
    const auto state = WheelRules::EspCheck(0.1f, 0.15f, -0.1f, -0.1f, 0.25f);
    EXPECT_FLOAT_EQ(state.frontSlip, 0.25f);
    EXPECT_FLOAT_EQ(state.rearSlip, -0.2f);
    EXPECT_TRUE(state.overSteering) << "at the threshold";
    EXPECT_FALSE(state.underSteering);
    EXPECT_TRUE(WheelRules::EspCheck(0, 0, -0.2f, -0.1f, 0.25f).underSteering) << "either sign";
}

}  // namespace
}  // namespace game

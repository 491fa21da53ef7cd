// The car sound rules on their own: engine volume and pitch, the sound setting, the beeper and the squeal.
#include <gtest/gtest.h>

#include "game/vehicle/CarSoundRules.h"

namespace game {
namespace {

// Feeds plain numbers to the car's sound formulas and checks the volumes and pitches they return,
// with no engine, car or audio device involved. The engine volume tests use 0.05 and 0.85 as the
// least and loudest volume, a limit of 7000 revs and a sound setting of 0 or 1. The remaining
// tests cover the pitch, the reversing beeper and the brake squeal.
TEST(EngineSoundTest, IdleEngineAtIdleSpeed) {
    EXPECT_FLOAT_EQ(CarSoundRules::EngineOnVolume(0, 0.05f, 0.85f, 1), 0.05f);
    EXPECT_NEAR(CarSoundRules::EngineIdleVolume(0.85f, 1, 1000, 7000), 0.85f * (1 - 1000.0f / 3500.0f), 1e-6f);
    EXPECT_NEAR(CarSoundRules::EngineIdleVolume(0.85f, 1, 1000, 7000), 0.607f, 1e-3f);
    EXPECT_FLOAT_EQ(CarSoundRules::EngineIdleVolume(0.85f, 1, 3500, 7000), 0.0f);
    EXPECT_FLOAT_EQ(CarSoundRules::EngineIdleVolume(0.85f, 1, 6000, 7000), 0.0f);
    EXPECT_FLOAT_EQ(CarSoundRules::EngineOnVolume(0.6f, 0.05f, 0.85f, 1), 0.6f) << "follows the throttle";
    EXPECT_FLOAT_EQ(CarSoundRules::EngineOnVolume(1.0f, 0.05f, 0.85f, 1), 0.85f);
}

TEST(EngineSoundTest, SoundOffSilencesBothEngineSourcesWhateverTheThrottle) {
    for (const float gas : {0.0f, 0.5f, 1.0f}) {
        EXPECT_FLOAT_EQ(CarSoundRules::EngineOnVolume(gas, 0.05f, 0.85f, 0), 0.0f) << gas;
    }
    EXPECT_FLOAT_EQ(CarSoundRules::EngineIdleVolume(0.85f, 0, 0, 7000), 0.0f);
}

TEST(EngineSoundTest, PitchScaleTopsOutAtSevenThousandWhateverTheCarsLimit) {
    EXPECT_FLOAT_EQ(CarSoundRules::EnginePitch(0.75f, 1.75f, 0), 0.75f);
    // 3500 is half of 7000, so the pitch lies halfway from 0.75 to 1.75.
    EXPECT_FLOAT_EQ(CarSoundRules::EnginePitch(0.75f, 1.75f, 3500), 1.25f);
    EXPECT_FLOAT_EQ(CarSoundRules::EnginePitch(0.75f, 1.75f, 8500), 1.75f);
    // The rate grows with the physics step: 0.02 s closes the whole gap in one step, 0.01 s half
    // of it.
    EXPECT_FLOAT_EQ(CarSoundRules::PitchRate(0.02f), 1.0f);
    EXPECT_FLOAT_EQ(CarSoundRules::PitchRate(0.01f), 0.5f);
}

TEST(ReversingBeeperTest, FollowsSpeedUpToSixtyOnlyInReverse) {
    EXPECT_FLOAT_EQ(CarSoundRules::ReversingLevel(-1, 30), 0.5f);
    EXPECT_FLOAT_EQ(CarSoundRules::ReversingLevel(-1, 60), 1.0f);
    EXPECT_FLOAT_EQ(CarSoundRules::ReversingLevel(-1, 90), 1.0f);
    EXPECT_FLOAT_EQ(CarSoundRules::ReversingLevel(1, 30), 0.0f);
}

TEST(BrakeSquealTest, HardBrakingOnATurningWheelSquealsForwardsOnly) {
    EXPECT_FLOAT_EQ(CarSoundRules::BrakeSquealVolume(1, 0.1f, 2000, 2000, 2000, 100), 0.1f);
    // Half of the full braking gives one factor of 0.5 and the slower wheel another, so 0.1 falls
    // to 0.025.
    EXPECT_FLOAT_EQ(CarSoundRules::BrakeSquealVolume(1, 0.1f, 1000, 1000, 2000, 25), 0.1f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(CarSoundRules::BrakeSquealVolume(1, 0.1f, 2000, 2000, 2000, 0), 0.0f) << "a stopped wheel is quiet";
    EXPECT_FLOAT_EQ(CarSoundRules::BrakeSquealVolume(-1, 0.1f, 2000, 2000, 2000, 100), 0.0f);
}

}  // namespace
}  // namespace game

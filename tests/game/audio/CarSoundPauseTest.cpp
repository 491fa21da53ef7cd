// A full-screen ad during a drive: the sound player's pause reaches the car's engine sound, and its resume too.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Resources.h"
#include "game/audio/AudioComponents.h"
#include "game/audio/AudioController.h"
#include "tests/game/vehicle/CarWorld.h"

namespace game {
namespace {

class CarSoundPauseTest : public test::CarWorld {};

TEST_F(CarSoundPauseTest, AnAdPausesTheEngineSoundWithTheChannelsAndItsCloseResumesIt) {
    WithProfile();
    AudioComponents::Register();
    ASSERT_NE(engine::Resources::Instantiate("Audio/AudioController"), nullptr);
    Spawn("Car2");
    WaitForEngine();
    Drive(0.2);
    AudioController* audio = AudioController::Instance();
    ASSERT_NE(audio, nullptr);
    engine::AudioSource& on = Sound("Engine On");
    engine::AudioSource& idle = Sound("Engine Idle");
    ASSERT_TRUE(on.IsPlaying() && idle.IsPlaying());

    // The ad stops the game's time as it opens and starts it again as it closes.
    engine::Time::SetTimeScale(0.0f);
    audio->PauseAllSound(true);
    EXPECT_FALSE(on.IsPlaying() || idle.IsPlaying());
    Drive(0.5);
    EXPECT_FALSE(on.IsPlaying() || idle.IsPlaying()) << "the engine stays quiet while the ad is up";
    audio->ResumeSound();
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(on.IsPlaying() && idle.IsPlaying());
}

}  // namespace
}  // namespace game

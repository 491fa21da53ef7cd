// Test world of the sound player and the popups that drive it: a private store, the game's data, a loopback
// sound device, a profile held by a GameController, and two empty scenes named like the garage and the level.
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "game/core/DriveMobile.h"
#include "tests/game/core/CoreFixture.h"

namespace game {

class AudioController;
struct PlayerModel;

namespace test {

class AudioWorld : public CoreFixture {
public:
    static constexpr int kRate = 44100;

protected:
    // Opens the garage-named scene.
    void SetUp() override;
    // Closes every scene before the store goes, so what closing saves has somewhere to go.
    void TearDown() override;

    // A GameController holding a new profile with these settings; its start-up (which reads the store) does not
    // run, so the profile is exactly this one.
    PlayerModel& AddGame(float sound = 1.0f, float music = 0.5f, DriveMobile driveType = DriveMobile::Steer);
    // The game's AudioController (its prefab, with the built clips), started.
    AudioController& AddAudio();

    // The next seconds of what the player hears (interleaved stereo).
    std::vector<float> Listen(double seconds);

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::AudioDevice> device;
};

}  // namespace test
}  // namespace game

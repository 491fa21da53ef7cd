// The sound player's test world.
#include "tests/game/audio/AudioWorld.h"

#include <stdexcept>

#include "engine/audio/AlListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiRegistration.h"
#include "game/audio/AudioComponents.h"
#include "game/audio/AudioController.h"
#include "game/core/CoreComponents.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"

namespace game::test {

// The order matters: the device is open before any audio source can be made, and the component
// types are registered before a scene or prefab needs them.
void AudioWorld::SetUp() {
    CoreFixture::SetUp();
    // The listener's state is static and outlives a test, so it is cleared here and again in
    // TearDown.
    engine::AlListener::Reset();
    device = engine::AudioDevice::OpenLoopback(kRate);
    ASSERT_NE(device, nullptr);
    engine::RegisterUiComponents();
    CoreComponents::Register();
    AudioComponents::Register();
    engine = std::make_unique<engine::Engine>();
    engine::SceneManager& scenes = engine->GetSceneManager();
    scenes.Register(LocalConfig::sceneName[1], 1, [](engine::Scene&) {});
    scenes.Register(LocalConfig::sceneName[2], 2, [](engine::Scene&) {});
    ASSERT_TRUE(scenes.LoadSceneNow(LocalConfig::sceneName[1]));
}

void AudioWorld::TearDown() {
    // The engine goes first, so that the audio sources in its scenes are released while the device
    // is still open.
    engine.reset();
    device.reset();
    engine::AlListener::Reset();
    engine::Resources::ClearCache();
    CoreFixture::TearDown();
}

PlayerModel& AudioWorld::AddGame(float sound, float music, DriveMobile driveType) {
    engine::GameObject* object = engine->GetSceneManager().GetActiveScene()->CreateGameObject("GameController");
    auto* game = object->AddComponent<GameController>();
    // Disabled before any frame runs, which keeps its start-up from replacing the profile set
    // below.
    game->SetEnabled(false);
    game->_player = std::make_shared<PlayerModel>();
    game->_player->sound = sound;
    game->_player->music = music;
    game->_player->driveType = driveType;
    return *game->_player;
}

AudioController& AudioWorld::AddAudio() {
    engine::GameObject* object = engine::Resources::Instantiate("Audio/AudioController");
    // Throws because the function returns a reference, and a fatal gtest assertion works only in a
    // function returning void.
    if (!object) throw std::runtime_error("the AudioController prefab did not load");
    // One frame lets the controller start, which is when it makes its channels.
    engine->RunFrames(1);
    return *object->GetComponent<AudioController>();
}

std::vector<float> AudioWorld::Listen(double seconds) {
    // Rendering is what moves playback on, so the tests control time exactly: 0.5 s asks for 22050
    // stereo frames.
    return device->Render(static_cast<std::size_t>(seconds * kRate));
}

}  // namespace game::test

// The stand-in garage's two actions.
#include "dev/GarageStart.h"

#include <string>

#include "dev/DriveTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"

namespace dev {

// Turns button presses into scene loads: the constructor binds each action to a name, and the
// handlers ask the SceneManager to load the next scene.
GarageStart::GarageStart() {
    RegisterInvokable("Play", [this] { Play(); });
    RegisterInvokable("TestDrive", [this] { TestDrive(); });
}

int32_t GarageStart::LevelToPlay() const {
    const game::GameController* bootstrap = game::GameController::Instance();
    return bootstrap && bootstrap->_player ? bootstrap->_player->currentLevel : 1;
}

void GarageStart::Play() {
    engine::Log::Info("garage: playing level " + std::to_string(LevelToPlay()));
    // The level is not passed along; LevelToPlay only feeds the log line above, so changing it
    // alone does not change what is loaded.
    engine::SceneManager::Get().LoadSceneAsync(game::LocalConfig::sceneName[2]);
}

void GarageStart::TestDrive() { engine::SceneManager::Get().LoadSceneAsync(DriveTestScene::kName); }

}  // namespace dev

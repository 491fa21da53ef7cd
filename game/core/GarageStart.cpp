// The placeholder garage's one action.
#include "game/core/GarageStart.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"

namespace game {

// Binds the two button names to scene loads, so a scene file can trigger them by name.
GarageStart::GarageStart() {
    RegisterInvokable("Play", [this] { Play(); });
    RegisterInvokable("TestDrive", [this] { TestDrive(); });
}

int32_t GarageStart::LevelToPlay() const {
    const GameController* bootstrap = GameController::Instance();
    // Falls back to level 1 both without a bootstrap and before its profile is loaded.
    return bootstrap && bootstrap->_player ? bootstrap->_player->currentLevel : 1;
}

void GarageStart::Play() {
    // The number is only logged; the scene load does not carry it, so MainScene has to read the
    // level from the profile itself.
    engine::Log::Info("garage: playing level " + std::to_string(LevelToPlay()));
    engine::SceneManager::Get().LoadSceneAsync(LocalConfig::sceneName[2]);
}

void GarageStart::TestDrive() { engine::SceneManager::Get().LoadSceneAsync("DriveTest"); }

}  // namespace game

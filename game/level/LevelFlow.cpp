// Scene changes out of a level.
#include "game/level/LevelFlow.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/audio/AudioController.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"

namespace game {

// Stateless helpers the popups call on the way out of a level. The choice of level travels in the
// profile: callers set its currentLevel first, and the scene load that follows picks it up.
std::shared_ptr<PlayerModel> LevelFlow::Player() {
    const GameController* bootstrap = GameController::Instance();
    return bootstrap ? bootstrap->_player : nullptr;
}

bool LevelFlow::InterDue(const PlayerModel* player) {
    // A missing profile or remote config gives false; with StartInter at 3, a completeCount of 3
    // is already enough.
    return player && player->remoteConfig && player->completeCount >= player->remoteConfig->StartInter;
}

void LevelFlow::Click() {
    if (AudioController* audio = AudioController::Instance()) audio->Click();
}

void LevelFlow::ShowLoading(engine::GameObject* loading) {
    if (loading) loading->SetActive(true);
}

void LevelFlow::ReloadLevel() {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    const engine::Scene* active = scenes.GetActiveScene();
    if (!VELMORA_ASSERT(active, "a level popup acts inside an open scene")) return;
    scenes.LoadSceneAsync(active->GetBuildIndex());
}

void LevelFlow::SkipLevel(PlayerModel& player) {
    // With 40 levels, 39 moves on to 40, while 40 fails the test and keeps its number, so only the
    // save below runs.
    if (player.currentLevel < static_cast<int32_t>(player.levelData.Count())) {
        ++player.currentLevel;
        player.UnlockLevel(player.currentLevel);
    }
    Utility::SaveGameData(player);
}

void LevelFlow::LoadGarage() { engine::SceneManager::Get().LoadSceneAsync(LocalConfig::sceneName[1]); }

}  // namespace game

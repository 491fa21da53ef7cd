// Leaving a failed level: restart, or skip it for a rewarded ad.
#include "game/level/pupFail.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/analytics/LogController.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/level/LevelAds.h"
#include "game/level/LevelFlow.h"

namespace game {

pupFail::pupFail() {
    RegisterInvokable("Restart", [this] { Restart(); });
    RegisterInvokable("OnSkipLevel", [this] { OnSkipLevel(); });
}

pupFail::~pupFail() = default;

void pupFail::DescribeFields(engine::FieldList<pupFail>& f) {
    f.Field("btnRestart", &pupFail::btnRestart).Field("listButton", &pupFail::listButton).Field("Loading", &pupFail::Loading);
}

void pupFail::Start() {
    _log = std::make_unique<LogController>();
    _player = LevelFlow::Player();
}

void pupFail::OnShown() {
    rewards = engine::Subscription(LevelAds::RewardComplete(), [this](bool isDone) { OnRewardAds(isDone); });
    LevelAds::AdmobBanner(true);
}

void pupFail::OnHidden() {
    rewards = {};
    LevelAds::AdmobBanner(false);
}

void pupFail::OnSkipLevel() {
    _adType = ADTYPE::SKIP_LEVEL;
    LevelAds::Reward("Skip_level");
}

void pupFail::OnRewardAds(bool isDone) {
    if (isDone && _adType == ADTYPE::SKIP_LEVEL) SkipSuccess();
}

void pupFail::SkipSuccess() {
    const std::shared_ptr<PlayerModel> player = LevelFlow::Player();
    if (!player) return;
    if (player->currentLevel < static_cast<int32_t>(player->levelData.Count())) {
        ++player->currentLevel;
        player->UnlockLevel(player->currentLevel);
    }
    Utility::SaveGameData(*player);
    LevelFlow::ShowLoading(Loading.Get());
    LevelFlow::ReloadLevel();
}

void pupFail::Restart() {
    LevelFlow::ShowLoading(Loading.Get());
    if (_player && _log) _log->LevelRestart(_player->currentMode, _player->currentLevel, _player->currentCar);
    LevelFlow::ReloadLevel();
}

}  // namespace game

// Leaving a failed level: restart, or skip it for a rewarded ad.
#include "game/level/pupFail.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/analytics/LogController.h"
#include "game/core/PlayerModel.h"
#include "game/level/LevelAds.h"
#include "game/level/LevelController.h"
#include "game/level/LevelFlow.h"
#include "game/level/pupHint.h"
#include "game/level/pupReplay.h"
#include "game/world/HitKinds.h"
#include "sdk/localization/Localization.h"

namespace game {

// Leads on from a failed level by restart, ad-paid skip, hint or replay, each run through a name
// registered in the constructor. A skip has two halves: OnSkipLevel notes the purpose in _adType
// and asks for the ad, then the reward event, heard between OnShown and OnHidden, finishes it in
// SkipSuccess. Restart and a finished skip both end in a level reload.
pupFail::pupFail() {
    RegisterInvokable("Restart", [this] { Restart(); });
    RegisterInvokable("ShowMe", [this] { ShowMe(); });
    RegisterInvokable("OnSkipLevel", [this] { OnSkipLevel(); });
    RegisterInvokable("WatchReplay", [this] { WatchReplay(); });
    RegisterInvokable("InstantReplay", [this] { InstantReplay(); });
}

pupFail::~pupFail() = default;

void pupFail::DescribeFields(engine::FieldList<pupFail>& f) {
    f.Field("btnRestart", &pupFail::btnRestart).Field("listButton", &pupFail::listButton).Field("Loading", &pupFail::Loading)
        .Field("Hint", &pupFail::Hint)
        .Field("txtFinalHit", &pupFail::txtFinalHit)
        .Field("Replay", &pupFail::Replay);
}

void pupFail::Start() {
    _log = std::make_unique<LogController>();
    _player = LevelFlow::Player();
}

void pupFail::OnShown() {
    rewards = engine::Subscription(LevelAds::RewardComplete(), [this](bool isDone) { OnRewardAds(isDone); });
    LevelAds::AdmobBanner(true);
    if (engine::Text* line = txtFinalHit.Get()) {
        const LevelController* level = LevelController::Instance();
        // False without a level or without a final hit; the line is then hidden with its old text.
        // It also guards the dereference of FinalHit below.
        const bool onHit = level && level->FinalHit();
        if (onHit) line->text = sdk::Localization::Instance().Format("hits.finalHit", {HitKinds::Name(level->FinalHit()->what)});
        line->GetGameObject().SetActive(onHit);
    }
}

void pupFail::OnHidden() {
    rewards = {};
    LevelAds::AdmobBanner(false);
}

void pupFail::OnSkipLevel() {
    // Set before the ad is asked for, because the reward event carries only a bool and OnRewardAds
    // reads the purpose from here.
    _adType = ADTYPE::SKIP_LEVEL;
    LevelFlow::Click();
    LevelAds::Reward("Skip_level");
}

void pupFail::OnRewardAds(bool isDone) {
    if (isDone && _adType == ADTYPE::SKIP_LEVEL) SkipSuccess();
}

void pupFail::SkipSuccess() {
    const std::shared_ptr<PlayerModel> player = LevelFlow::Player();
    if (!player) return;
    // The profile has to move on before the reload, or the same level would start again.
    LevelFlow::SkipLevel(*player);
    LevelFlow::ShowLoading(Loading.Get());
    LevelFlow::ReloadLevel();
}

void pupFail::Restart() {
    LevelFlow::ShowLoading(Loading.Get());
    LevelFlow::Click();
    // A missing profile or log costs only the analytics entry; the reload below goes ahead either
    // way.
    if (_player && _log) _log->LevelRestart(_player->currentMode, _player->currentLevel, _player->currentCar);
    LevelFlow::ReloadLevel();
}

void pupFail::ShowMe() { pupHint::OpenIn(Hint.Get(), pupHint::From::Fail); }

void pupFail::WatchReplay() {
    // From::Fail brings the view back to this popup. With no recording to load, WatchLast returns
    // before hiding anything, so the popup stays up.
    if (pupReplay* view = pupReplay::Of(Replay.Get())) view->WatchLast(pupReplay::From::Fail);
}

void pupFail::InstantReplay() {
    if (pupReplay* view = pupReplay::Of(Replay.Get())) view->WatchLastHit(pupReplay::From::Fail);
}

}  // namespace game

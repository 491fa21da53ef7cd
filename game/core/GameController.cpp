// The start-up sequence of a run.
#include "game/core/GameController.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "game/core/AccessibilityPreferences.h"
#include "game/core/AdsLink.h"
#include "game/core/AnalyticsLink.h"
#include "game/core/LevelHelper.h"
#include "game/core/SaveNotice.h"
#include "game/core/Utility.h"
#include "sdk/localization/Localization.h"

namespace engine {

// The bootstrap's record from a scene file: an object of RemoteConfig fields, into a new record.
template <>
struct FieldCodec<std::shared_ptr<game::RemoteConfig>> {
    static bool Read(const nlohmann::json& value, std::shared_ptr<game::RemoteConfig>& out, PrefabContext& context,
                     std::string& error) {
        auto record = std::make_shared<game::RemoteConfig>();
        if (!FieldCodec<game::RemoteConfig>::Read(value, *record, context, error)) return false;
        out = std::move(record);
        return true;
    }
};

}  // namespace engine

namespace game {

void GameController::DescribeFields(engine::FieldList<GameController>& fields) {
    fields.Field("remoteConfig", &GameController::remoteConfig)
        .Field("showPopup", &GameController::showPopup)
        .Field("firstLogin", &GameController::firstLogin);
}

void GameController::Awake() {
    if (!ClaimInstance(this)) {
        engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    engine::GameObject::DontDestroyOnLoad(&GetGameObject());
    if (!GetGameObject().GetComponent<SaveNotice>()) GetGameObject().AddComponent<SaveNotice>();
    // Before any text of the first scene starts: the language chosen in an earlier run.
    sdk::Localization::Instance().UseStoredLanguage();
    // Likewise the text size, haptics and motion the player chose.
    AccessibilityPreferences::Load();
}

void GameController::Start() {
    // A second copy is destroyed at the end of its first frame but would still get Start.
    if (Instance() != this) return;
    StartRoutine(StartUp());
}

void GameController::OnDestroy() {
    ReleaseInstance(this);
}

engine::Routine GameController::StartUp() {
    _player = Utility::LoadGameData();
    _player->remoteConfig->ShowInter = true;
    _player->remoteConfig->ShowBanner = true;
    MergeLevels(*_player);
    co_await engine::WaitForNextFrame();
    if (AdsLink* ads = engine::Link<AdsLink>::Get()) ads->InitGoogleAds();
}

bool GameController::MergeLevels(PlayerModel& player) {
    List<std::shared_ptr<LevelModel>> catalogue = LevelHelper::GetListLevel();
    if (player.levelData.Count() == catalogue.Count()) return false;
    // By position, whole entries: older saves keep theirs and gain the new levels behind them.
    const size_t kept = size_t(std::min(player.levelData.Count(), catalogue.Count()));
    for (size_t i = 0; i < kept; ++i) {
        catalogue.Set(i, player.levelData[i]);
    }
    player.levelData = std::move(catalogue);
    Utility::SaveGameData(player);
    return true;
}

void GameController::StepLoading(int32_t /*step*/, std::string_view _event) {
    if (_event.empty()) return;
    if (AnalyticsLink* analytics = engine::Link<AnalyticsLink>::Get()) analytics->RegularEvent(std::string(_event));
}

}  // namespace game

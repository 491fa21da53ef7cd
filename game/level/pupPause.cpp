// Pausing a level.
#include "game/level/pupPause.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/analytics/LogController.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/level/LevelAds.h"
#include "game/level/LevelController.h"
#include "game/level/LevelFlow.h"
#include "game/level/pupHint.h"
#include "game/level/LevelGrade.h"

namespace game {
// Shows what the attempt would score at this moment and offers resume, restart, the hint and the
// garage. OnShown works the score out afresh at each opening from the level's hits left. Restart
// and Home put up the loading view, then either act at once or hand the same step to an
// interstitial as its callback, as InterDue decides.
pupPause::pupPause() {
    RegisterInvokable("Resume", [this] { Resume(); });
    RegisterInvokable("Restart", [this] { Restart(); });
    RegisterInvokable("ShowMe", [this] { ShowMe(); });
    RegisterInvokable("Home", [this] { Home(); });
}

pupPause::~pupPause() = default;

void pupPause::DescribeFields(engine::FieldList<pupPause>& f) {
    f.Field("Loading", &pupPause::Loading)
        .Field("Hint", &pupPause::Hint)
        .Field("excellence", &pupPause::excellence)
        .Field("txtTotalScore", &pupPause::txtTotalScore)
        .Field("txtHitpoint", &pupPause::txtHitpoint);
}

void pupPause::Start() {
    _log = std::make_unique<LogController>();
    _player = LevelFlow::Player();
}

void pupPause::OnShown() {
    LevelAds::AdmobBanner(true);
    const LevelController* level = LevelController::Instance();
    // Without a level the grade is taken for 0 hits left.
    hitpoint = LevelGrade::ForHitsLeft(level ? level->hit_counter : 0).hitpoint;
    // With excellence at its default of 150, a hitpoint of 100 would make 250.
    totalScore = hitpoint + excellence;
    if (engine::Text* label = txtHitpoint.Get()) label->text = std::to_string(hitpoint);
    if (engine::Text* label = txtTotalScore.Get()) label->text = std::to_string(totalScore);
}

void pupPause::OnHidden() { LevelAds::AdmobBanner(false); }

void pupPause::Resume() {
    LevelFlow::Click();
    if (LevelController* level = LevelController::Instance()) level->ResumeLevel();
}

void pupPause::Restart() {
    LevelFlow::ShowLoading(Loading.Get());
    LevelFlow::Click();
    const std::shared_ptr<PlayerModel> player = LevelFlow::Player();
    if (player && _log) _log->LevelRestart(player->currentMode, player->currentLevel, player->currentCar);
    if (LevelFlow::InterDue(player.get())) {
        // The callback captures nothing, so it doesn't depend on this popup still existing when
        // the ad ends.
        LevelAds::Inter("Pause_restart", [] { LevelFlow::ReloadLevel(); });
    } else {
        LevelFlow::ReloadLevel();
    }
}

void pupPause::Home() {
    LevelFlow::ShowLoading(Loading.Get());
    LevelFlow::Click();
    // Set ahead of both ways to the garage, so an earlier popup request isn't carried there.
    if (GameController* bootstrap = GameController::Instance()) bootstrap->showPopup = GaragePopup::NONE;
    // The temporary shared pointer lives until the condition is evaluated, so the raw pointer
    // stays valid throughout the InterDue call.
    if (LevelFlow::InterDue(LevelFlow::Player().get())) {
        LevelAds::Inter("Pause_home", [] { LevelFlow::LoadGarage(); });
    } else {
        LevelFlow::LoadGarage();
    }
}

// From::Pause makes Back return here and makes the hint resume the level instead of continuing it
// after a failure.
void pupPause::ShowMe() { pupHint::OpenIn(Hint.Get(), pupHint::From::Pause); }

}  // namespace game

// Grading and recording a completed level.
#include "game/level/pupComplete.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/analytics/LogController.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/level/LevelAds.h"
#include "game/level/LevelController.h"
#include "game/level/LevelFlow.h"
#include "game/level/LevelGrade.h"
#include "game/level/pupReplay.h"
#include "sdk/localization/Localization.h"

namespace game {
namespace {

// Turns a finished attempt into stars, a score and profile progress, and handles the results
// popup's buttons. SetLevelData does this in one pass: it counts the completion, picks the licence
// or the plain panel, grades by the level controller's remaining hits, opens the following level
// and saves. After it, the profile's currentLevel already points at the next level if there is
// one, while the popup's own currentLevel keeps the finished one. OnNext can therefore simply
// reload the scene, and OnRestart has to put the old number back first.
std::string Upper(std::string text) {
    // The parameter is unsigned because std::toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// "Driver License " and the class in upper case, in the player's language.
std::string LicenseText(const std::string& licenseClass) {
    return sdk::Localization::Instance().Format("level.driverLicense", {Upper(licenseClass)});
}

void ShowText(engine::Text* label, const std::string& value) {
    if (label) label->text = value;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

pupComplete::pupComplete() {
    // SetLevelData schedules this entry by its string, so the two spellings have to stay the same.
    RegisterInvokable("ActiveButton", [this] { ActiveButton(); });
    RegisterInvokable("OnRestart", [this] { OnRestart(); });
    RegisterInvokable("OnNext", [this] { OnNext(); });
    RegisterInvokable("WatchReplay", [this] { WatchReplay(); });
}

pupComplete::~pupComplete() = default;

void pupComplete::DescribeFields(engine::FieldList<pupComplete>& f) {
    f.Field("excellence", &pupComplete::excellence)
        .Field("btnRestart", &pupComplete::btnRestart)
        .Field("btnNext", &pupComplete::btnNext)
        .Field("Rate", &pupComplete::Rate)
        .Field("Loading", &pupComplete::Loading)
        .Field("Replay", &pupComplete::Replay)
        .Field("listButton", &pupComplete::listButton)
        .Field("Stars", &pupComplete::Stars)
        .Field("txtTotalScore", &pupComplete::txtTotalScore)
        .Field("txtHitpoint", &pupComplete::txtHitpoint)
        .Field("imgStarShow", &pupComplete::imgStarShow)
        .Field("imgStarHide", &pupComplete::imgStarHide)
        .Field("pnlCompletedLevel", &pupComplete::pnlCompletedLevel)
        .Field("pnlDriverLicense", &pupComplete::pnlDriverLicense)
        .Field("licenseClass", &pupComplete::licenseClass)
        .Field("txtLicenseClass", &pupComplete::txtLicenseClass)
        .Field("txtLicense", &pupComplete::txtLicense)
        .Field("txtProcessValue", &pupComplete::txtProcessValue)
        .Field("processLicense", &pupComplete::processLicense)
        .Field("handleProcessLicense", &pupComplete::handleProcessLicense);
}

void pupComplete::OnShown() { LevelAds::AdmobBanner(true); }

void pupComplete::OnHidden() { LevelAds::AdmobBanner(false); }

void pupComplete::Start() {
    _log = std::make_unique<LogController>();
    _player = LevelFlow::Player();
}

void pupComplete::SetLevelData() {
    // Fetched here as well, so grading does not depend on Start having run.
    _player = LevelFlow::Player();
    if (!_player) return;
    PlayerModel& profile = *_player;
    currentLevel = profile.currentLevel;
    // Replays of finished levels count too; LevelFlow::InterDue compares this number with
    // StartInter.
    ++profile.completeCount;

    // Has to be tested before unlockLevel is raised below: a first finish of level 3 passes with
    // unlockLevel at 3, but would fail once it became 4.
    if (LicenseClass::ShowsPanel(currentLevel, profile.unlockLevel)) {
        SetShown(pnlDriverLicense.Get(), true);
        SetShown(pnlCompletedLevel.Get(), false);
        const LicenseClass license = LicenseClass::ForLevel(currentLevel);
        if (!license.current.empty()) licenseClass = license.current;
        // Step 0 is the tenth level of a class, so it is passed as 10 for a full bar. Level 16
        // passes 6 and no next class; level 20 passes 10 and "C".
        const int32_t step = currentLevel % 10;
        if (step != 0) {
            SetProcessLicenseValue(step, "");
        } else {
            SetProcessLicenseValue(10, license.next);
        }
    } else {
        SetShown(pnlDriverLicense.Get(), false);
        SetShown(pnlCompletedLevel.Get(), true);
    }

    SetShown(listButton.Get(), false);
    if (btnNext) btnNext->interactable = false;
    if (btnRestart) btnRestart->interactable = false;
    // Nothing else here brings the list and both buttons back, so without this call they would
    // stay off.
    Invoke("ActiveButton", 1.0f);

    std::shared_ptr<LevelModel> entry = profile.GetLevel(profile.currentLevel);
    const LevelController* level = LevelController::Instance();
    entry->currentTime = level ? static_cast<int64_t>(std::trunc(level->timeLevel)) : 0;
    entry->unlock = true;
    // With no level controller the hits count as 0, which gives the lowest grade: 1 star and 50
    // points.
    const LevelGrade grade = LevelGrade::ForHitsLeft(level ? level->hit_counter : 0);
    entry->currentStar = grade.stars;
    hitpoint = grade.hitpoint;

    if (engine::GameObject* stars = Stars.Get()) {
        engine::Transform& row = stars->GetTransform();
        for (int i = 0; i < row.GetChildCount(); ++i) {
            engine::UiImage* image = row.GetChild(i)->GetGameObject().GetComponent<engine::UiImage>();
            // Children count from 0 and stars from 1: with 2 stars, children 0 and 1 get the shown
            // sprite and child 2 the hidden one.
            if (image) image->sprite = i + 1 <= entry->currentStar ? imgStarShow : imgStarHide;
        }
    }

    totalScore = hitpoint + excellence;
    // Stars, time and total describe the latest attempt, even a weaker one; bestTime below only
    // ever goes down.
    entry->totalScore = totalScore;
    ShowText(txtHitpoint.Get(), std::to_string(hitpoint));
    ShowText(txtTotalScore.Get(), std::to_string(totalScore));
    if (entry->currentTime < entry->bestTime) entry->bestTime = entry->currentTime;

    const bool nextExists = entry->levelId < static_cast<int32_t>(profile.levelData.Count());
    if (nextExists) {
        std::shared_ptr<LevelModel> next = profile.GetLevel(entry->levelId + 1);
        int32_t unlocked = profile.unlockLevel;
        // Raises the profile's value and the local copy together. Finishing level 5 with
        // unlockLevel 5 makes both 6, so level 6 becomes current; replaying level 3 with
        // unlockLevel 6 changes neither, and level 4 is not marked current.
        if (entry->levelId >= unlocked) profile.unlockLevel = ++unlocked;
        next->unlock = true;
        entry->current = false;
        if (next->levelId >= unlocked) next->current = true;
        profile.SetLevelData(entry->levelId + 1, next);
    }
    // Stored before currentLevel moves on, or the result would go under the next level's number.
    // The save comes last so that it includes both entries and the new currentLevel.
    profile.SetLevelData(profile.currentLevel, entry);
    if (nextExists) ++profile.currentLevel;
    Utility::SaveGameData(profile);
}

void pupComplete::SetProcessLicenseValue(int32_t value, const std::string& nextDriver) {
    SetShown(handleProcessLicense.Get(), true);
    ShowText(txtLicenseClass.Get(), Upper(licenseClass));
    ShowText(txtLicense.Get(), LicenseText(licenseClass));
    engine::Slider* bar = processLicense.Get();
    if (bar) bar->SetValue(0.0f);
    // The label is in percent while the bar takes the raw value: 3 reads "30%".
    ShowText(txtProcessValue.Get(), std::to_string(value * 10) + "%");
    if (!bar) return;
    // The tween may finish after the popup is gone, so the callback holds a Ref and checks it
    // instead of using this.
    engine::Ref<pupComplete> self = this;
    engine::Tweens::Float(
        *bar, [bar] { return bar->GetValue(); }, [bar](float filled) { bar->SetValue(filled); },
        static_cast<float>(value), 1.0f)
        .OnComplete([self, value, nextDriver] {
            pupComplete* popup = self.Get();
            // Only a full bar with a following class rolls over: after level 10 it fills, then
            // shows "B" at 0%. After level 40 there is no next class, so it stays at 100%.
            if (!popup || value != 10 || nextDriver.empty()) return;
            ShowText(popup->txtLicenseClass.Get(), Upper(nextDriver));
            ShowText(popup->txtLicense.Get(), LicenseText(nextDriver));
            ShowText(popup->txtProcessValue.Get(), "0%");
            if (engine::Slider* slider = popup->processLicense.Get()) slider->SetValue(0.0f);
        });
}

void pupComplete::ActiveButton() {
    SetShown(listButton.Get(), true);
    if (btnNext) btnNext->interactable = true;
    if (btnRestart) btnRestart->interactable = true;
}

void pupComplete::OnRestart() {
    LevelFlow::ShowLoading(Loading.Get());
    LevelFlow::Click();
    if (_player) {
        // After finishing level 5 the profile may already say 6; setting 5 again before the log
        // call and the reload makes both use the replayed level.
        _player->currentLevel = currentLevel;
        if (_log) _log->LevelRestart(_player->currentMode, _player->currentLevel, _player->currentCar);
    }
    LevelFlow::ReloadLevel();
}

void pupComplete::OnNext() {
    LevelFlow::Click();
    // The rating popup opens only after the levelRate level, while showRate is unset and the scene
    // has one. Otherwise, or without a profile, the scene reloads at once.
    if (!_player || _player->showRate || currentLevel != LocalConfig::levelRate || !Rate) {
        LevelFlow::ShowLoading(Loading.Get());
        LevelFlow::ReloadLevel();
        return;
    }
    // No reload on this path: the rating popup takes this one's place.
    Rate->SetActive(true);
    Hide();
}

void pupComplete::WatchReplay() {
    // Does nothing when no replay view is found.
    if (pupReplay* view = pupReplay::Of(Replay.Get())) view->WatchLast(pupReplay::From::Complete);
}

}  // namespace game

// Showing a level tile and entering its level.
#include "game/ui/LevelItem.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/audio/AudioController.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/vehicle/ControlPreferences.h"

namespace game {

namespace {

// Draws one level tile from the player's profile and, when tapped, makes its level current and
// loads the next scene. SetLevelData does the drawing and must come before IntoLevel, which enters
// whatever number `Level` was last given. Tiles count levels within the mode, while the profile's
// records count across modes, so lookups add baseLevel. TakeProfile refreshes both the profile and
// that offset, on enabling and again on each fill.
engine::UiImage* ImageOf(engine::Transform* transform) {
    return transform ? transform->GetGameObject().GetComponent<engine::UiImage>() : nullptr;
}

}  // namespace

LevelItem::LevelItem() { RegisterInvokable("IntoLevel", [this] { IntoLevel(); }); }

void LevelItem::DescribeFields(engine::FieldList<LevelItem>& fields) {
    fields.Field("cLockAndClear", &LevelItem::cLockAndClear)
        .Field("cCurrent", &LevelItem::cCurrent)
        .Field("lvName", &LevelItem::lvName)
        .Field("stars", &LevelItem::stars)
        .Field("Level", &LevelItem::Level)
        .Field("bgLevelItem", &LevelItem::bgLevelItem)
        .Field("imgLock", &LevelItem::imgLock)
        .Field("imgCurrent", &LevelItem::imgCurrent)
        .Field("imgClear", &LevelItem::imgClear)
        .Field("imgStarYellow", &LevelItem::imgStarYellow)
        .Field("imgStarGray", &LevelItem::imgStarGray)
        .Field("lockMark", &LevelItem::lockMark);
}

int32_t LevelItem::BaseLevelFor(int32_t currentMode) {
    // Clamped so that a mode below 1 gives no earlier modes and one past the list sums the whole
    // list without reading beyond it. Mode 1 gives 0; mode 3 adds entries 0 and 1.
    const int32_t modesBefore = std::clamp(currentMode - 1, 0, static_cast<int32_t>(LocalConfig::numberLevel.size()));
    int32_t base = 0;
    for (int32_t m = 0; m < modesBefore; ++m) base += LocalConfig::numberLevel[static_cast<size_t>(m)];
    return base;
}

void LevelItem::TakeProfile() {
    const GameController* bootstrap = GameController::Instance();
    // Without a profile the tile keeps the one it took before, if it had one.
    if (!bootstrap || !bootstrap->_player) return;
    // A shared pointer to the same profile, not a copy, so later changes to the profile's records
    // are seen here. baseLevel is a computed value and follows a change of mode only when the
    // profile is taken again.
    _player = bootstrap->_player;
    baseLevel = BaseLevelFor(_player->currentMode);
}

void LevelItem::OnEnable() { TakeProfile(); }

void LevelItem::SetLevelData(int32_t lv) {
    // The page fills its tiles as it opens, which may come before a tile's own activation.
    TakeProfile();
    if (!_player) return;
    if (engine::Text* label = lvName.Get()) label->text = std::to_string(lv);
    Level = lv;
    // The colours of a cleared tile, set first as the default; the current and locked branches
    // below overwrite them.
    SetColorArrow(cLockAndClear, cCurrent);
    // Whether the tile can be entered comes from the record's own flag; the background and arrows
    // come from comparing the number with unlockLevel.
    const bool unlocked = CheckUnlockLevel(lv);
    if (auto* button = GetGameObject().GetComponent<engine::Button>()) button->interactable = unlocked;
    if (engine::GameObject* mark = lockMark.Get()) mark->SetActive(!unlocked);

    const int32_t unlockLevel = _player->unlockLevel;
    engine::UiImage* background = bgLevelItem.Get();
    // With unlockLevel 5, tile 4 takes the cleared picture, tile 5 the current one and tile 6 the
    // locked one.
    if (lv < unlockLevel) {
        if (background) background->sprite = imgClear;
    } else if (lv == unlockLevel) {
        if (background) background->sprite = imgCurrent;
        SetColorArrow(cCurrent, cCurrent);
    } else {
        if (background) background->sprite = imgLock;
        SetColorArrow(cLockAndClear, cLockAndClear);
    }
    SetStars(_player->GetLevel(lv + baseLevel)->currentStar, lv == unlockLevel);
}

void LevelItem::SetColorArrow(const engine::Color& arrow, const engine::Color& circle) {
    // Child 0 is left alone. A missing arrow is skipped with its circle, and ImageOf turns a
    // missing circle into null, so an incomplete tile is coloured as far as it goes.
    for (int child = 1; child <= 2; ++child) {
        engine::Transform* arrowImage = GetTransform().GetChild(child);
        if (!arrowImage) continue;
        if (engine::UiImage* image = ImageOf(arrowImage)) image->color = arrow;
        if (engine::UiImage* image = ImageOf(arrowImage->GetChild(0))) image->color = circle;
    }
}

bool LevelItem::CheckUnlockLevel(int32_t lv) const { return _player && _player->GetLevel(lv + baseLevel)->unlock; }

void LevelItem::SetStars(int32_t star, bool starCurrentLevel) {
    engine::GameObject* container = stars.Get();
    if (!container) return;
    // Hidden for a level without stars, unless it is the current one, which shows its row in grey.
    container->SetActive(star > 0 || starCurrentLevel);
    const engine::Transform& images = container->GetTransform();
    for (int k = 1; k <= images.GetChildCount(); ++k) {
        engine::UiImage* image = ImageOf(images.GetChild(k - 1));
        if (!image) continue;
        if (starCurrentLevel) {
            image->sprite = imgStarGray;
        } else if (star >= 1) {
            // With star 2 and three images, the first two turn yellow and the third grey. Images
            // count from 1 here to match the star count, hence k - 1 for the child.
            image->sprite = k <= star ? imgStarYellow : imgStarGray;
        }
    }
}

void LevelItem::IntoLevel() {
    if (!_player) return;
    // Checked again although SetLevelData disables the button, because IntoLevel can also be
    // invoked by name.
    if (!CheckUnlockLevel(Level)) {
        engine::Log::Warning("[LevelItem] level " + std::to_string(Level + baseLevel) + " is locked; not entered");
        return;
    }
    if (AudioController* audio = AudioController::Instance()) audio->Click();
    // Stored as the number across modes, like the profile's records, and set before the scene load
    // is requested.
    _player->currentLevel = Level + baseLevel;
    // A player new to the game tries both steering modes first (once); one who got past the first level before
    // this release brought the chooser has chosen already.
    const bool newPlayer = _player->completeCount == 0 && _player->unlockLevel <= 1;
    const bool choose = newPlayer && !ControlPreferences::ChooserShown();
    engine::SceneManager::Get().LoadSceneAsync(choose ? LocalConfig::controlChooserScene : LocalConfig::sceneName[2]);
}

}  // namespace game

// Paging through the levels and choosing one.
#include "game/ui/pupSelectLevel.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/audio/AudioController.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/ui/LevelItem.h"
#include "game/ui/Links.h"
#include "game/ui/SelectLevelGarageLink.h"

namespace game {

// Shows the levels page by page and lets the player pick one. Opening takes the profile, works out
// the page of its current level and fills the tiles. The page buttons change currentTab first and
// then start the slide, whose callback refills the same tiles, so one set of tiles serves every
// page. The tiles, markers and progress bar all depend on currentTab, which therefore has to be
// updated before they are refreshed.
pupSelectLevel::pupSelectLevel() {
    RegisterInvokable("OnPreLevelClick", [this] { OnPreLevelClick(); });
    RegisterInvokable("OnNextLevelClick", [this] { OnNextLevelClick(); });
    RegisterInvokable("OnClose", [this] { OnClose(); });
    RegisterInvokable("OnClickLevel", [this] { OnClickLevel(); });
    RegisterInvokable("OnClickAds0", [this] { OnClickAds(0); });
    RegisterInvokable("OnClickAds1", [this] { OnClickAds(1); });
    RegisterInvokable("Show", [this] { Show(); });
}

void pupSelectLevel::DescribeFields(engine::FieldList<pupSelectLevel>& fields) {
    fields.Field("Loading", &pupSelectLevel::Loading)
        .Field("MainMenu", &pupSelectLevel::MainMenu)
        .Field("levels", &pupSelectLevel::levels)
        .Field("tabButtons", &pupSelectLevel::tabButtons)
        .Field("levelsProcess", &pupSelectLevel::levelsProcess)
        .Field("colorTabHide", &pupSelectLevel::colorTabHide)
        .Field("colorTabShow", &pupSelectLevel::colorTabShow);
}

// Rounds up: 41 levels give 50 / 10 = 5 pages, and 50 levels give 59 / 10 = 5 as well. A zero or
// negative count gives 9 / 10 = 0, raised to 1 so that PageOfLevel has a valid range to clamp to.
int32_t pupSelectLevel::PageCount(int32_t levelCount) {
    return std::max<int32_t>(1, (std::max<int32_t>(levelCount, 0) + kLevelsPerPage - 1) / kLevelsPerPage);
}

// Levels count from 1, so level 10 is on page 0 and level 11 on page 1. With 50 levels, level 73
// gives 7, clamped to page 4.
int32_t pupSelectLevel::PageOfLevel(int32_t level, int32_t levelCount) {
    // A stored level outside the list (an old or damaged profile) opens the nearest page that exists.
    return std::clamp<int32_t>((level - 1) / kLevelsPerPage, 0, PageCount(levelCount) - 1);
}

// With unlockLevel 23, page 1 gives 13, clamped to 11; page 2 gives 3; page 3 gives -7, clamped to
// 0.
float pupSelectLevel::ProgressOnPage(int32_t unlockLevel, int32_t tab) {
    // The reached level's place on this page: before the page 0, past it 11 (beyond the last tile).
    return static_cast<float>(std::clamp<int32_t>(unlockLevel - kLevelsPerPage * tab, 0, kLevelsPerPage + 1));
}

// Zero until a profile has been taken, which PageCount turns into a single page.
int32_t pupSelectLevel::LevelCount() const { return _player ? _player->levelData.Count() : 0; }

void pupSelectLevel::OnShown() {
    // Starts from a fresh slide, and the container is put back at its origin below, wherever the
    // last opening left it.
    slide = PageSlide{};
    const GameController* bootstrap = GameController::Instance();
    if (bootstrap && bootstrap->_player) {
        _player = bootstrap->_player;
        // LevelCount reads _player, so the profile has to be stored before this line.
        currentTab = PageOfLevel(_player->currentLevel, LevelCount());
        if (engine::GameObject* page = levels.Get()) page->GetTransform().SetLocalPosition({slide.originX, 0.0f, 0.0f});
        LoadLevel(currentTab);
        ChangedTabBTNShow(currentTab);
    }
}

void pupSelectLevel::LoadLevel(int32_t tab) {
    if (!_player) return;
    // The bar's target comes from currentTab and not from `tab`, so callers pass the two with the
    // same value.
    SetLevelProcess(_player->unlockLevel);
    engine::GameObject* page = levels.Get();
    if (!page) return;
    const engine::Transform& tiles = page->GetTransform();
    for (int i = 0; i < tiles.GetChildCount(); ++i) {
        engine::GameObject& tile = tiles.GetChild(i)->GetGameObject();
        // The first tile of page 2 gets 10 * 2 + 0 + 1 = 21. Tiles past the last level are still
        // given a number and then hidden.
        const int32_t lv = kLevelsPerPage * tab + i + 1;
        if (LevelItem* item = tile.GetComponent<LevelItem>()) item->SetLevelData(lv);
        tile.SetActive(LevelCount() >= lv);
    }
}

void pupSelectLevel::ChangedTabBTNShow(int32_t tab) {
    engine::GameObject* markers = tabButtons.Get();
    if (!markers) return;
    const engine::Transform& row = markers->GetTransform();
    for (int i = 0; i < row.GetChildCount(); ++i) {
        engine::Transform* marker = row.GetChild(i);
        engine::Transform* picture = marker->GetChild(0);
        auto* image = picture ? picture->GetGameObject().GetComponent<engine::UiImage>() : nullptr;
        if (image) image->color = i == tab ? colorTabShow : colorTabHide;
    }
}

void pupSelectLevel::OnPreLevelClick() {
    if (currentTab <= 0) return;
    --currentTab;
    OnPreNext(false);
    ChangedTabBTNShow(currentTab);
}

void pupSelectLevel::OnNextLevelClick() {
    // The last page is the one with the last level: a list of exactly 50 levels has no empty sixth page.
    if (currentTab >= PageCount(LevelCount()) - 1) return;
    ++currentTab;
    OnPreNext(true);
    ChangedTabBTNShow(currentTab);
}

void pupSelectLevel::OnPreNext(bool isNext) {
    engine::GameObject* page = levels.Get();
    if (!page) return;
    // The callback holds a Ref instead of `this` and checks it, since the popup may be gone by
    // then. It reads currentTab when it runs, so a page change made in the meantime is taken into
    // account.
    engine::Ref<pupSelectLevel> self = this;
    slide.Run(page->GetTransform(), isNext, [self] {
        if (pupSelectLevel* popup = self.Get()) popup->LoadLevel(popup->currentTab);
    });
}

void pupSelectLevel::SetLevelProcess(int32_t unlockLevel) {
    engine::Slider* bar = levelsProcess.Get();
    if (!bar) return;
    // Stops a move still under way; otherwise two tweens would write the bar's value at the same
    // time. The new one starts from wherever the bar stands.
    engine::Tweens::Kill(*bar);
    engine::Tweens::Float(
        *bar, [bar] { return bar->GetValue(); }, [bar](float value) { bar->SetValue(value); },
        ProgressOnPage(unlockLevel, currentTab), 2.0f * slide.timeMove);
}

void pupSelectLevel::LeaveGarageSelection() {
    if (SelectLevelGarageLink* garage = engine::Link<SelectLevelGarageLink>::Get()) garage->SetSelectLevel(false);
}

void pupSelectLevel::OnClose() {
    LeaveGarageSelection();
    if (AudioController* audio = AudioController::Instance()) audio->Click();
    if (engine::GameObject* menu = MainMenu.Get()) menu->SetActive(true);
    Hide();
}

void pupSelectLevel::OnClickLevel() {
    LeaveGarageSelection();
    if (engine::GameObject* loading = Loading.Get()) loading->SetActive(true);
    Hide();
}

void pupSelectLevel::OnClickAds(int adsId) { (void)Links::OpenCrossPromotion(adsId); }

}  // namespace game

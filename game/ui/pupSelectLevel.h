// The level-select popup of the garage: the levels ten to a page in tiles (LevelItem), previous and next
// buttons that slide the pages, a marker per page and a progress bar for the page shown. Choosing an unlocked
// tile makes its level current and loads MainScene.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "game/core/PopupBase.h"
#include "game/ui/PageSlide.h"

namespace engine {
class GameObject;
class Slider;
template <typename T>
class FieldList;
}  // namespace engine

namespace game {

struct PlayerModel;

class pupSelectLevel : public PopupBase {
public:
    static constexpr int kLevelsPerPage = 10;

    // The page shown, from 0: page t shows levels 10t + 1 to 10t + 10.
    int32_t currentTab = 0;
    // The loading overlay, shown when a level is chosen; set by the placing scene (may be unset).
    engine::Ref<engine::GameObject> Loading;
    // The garage menu panel shown again on close; set by the placing scene (may be unset).
    engine::Ref<engine::GameObject> MainMenu;
    // The page container: ten tile children, each with a LevelItem.
    engine::Ref<engine::GameObject> levels;
    // One marker per page; the image on each marker's first child is coloured.
    engine::Ref<engine::GameObject> tabButtons;
    engine::Ref<engine::Slider> levelsProcess;
    engine::Color colorTabHide = engine::Color::White();
    engine::Color colorTabShow = engine::Color::White();
    std::shared_ptr<PlayerModel> _player;

    // OnPreLevelClick, OnNextLevelClick, OnClose, OnClickLevel, OnClickAds0 and OnClickAds1 are invokable by
    // name, for the scene's buttons.
    pupSelectLevel();
    static void DescribeFields(engine::FieldList<pupSelectLevel>& fields);

    // Fills page `tab` and moves the progress bar for it.
    void LoadLevel(int32_t tab);
    // Marker currentTab gets colorTabShow, the others colorTabHide.
    void ChangedTabBTNShow(int32_t tab);
    // One page back or forwards, with the slide; nothing on the first or the last page.
    void OnPreLevelClick();
    void OnNextLevelClick();
    void OnPreNext(bool isNext);
    // The bar moves over a second to how far `unlockLevel` lies into the page shown: 0 for a page ahead of it,
    // the reached level's place on its page (1 to 10), 11 for a page behind it.
    void SetLevelProcess(int32_t unlockLevel);
    void OnClose();
    // A tile was chosen: shows Loading and hides the popup (the tile loads the level).
    void OnClickLevel();
    // Opens entry `adsId` of the Android cross-promotion list, on every platform.
    void OnClickAds(int adsId);

    // Pages for `levelCount` levels (at least one), and the page a player whose current level is `level`
    // opens on.
    [[nodiscard]] static int32_t PageCount(int32_t levelCount);
    [[nodiscard]] static int32_t PageOfLevel(int32_t level, int32_t levelCount);
    // The bar's target on page `tab` (see SetLevelProcess).
    [[nodiscard]] static float ProgressOnPage(int32_t unlockLevel, int32_t tab);

protected:
    // Takes the profile and opens on the page of its current level; without a GameController the page stays
    // unfilled.
    void OnShown() override;

private:
    [[nodiscard]] int32_t LevelCount() const;
    void LeaveGarageSelection();

    PageSlide slide;
};

}  // namespace game

// The menus demo's menu.
#include "dev/MenusDemoController.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/ui/pupAbout.h"
#include "game/ui/pupRate.h"
#include "game/ui/pupSelectLevel.h"

namespace dev {

// Prepares the demo in Start from two settings: it may first advance the profile in memory, then
// shows the named popup and hides the menu. That order matters, because the popup should open on
// the advanced profile.
MenusDemoController::MenusDemoController() { RegisterInvokable("HideMenu", [this] { HideMenu(); }); }

void MenusDemoController::DescribeFields(engine::FieldList<MenusDemoController>& fields) {
    fields.Field("selectLevel", &MenusDemoController::selectLevel)
        .Field("about", &MenusDemoController::about)
        .Field("rate", &MenusDemoController::rate);
}

void MenusDemoController::PlayForward(game::PlayerModel& player, int32_t unlockLevel) {
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs low <= high. With 20
    // levels, a request for 50 becomes 20.
    const int32_t last = std::clamp(unlockLevel, 1, std::max(player.levelData.Count(), 1));
    for (int32_t lv = 1; lv <= last; ++lv) {
        auto level = player.GetLevel(lv);
        level->unlock = true;
        level->current = lv == last;
        // Stars cycle with the level number: level 1 gets 2, level 2 gets 3, level 3 gets 1. The
        // last level keeps the stars it had.
        if (lv < last) level->currentStar = 1 + lv % 3;
    }
    player.unlockLevel = last;
    player.currentLevel = last;
}

void MenusDemoController::Start() {
    game::GameController* bootstrap = game::GameController::Instance();
    const auto unlockLevel = static_cast<int32_t>(engine::Settings::GetNumber("demo.unlockLevel", 0));
    if (bootstrap && bootstrap->_player && unlockLevel > 1) PlayForward(*bootstrap->_player, unlockLevel);
    const std::string shown = engine::Settings::GetString("demo.popup");
    game::PopupBase* popup = nullptr;
    if (shown == "SelectLevel") popup = selectLevel.Get();
    if (shown == "About") popup = about.Get();
    if (shown == "Rate") popup = rate.Get();
    // An unset or unknown name, or a null popup reference, leaves the menu showing.
    if (!popup) return;
    HideMenu();
    popup->Show();
}

void MenusDemoController::HideMenu() { GetGameObject().SetActive(false); }

}  // namespace dev

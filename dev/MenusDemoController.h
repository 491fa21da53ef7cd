// The menus demo's stand-in garage menu: its buttons open a popup and hide the menu (each popup shows it again
// on close). Settings pick what it shows at once: "demo.popup" ("SelectLevel", "About" or "Rate") opens that
// popup, and "demo.unlockLevel" N plays the profile forward in memory to a player who has cleared levels 1 to
// N − 1 (stars varying) and stands on level N.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class FieldList;
}

namespace game {
struct PlayerModel;
class pupAbout;
class pupRate;
class pupSelectLevel;
}  // namespace game

namespace dev {

class MenusDemoController : public engine::Component {
public:
    engine::Ref<game::pupSelectLevel> selectLevel;
    engine::Ref<game::pupAbout> about;
    engine::Ref<game::pupRate> rate;

    // HideMenu is invokable by name, for the menu's buttons.
    MenusDemoController();
    static void DescribeFields(engine::FieldList<MenusDemoController>& fields);

    // Before the first frame; the scene lists it after the GameController, whose Start loads the profile.
    void Start() override;
    void HideMenu();

    // Levels 1 to unlockLevel − 1 cleared with 1 to 3 stars, unlockLevel unlocked and current.
    static void PlayForward(game::PlayerModel& player, int32_t unlockLevel);
};

}  // namespace dev

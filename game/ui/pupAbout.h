// The about popup of the garage: the privacy policy, the maker's other games, and closing back to the menu.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/PopupBase.h"

namespace engine {
class GameObject;
template <typename T>
class FieldList;
}  // namespace engine

namespace game {

class pupAbout : public PopupBase {
public:
    // The garage menu panel, shown again on close; the placing scene must set it.
    engine::Ref<engine::GameObject> MainMenu;

    // OnPrivacy, OnMoreGame and OnClose are invokable by name, for the scene's buttons.
    pupAbout();
    static void DescribeFields(engine::FieldList<pupAbout>& fields);

    void OnPrivacy();
    // The developer page on the Android store, on every platform, as the garage menu's own button does.
    void OnMoreGame();
    // Shows MainMenu and hides the popup, without a click. An unset MainMenu is one log line, and the popup
    // still closes.
    void OnClose();
};

}  // namespace game

// The about popup's buttons.
#include "game/ui/pupAbout.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/Links.h"

namespace game {

// Ties the scene's button names to handlers that open a page through Links or, on closing, swap
// this popup for the menu panel.
pupAbout::pupAbout() {
    RegisterInvokable("OnPrivacy", [this] { OnPrivacy(); });
    RegisterInvokable("OnMoreGame", [this] { OnMoreGame(); });
    RegisterInvokable("OnClose", [this] { OnClose(); });
}

void pupAbout::DescribeFields(engine::FieldList<pupAbout>& fields) { fields.Field("MainMenu", &pupAbout::MainMenu); }

// The popup stays open whether or not the page opens, because the opener's result is dropped.
void pupAbout::OnPrivacy() { (void)Links::OpenPrivacy(); }

void pupAbout::OnMoreGame() { (void)Links::OpenDeveloperPage(); }

void pupAbout::OnClose() {
    if (engine::GameObject* menu = MainMenu.Get()) {
        menu->SetActive(true);
    } else {
        engine::Log::Error("[pupAbout] MainMenu is not set: closing without a menu to go back to");
    }
    Hide();
}

}  // namespace game

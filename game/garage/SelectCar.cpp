// The navigation panel's switches and the coin balance.
#include "game/garage/SelectCar.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsController.h"
#include "game/analytics/LogController.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/garage/GarageCalls.h"

namespace game {

// Moves the player between the garage's panels and keeps the coin label up to date. The
// constructor ties each handler to a name; the five that leave for another panel share SwitchTo,
// while Open works the other way and brings this panel up. OnMoreGame opens a web page and leaves
// the panels alone. The balance comes from the profile held by GameController.
SelectCar::SelectCar() {
    RegisterInvokable("Open", [this] { Open(); });
    RegisterInvokable("BackMainMenu", [this] { BackMainMenu(); });
    RegisterInvokable("OnSelectMode", [this] { OnSelectMode(); });
    RegisterInvokable("OnSetting", [this] { OnSetting(); });
    RegisterInvokable("OnShop", [this] { OnShop(); });
    RegisterInvokable("OnAbout", [this] { OnAbout(); });
    RegisterInvokable("OnMoreGame", [this] { OnMoreGame(); });
}

// Defined here, where LogController is a complete type; the unique_ptr needs that to delete it.
SelectCar::~SelectCar() = default;

void SelectCar::DescribeFields(engine::FieldList<SelectCar>& f) {
    f.Field("MainMenu", &SelectCar::MainMenu)
        .Field("SelectMode", &SelectCar::SelectMode)
        .Field("Setting", &SelectCar::Setting)
        .Field("Shop", &SelectCar::Shop)
        .Field("AboutUs", &SelectCar::AboutUs)
        .Field("txtCoin", &SelectCar::txtCoin);
}

void SelectCar::Start() { _log = std::make_unique<LogController>(); }

// Uses nothing that Start creates, so it also works when it runs before Start.
void SelectCar::OnEnable() { SetCoinText(); }

void SelectCar::SetCoinText() {
    const GameController* bootstrap = GameController::Instance();
    // Until a profile exists the label keeps the text it had.
    if (!bootstrap || !bootstrap->_player) return;
    _player = bootstrap->_player;
    if (engine::Text* coins = txtCoin.Get()) coins->text = std::to_string(_player->currentGold);
}

void SelectCar::Open() {
    GarageCalls::Click();
    if (engine::GameObject* menu = MainMenu.Get()) menu->SetActive(false);
    // Activating the panel leads to OnEnable, which refreshes the coin label.
    GetGameObject().SetActive(true);
}

void SelectCar::SwitchTo(engine::GameObject* target) {
    GarageCalls::Click();
    GarageCalls::Switch(target, GetGameObject());
}

void SelectCar::BackMainMenu() { SwitchTo(MainMenu.Get()); }
void SelectCar::OnSelectMode() { SwitchTo(SelectMode.Get()); }
void SelectCar::OnSetting() { SwitchTo(Setting.Get()); }
void SelectCar::OnShop() { SwitchTo(Shop.Get()); }
void SelectCar::OnAbout() { SwitchTo(AboutUs.Get()); }

void SelectCar::OnMoreGame() {
    // The player leaves for the store: coming back shows no app-open ad.
    if (AdsController* ads = AdsController::Instance()) ads->HideApp();
    engine::Device::OpenURL(LocalConfig::STORE_ANDROID());
}

}  // namespace game

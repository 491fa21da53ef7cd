// The claim popup's message and its two ways out.
#include "game/garage/pupClaim.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/analytics/LogController.h"
#include "game/core/GameController.h"
#include "game/garage/GarageCalls.h"
#include "sdk/localization/Localization.h"

namespace game {

// Tells the player what was granted and offers two exits. SetTxtClaim turns the ad type into a
// localized message, OnNext reloads the scene behind a loading panel, and OnClose hands over to
// the main panel without a reload.
pupClaim::pupClaim() {
    RegisterInvokable("OnNext", [this] { OnNext(); });
    RegisterInvokable("OnClose", [this] { OnClose(); });
}

// Needs the complete LogController for the unique_ptr, so it cannot be defaulted in the header.
pupClaim::~pupClaim() = default;

void pupClaim::DescribeFields(engine::FieldList<pupClaim>& f) {
    f.Field("MainMenu", &pupClaim::MainMenu).Field("Loading", &pupClaim::Loading).Field("txtDescription", &pupClaim::txtDescription);
}

std::string pupClaim::purchaseCar() { return sdk::Localization::Instance().Text("garage.claim.car"); }
std::string pupClaim::purchaseColor() { return sdk::Localization::Instance().Text("garage.claim.color"); }
std::string pupClaim::purchaseSteering() { return sdk::Localization::Instance().Text("garage.claim.steer"); }

void pupClaim::Start() {
    _log = std::make_unique<LogController>();
    // No other method here reads _player, so the popup also works without a bootstrap.
    if (const GameController* bootstrap = GameController::Instance()) _player = bootstrap->_player;
}

// Depends on the label alone, not on Start, so the message can be set before the popup's first
// frame.
void pupClaim::SetTxtClaim(ADTYPE type) {
    engine::Text* label = txtDescription.Get();
    if (!label) return;
    label->text = type == ADTYPE::CLAIM_STEER   ? purchaseSteering()
                  : type == ADTYPE::CLAIM_COLOR ? purchaseColor()
                  : type == ADTYPE::CLAIM_CAR   ? purchaseCar()
                                                : std::string();
}

void pupClaim::OnNext() {
    GarageCalls::Click();
    // Switched on before the reload is requested, so it is already active when the scene goes.
    if (engine::GameObject* loading = Loading.Get()) loading->SetActive(true);
    engine::SceneManager::Get().ReloadActiveScene();
}

void pupClaim::OnClose() {
    GarageCalls::Click();
    GarageCalls::Switch(MainMenu.Get(), GetGameObject());
}

}  // namespace game

// A pedal's travel.
#include "game/vehicle/Valtro_UIController.h"

#include "engine/core/Time.h"
#include "game/vehicle/TouchControlRules.h"
#include "game/vehicle/Valtro_Settings.h"

namespace game {

Valtro_Settings& Valtro_UIController::ValtroSettings() {
    if (!ValtroSettingsInstance) ValtroSettingsInstance = Valtro_Settings::Instance();
    return *ValtroSettingsInstance;
}

void Valtro_UIController::OnPointerDown(engine::PointerEventData&) { pressing = true; }

void Valtro_UIController::OnPointerUp(engine::PointerEventData&) { pressing = false; }

void Valtro_UIController::Update() {
    const Valtro_Settings& settings = ValtroSettings();
    input = TouchControlRules::PedalStep(input, pressing, engine::Time::DeltaTime(), settings.UIButtonSensitivity,
                                         settings.UIButtonGravity);
}

void Valtro_UIController::OnDisable() {
    input = 0.0f;
    pressing = false;
}

void Valtro_UIController::DescribeFields(engine::FieldList<Valtro_UIController>& f) {
    f.Field("input", &Valtro_UIController::input).Field("pressing", &Valtro_UIController::pressing);
}

}  // namespace game

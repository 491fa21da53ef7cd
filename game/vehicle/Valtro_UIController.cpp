// A pedal's travel.
#include "game/vehicle/Valtro_UIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "game/vehicle/TouchControlRules.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/vehicle/VehicleMath.h"

namespace game {

// Turns a press into gradual travel. The pointer handlers only set the `pressing` flag; Update
// moves `input` from that flag, the frame time and the settings, and ShowTravel then draws it.
// Valtro_MobileButtons reads `input` from outside.
Valtro_Settings& Valtro_UIController::ValtroSettings() {
    if (!ValtroSettingsInstance) ValtroSettingsInstance = Valtro_Settings::Instance();
    return *ValtroSettingsInstance;
}

namespace {

// Fully pressed, the picture is this much darker and smaller.
constexpr engine::Color kPressedTint{0.6f, 0.6f, 0.6f, 1.0f};
// The scale is blended by the input: half pressed, at 0.5, the picture is at 0.95 of its resting
// size.
constexpr float kPressedScale = 0.9f;

}  // namespace

void Valtro_UIController::Awake() {
    picture = GetGameObject().GetComponent<engine::UiImage>();
    // Taken before any press shrinks the object; ShowTravel always scales from this value, so the
    // shrinking never adds up.
    restingScale = GetTransform().GetLocalScale();
}

void Valtro_UIController::ShowTravel() {
    // An exact comparison works because shownInput is a plain copy of the last input drawn.
    if (input == shownInput) return;
    shownInput = input;
    if (engine::UiImage* image = picture.Get()) {
        image->SetTint(engine::Color::Lerp(engine::Color::White(), kPressedTint, input));
    }
    GetTransform().SetLocalScale(restingScale * vmath::Lerp(1.0f, kPressedScale, input));
}

void Valtro_UIController::OnPointerDown(engine::PointerEventData&) { pressing = true; }

void Valtro_UIController::OnPointerUp(engine::PointerEventData&) { pressing = false; }

void Valtro_UIController::Update() {
    const Valtro_Settings& settings = ValtroSettings();
    input = TouchControlRules::PedalStep(input, pressing, engine::Time::DeltaTime(), settings.UIButtonSensitivity,
                                         settings.UIButtonGravity);
    ShowTravel();
}

void Valtro_UIController::OnDisable() {
    input = 0.0f;
    pressing = false;
    // Update does not run while disabled, so the picture is put back here.
    ShowTravel();
}

void Valtro_UIController::DescribeFields(engine::FieldList<Valtro_UIController>& f) {
    f.Field("input", &Valtro_UIController::input).Field("pressing", &Valtro_UIController::pressing);
}

}  // namespace game

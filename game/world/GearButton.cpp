// The gear button's click, and the button following the car's direction.
#include "game/world/GearButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioController.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/world/LightCarController.h"

namespace game {

GearButton::GearButton() { RegisterInvokable("ChangeGear", [this] { ChangeGear(); }); }

void GearButton::Start() {
    if (auto* button = GetGameObject().GetComponent<engine::Button>()) {
        button->onClick.AddListener([this] { ChangeGear(); });
    }
}

void GearButton::OnEnable() {
    // The event is shared by all cars, so FollowCar has to filter out the ones this button does
    // not control. The subscription is held in a member so that OnDisable can end it.
    directionChanges = engine::Subscription(Valtro_CarControllerV3::OnDirectionChanged,
                                            [this](Valtro_CarControllerV3& car) { FollowCar(car); });
}

void GearButton::OnDisable() { directionChanges.Reset(); }

Valtro_CarControllerV3* GearButton::Car() {
    // Searches again whenever the reference is empty, so a failed lookup is retried on the next
    // call.
    if (!carController) carController = GetScene().FindObjectOfType<Valtro_CarControllerV3>();
    return carController.Get();
}

void GearButton::FollowCar(Valtro_CarControllerV3& car) {
    if (Car() == &car) Show(car.direction == -1);
}

void GearButton::Show(bool reverse) {
    // The value matches the index of the picture shown, child 0 or child 2. ChangeGear reads it to
    // choose the next direction, so changes the car makes itself also decide what the next click
    // does.
    gearDirection = reverse ? 2 : 0;
    if (RevertCam) RevertCam->SetActive(reverse);
    ShowChild(0, !reverse);
    ShowChild(2, reverse);
}

void GearButton::ShowChild(int index, bool shown) {
    engine::Transform& self = GetTransform();
    // A button with fewer children skips the missing picture instead of reaching past the end.
    if (index < self.GetChildCount()) self.GetChild(index)->GetGameObject().SetActive(shown);
}

void GearButton::ChangeGear() {
    // Sounds on every click, even when the checks below leave the gear as it is.
    if (AudioController* audio = AudioController::Instance()) audio->GearSound();
    Valtro_CarControllerV3* car = Car();
    if (!car) {
        // A scene error: the level always has its car. Nothing to switch.
        engine::Log::Error("[GearButton] no car in the scene");
        return;
    }
    if (!car->IsEnabled()) return;  // a car that lost a part (and said so) changes no gear
    // Read once before the car is told: a direction change raised during that call would reach
    // Show and rewrite gearDirection, while the lights and pictures below still need the direction
    // chosen by this click.
    const bool toReverse = gearDirection == 0;
    // Reverse is passed as -1 and drive as 0, whereas gearDirection holds 2 and 0 for the same
    // states.
    car->ChangingGear(toReverse ? -1 : 0);
    car->NGear = false;
    if (auto* lights = car->GetGameObject().GetComponent<LightCarController>()) lights->OnReverse(toReverse);
    Show(toReverse);
}

void GearButton::DescribeFields(engine::FieldList<GearButton>& f) { f.Field("RevertCam", &GearButton::RevertCam); }

}  // namespace game

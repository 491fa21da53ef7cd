// The car's light switcher.
#include "game/world/LightCarController.h"

#include "engine/core/GameObject.h"
#include "game/vehicle/Valtro_CarControllerV3.h"

namespace game {

// Keeps a car's brake light, reverse light and rear view in step with its controller. Two paths
// feed it: a subscription held while the component is enabled reports direction changes, and a
// per-frame poll reads the brake input. Both find the controller through Car() and end in
// SetActive calls that skip an unset object.
void LightCarController::Start() {
    if (revertCam) revertCam->SetActive(false);
}

void LightCarController::OnEnable() {
    // The event reports every car's changes, so the handler compares the sender with its own
    // controller; direction -1 turns reverse on, any other value turns it off.
    directionChanges = engine::Subscription(Valtro_CarControllerV3::OnDirectionChanged,
                                            [this](Valtro_CarControllerV3& changed) {
                                                if (&changed == Car()) OnReverse(changed.direction == -1);
                                            });
}

// The handler captures this, so the subscription must not outlast the enabled period.
void LightCarController::OnDisable() { directionChanges.Reset(); }

Valtro_CarControllerV3* LightCarController::Car() {
    if (!car) car = GetGameObject().GetComponent<Valtro_CarControllerV3>();
    return car.Get();
}

void LightCarController::Update() {
    Valtro_CarControllerV3* controller = Car();
    // A missing or disabled controller counts as not braking, so switching the car off puts the
    // light out.
    const bool braked = controller && controller->IsEnabled() && controller->_brakeInput() > 0.0f;
    // Only a change of state goes further, so a held pedal does not switch the light again each
    // frame.
    if (braked == braking) return;
    braking = braked;
    OnBrake(braked);
}

void LightCarController::OnReverse(bool on) {
    TurnOnOffLight(reverseLight.Get(), on);
    if (revertCam) revertCam->SetActive(on);
}

void LightCarController::OnBrake(bool on) { TurnOnOffLight(brakeLight.Get(), on); }

void LightCarController::OnHead(bool on) { TurnOnOffLight(headLight.Get(), on); }

void LightCarController::TurnOnOffLight(engine::GameObject* light, bool isOn) {
    // The template must provide each light; a missing one is simply not switched.
    if (light) light->SetActive(isOn);
}

void LightCarController::DescribeFields(engine::FieldList<LightCarController>& f) {
    f.Field("headLight", &LightCarController::headLight)
        .Field("brakeLight", &LightCarController::brakeLight)
        .Field("reverseLight", &LightCarController::reverseLight)
        .Field("turnLeftLight", &LightCarController::turnLeftLight)
        .Field("turnRightLight", &LightCarController::turnRightLight)
        .Field("revertCam", &LightCarController::revertCam);
}

}  // namespace game

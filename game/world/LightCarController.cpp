// The car's light switcher.
#include "game/world/LightCarController.h"

#include "engine/core/GameObject.h"

namespace game {

void LightCarController::Start() {
    if (revertCam) revertCam->SetActive(false);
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

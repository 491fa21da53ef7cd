// The on-screen wheel's touch handling, return to centre and picture.
#include "game/vehicle/Valtro_UISteeringWheelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/vehicle/TouchControlRules.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/vehicle/VehicleMath.h"

namespace game {

using Rules = TouchControlRules;

// Turns a finger's circling around the wheel into a steering input. The event handlers store only
// the touch and its position; Update turns these into an angle, or lets the wheel return when
// released, then draws it and derives `input`. Valtro_MobileButtons reads `input` and passes back
// the steering from other controls through ShowOtherSteering, which affects the picture alone.
// When the settings do not choose the wheel, it is hidden and released.
Valtro_Settings& Valtro_UISteeringWheelController::ValtroSettings() {
    if (!ValtroSettingsInstance) ValtroSettingsInstance = Valtro_Settings::Instance();
    return *ValtroSettingsInstance;
}

void Valtro_UISteeringWheelController::Awake() {
    steeringWheelTexture = GetGameObject().GetComponent<engine::UiImage>();
    GameController* game = GameController::Instance();
    if (!game || !game->_player) return;
    const int chosen = game->_player->currentSteer;
    // The choice counts from 1: with three pictures, 1 to 3 pass, while 0 and 4 leave the wheel as
    // it is. The lower test also keeps `chosen - 1` from falling below zero.
    if (chosen < 1 || lstSteer.size() < static_cast<size_t>(chosen)) return;
    engine::Transform& self = GetTransform();
    if (self.GetChildCount() == 0) return;
    // The chosen picture goes to the first child, not to this object's own image, which
    // TurnPicture rotates.
    if (auto* picture = self.GetChild(0)->GetGameObject().GetComponent<engine::UiImage>()) {
        picture->sprite = lstSteer[static_cast<size_t>(chosen - 1)];
    }
}

// Must run once only, as a second run would add every handler again. Update guarantees this by
// testing steeringWheelGameObject, which is set here first.
void Valtro_UISteeringWheelController::HookWheel() {
    engine::GameObject& self = GetGameObject();
    steeringWheelGameObject = &self;
    steeringWheelRect = self.GetComponent<engine::RectTransform>();
    if (!steeringWheelCanvasGroup) steeringWheelCanvasGroup = self.GetComponent<engine::CanvasGroup>();
    if (steeringWheelRect) steeringWheelCenter = steeringWheelRect->GetWorldCenter();
    engine::EventTrigger* trigger = self.GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = self.AddComponent<engine::EventTrigger>();
    eventTrigger = trigger;
    using Type = engine::EventTrigger::Type;
    trigger->Add(Type::PointerDown, [this](engine::PointerEventData& e) {
        // Taken again at each touch: the controls may have moved to the other side since the last one.
        if (steeringWheelRect) steeringWheelCenter = steeringWheelRect->GetWorldCenter();
        steeringWheelPressed = true;
        steeringWheelTouchPos = e.position;
        // The finger's angle at touch-down is the reference the first drag step works from,
        // wherever on the wheel the finger lands.
        steeringWheelTempAngle = Rules::AngleFromUp(steeringWheelTouchPos - steeringWheelCenter);
    });
    // Turning starts with the first movement, not after the drag threshold.
    trigger->Add(Type::InitializePotentialDrag, [](engine::PointerEventData& e) { e.useDragThreshold = false; });
    // Only the latest position is kept; however many moves arrive in a frame, Update does one step
    // from it.
    trigger->Add(Type::Drag, [this](engine::PointerEventData& e) { steeringWheelTouchPos = e.position; });
    trigger->Add(Type::PointerUp, [this](engine::PointerEventData&) { steeringWheelPressed = false; });
}

// Hides through the canvas group and leaves the object active, because Update must keep running to
// notice when the wheel is chosen again.
void Valtro_UISteeringWheelController::SetWheelShown(bool value) {
    if (!steeringWheelCanvasGroup) {
        engine::GameObject& self = GetGameObject();
        engine::CanvasGroup* group = self.GetComponent<engine::CanvasGroup>();
        steeringWheelCanvasGroup = group ? group : self.AddComponent<engine::CanvasGroup>();
    }
    shown = value;
    steeringWheelCanvasGroup->alpha = value ? 1.0f : 0.0f;
    // Without this the invisible wheel would still catch touches meant for what lies beneath it.
    steeringWheelCanvasGroup->blocksRaycasts = value;
    steeringWheelCanvasGroup->interactable = value;
}

// Straightens the wheel at once instead of letting it glide back, for the cases where Update will
// no longer step it. The steering from other controls is kept, so the picture may still be turned.
void Valtro_UISteeringWheelController::Release() {
    steeringWheelPressed = false;
    steeringWheelAngle = 0.0f;
    input = 0.0f;
    TurnPicture();
}

void Valtro_UISteeringWheelController::ShowOtherSteering(float steering) {
    // Called every frame by the driving controls, so an unchanged value ends here.
    if (steering == otherSteering) return;
    otherSteering = steering;
    TurnPicture();
}

void Valtro_UISteeringWheelController::TurnPicture() {
    engine::UiImage* picture = steeringWheelTexture.Get();
    if (!picture) return;
    const float limit = steeringWheelMaximumsteerAngle;
    // Other steering counts as a share of the maximum angle. With a maximum of 200, a wheel at 60
    // and other steering of 0.5 show 160; a wheel at 150 would come to 250 and is held at 200.
    const float turned = vmath::Clamp(steeringWheelAngle + otherSteering * limit, -limit, limit);
    picture->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -turned});
}

void Valtro_UISteeringWheelController::Update() {
    // Checked every frame, so a change of steering mode takes effect during play. Hiding and
    // releasing happen only on the frame the wheel goes from shown to hidden.
    if (!ValtroSettings().useSteeringWheelForSteering) {
        if (shown) {
            SetWheelShown(false);
            Release();
        }
        return;
    }
    if (!steeringWheelGameObject) HookWheel();
    if (!shown) SetWheelShown(true);

    if (steeringWheelPressed) {
        // The rules work on a copy of the two angles, and both are stored back: the new tempAngle
        // is the reference for the next frame's step.
        Rules::WheelDrag drag{steeringWheelAngle, steeringWheelTempAngle};
        steeringWheelNewAngle = Rules::AngleFromUp(steeringWheelTouchPos - steeringWheelCenter);
        Rules::DragWheel(drag, steeringWheelTouchPos, steeringWheelCenter, steeringWheelCenterDeadZoneRadius,
                         steeringWheelMaximumsteerAngle);
        steeringWheelAngle = drag.angle;
        steeringWheelTempAngle = drag.tempAngle;
    } else {
        steeringWheelAngle = Rules::ReturnWheel(steeringWheelAngle, steeringWheelResetPosSpeed);
    }
    TurnPicture();
    // Comes after the angle is updated, so the input belongs to this frame. The dead zone enters
    // here only; the picture turns with the full angle even inside it.
    input = Rules::WheelInput(steeringWheelAngle, steeringWheelMaximumsteerAngle, deadZoneAngle);
}

// A finger may still be down when the wheel is disabled, so the press is dropped here and does not
// wait for its PointerUp.
void Valtro_UISteeringWheelController::OnDisable() { Release(); }

void Valtro_UISteeringWheelController::DescribeFields(engine::FieldList<Valtro_UISteeringWheelController>& f) {
    using W = Valtro_UISteeringWheelController;
    f.Field("steeringWheelMaximumsteerAngle", &W::steeringWheelMaximumsteerAngle)
        .Field("steeringWheelResetPosSpeed", &W::steeringWheelResetPosSpeed)
        .Field("steeringWheelCenterDeadZoneRadius", &W::steeringWheelCenterDeadZoneRadius)
        .Field("lstSteer", &W::lstSteer);
}

}  // namespace game

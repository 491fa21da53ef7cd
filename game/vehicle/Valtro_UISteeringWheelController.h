// The on-screen steering wheel: a finger turns it up to 270 degrees each way, it springs back when let go,
// and its angle becomes the steering input in hundredths. It shows the wheel the player chose in the garage.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class EventTrigger;
class GameObject;
class UiImage;
class RectTransform;
struct Sprite;
}  // namespace engine

namespace game {

class Valtro_Settings;

class Valtro_UISteeringWheelController : public engine::Component {
public:
    // --- Fields in declaration order. ---
    std::shared_ptr<Valtro_Settings> ValtroSettingsInstance;
    engine::Ref<engine::GameObject> steeringWheelGameObject;
    engine::Ref<engine::UiImage> steeringWheelTexture;  // the wheel's image, turned with the angle
    float input = 0.0f;                               // -1..1
    float steeringWheelAngle = 0.0f;
    float steeringWheelMaximumsteerAngle = 270.0f;
    float steeringWheelResetPosSpeed = 20.0f;        // degrees per frame
    float steeringWheelCenterDeadZoneRadius = 5.0f;  // screen pixels
    engine::Ref<engine::RectTransform> steeringWheelRect;
    engine::Ref<engine::CanvasGroup> steeringWheelCanvasGroup;
    float steeringWheelTempAngle = 0.0f, steeringWheelNewAngle = 0.0f;
    bool steeringWheelPressed = false;
    glm::vec2 steeringWheelCenter{0.0f}, steeringWheelTouchPos{0.0f};
    engine::Ref<engine::EventTrigger> eventTrigger;
    std::vector<std::shared_ptr<engine::Sprite>> lstSteer;  // one picture per steering wheel, in catalogue order
    // Degrees of turn each side of centre that steer nothing: the player's tuning, set by the driving controls.
    float deadZoneAngle = 0.0f;

    [[nodiscard]] Valtro_Settings& ValtroSettings();
    [[nodiscard]] bool isSteeringWheelPressed() const { return steeringWheelPressed; }
    // The steering the car gets besides this wheel (keys, buttons, tilt), -1..1 and beyond. The picture adds it
    // to the finger's angle, so the wheel on screen turns with the car's front wheels whatever steers them.
    void ShowOtherSteering(float steering);

    // Creation: takes its image; shows the profile's chosen wheel on its first child when the list has it.
    void Awake() override;
    // Every frame while the settings steer with the wheel: follows the finger or returns to centre, turns the
    // picture and sets the input; otherwise the wheel is hidden and let go.
    void Update() override;
    // Disabled: let go.
    void OnDisable() override;

    static void DescribeFields(engine::FieldList<Valtro_UISteeringWheelController>& fields);

private:
    void HookWheel();
    // Hidden means no picture and no touches. The wheel's own object stays active: this component lives on it
    // and must keep running to show the wheel again.
    void SetWheelShown(bool shown);
    // A hidden or disabled wheel holds no steering: let go, centred, no input.
    void Release();
    void TurnPicture();
    bool shown = true;
    float otherSteering = 0.0f;
};

}  // namespace game

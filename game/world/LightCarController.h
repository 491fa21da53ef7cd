// Switches a car's lights (head, brake, reverse, turn) and its own rear-view object on and off. The brake
// light follows the car's braking and the reverse light and rear view the way the car goes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class Valtro_CarControllerV3;

class LightCarController : public engine::Component {
public:
    // Light objects from the car's template; a light is lit by activating it.
    engine::Ref<engine::GameObject> headLight, brakeLight, reverseLight, turnLeftLight, turnRightLight;
    // The car's own rear view, shown only in reverse; may be unset.
    engine::Ref<engine::GameObject> revertCam;

    // Before the first frame: the rear view starts hidden.
    void Start() override;
    // Enabled: follows the direction changes of the car it is on. Disabled: stops.
    void OnEnable() override;
    void OnDisable() override;
    // Every frame: the brake light is lit while the car's wheels are braked (the brake pedal going forwards,
    // the gas pedal in reverse), and not while the car is off.
    void Update() override;

    void OnReverse(bool on);
    void OnBrake(bool on);
    void OnHead(bool on);
    static void TurnOnOffLight(engine::GameObject* light, bool isOn);

    static void DescribeFields(engine::FieldList<LightCarController>& fields);

private:
    // The controller next to this component, found on first use.
    [[nodiscard]] Valtro_CarControllerV3* Car();

    engine::Ref<Valtro_CarControllerV3> car;
    engine::Subscription directionChanges;
    bool braking = false;  // what the brake light shows
};

}  // namespace game

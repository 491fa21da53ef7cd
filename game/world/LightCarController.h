// Switches a car's lights (head, brake, reverse, turn) and its own rear-view object on and off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class LightCarController : public engine::Component {
public:
    // Light objects from the car's template; a light is lit by activating it.
    engine::Ref<engine::GameObject> headLight, brakeLight, reverseLight, turnLeftLight, turnRightLight;
    // The car's own rear view, shown only in reverse; may be unset.
    engine::Ref<engine::GameObject> revertCam;

    // Before the first frame: the rear view starts hidden.
    void Start() override;
    void OnReverse(bool on);
    void OnBrake(bool on);
    void OnHead(bool on);
    static void TurnOnOffLight(engine::GameObject* light, bool isOn);

    static void DescribeFields(engine::FieldList<LightCarController>& fields);
};

}  // namespace game

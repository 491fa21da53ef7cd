// A sign that always faces the camera (or another target) and may destroy itself after a delay.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class AlertOff : public engine::Component {
public:
    float DestroyAfter = 0.0f;
    bool isDestructable = false;
    engine::Ref<engine::GameObject> target;  // unset: the main camera

    AlertOff();

    // When created: schedules "Destruct" when destructible; an unset target becomes the main camera, if any.
    void Awake() override;
    // After every frame's updates: turns to look at the target.
    void LateUpdate() override;
    // Destroys the sign's object.
    void Destruct();

    static void DescribeFields(engine::FieldList<AlertOff>& fields);
};

}  // namespace game

// A spinning pickup-like object: one full turn about its local vertical axis every 2 seconds; anything that
// enters its trigger makes it vanish.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class RotateObj : public engine::Component {
public:
    // Once before the first frame: the endless turn starts.
    void Start() override;
    // After a physics step, when any collider enters its trigger: the object deactivates.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    glm::vec3 rot{0.0f, 360.0f, 0.0f};
};

}  // namespace game

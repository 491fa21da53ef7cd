// Turns an object steadily about the world vertical axis at 100 degrees per second, its tilt held as it was.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class Rotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    // Once before the first frame: takes the object's world Euler angles.
    void Start() override;
    // Every frame: the yaw advances by the frame's scaled time.
    void Update() override;

private:
    glm::vec3 angle{0.0f};
};

}  // namespace game

// Where a suspension wheel touches the ground and how its tyre slips there.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;

struct WheelHit {
    glm::vec3 point{0.0f};        // contact point on the ground, world
    glm::vec3 normal{0.0f};       // ground normal
    glm::vec3 forwardDir{0.0f};   // rolling direction along the ground (steering included)
    glm::vec3 sidewaysDir{0.0f};  // to the wheel's right along the ground
    float force = 0.0f;           // suspension force, N
    // Positive when the tyre surface runs faster than the ground (spinning), negative when slower (braking; -1 locked).
    float forwardSlip = 0.0f;
    // Slip angle in radians, positive when the contact slides towards the wheel's right.
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;  // the ground's collider
};

}  // namespace engine

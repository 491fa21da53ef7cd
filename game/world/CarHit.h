// One counted hit on an obstacle, as the obstacle announces it: where the physics reported the contact and what
// kind of thing was hit, for the hit marks, the hit counter's wording and the attempt's recording.
#pragma once

#include <glm/vec3.hpp>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

struct CarHit {
    glm::vec3 point{0.0f};              // world; the deepest contact point of the touch that counted
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; // from the obstacle towards the car
    std::string what;                   // the obstacle's kind (CollisionCar::what): "cone", "wall", "parked car", ...
    engine::GameObject* obstacle = nullptr;  // valid for the length of the call only
    engine::GameObject* car = nullptr;       // the car's body object; valid for the length of the call only
};

}  // namespace game

// A counted hit as the level remembers it, for the fail popup and the attempt's replay: what was hit, where,
// and when on the level's clock.
#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace game {

struct LevelHit {
    std::string what;                   // CollisionCar::what: "cone", "wall", "parked car", ...
    glm::vec3 point{0.0f};              // world; where the physics reported the contact
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; // from the obstacle towards the car
    float time = 0.0f;                  // LevelController::timeLevel at the hit
};

}  // namespace game

// Where the instant replay's camera stands to see a hit: beside the contact point, a little above it, at a spot
// from which a ray to the point meets nothing (so the camera is neither behind nor inside a wall).
#pragma once

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game::replay {

class ContactShot {
public:
    // Nothing but `ignored`'s own colliders (the car that made the hit; null: none) lies between `from` and
    // `point`, in either direction, triggers aside.
    [[nodiscard]] static bool Sees(const glm::vec3& from, const glm::vec3& point, const engine::GameObject* ignored);
    // The first spot that Sees the point among spots around it, beside the surface first (the hit's normal, from
    // the obstacle towards the car, tells which side is open); straight above the point when none does.
    [[nodiscard]] static glm::vec3 Place(const glm::vec3& point, const glm::vec3& normal, const engine::GameObject* ignored);
};

}  // namespace game::replay

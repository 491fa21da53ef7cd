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
    // A spot that Sees the point, among spots around it on the side the hit's normal (from the obstacle towards
    // the car) says is open: of those, the one that also has `approach` (where the car came from) closest to the
    // point in its view, so the car drives into the picture; straight above the point when none sees it.
    [[nodiscard]] static glm::vec3 Place(const glm::vec3& point, const glm::vec3& normal, const glm::vec3& approach,
                                         const engine::GameObject* ignored);
};

}  // namespace game::replay

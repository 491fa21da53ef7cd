// Static physics queries on the active scene's world: rays (first hit and all hits), gravity.
#pragma once

#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray within maxDistance whose object's layer is in layerMask; triggers only
    // when asked. A ray that starts inside a collider does not hit that collider. Transforms moved since the last
    // step are taken into account. False (and `hit` untouched) when nothing is hit or no scene has physics.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers, bool hitTriggers = false);
    // Every collider along the ray (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              bool hitTriggers = false);

    // The active scene's gravity; (0, -9.81, 0) unless changed.
    [[nodiscard]] static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
};

}  // namespace engine

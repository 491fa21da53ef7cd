// Finding a view of a hit.
#include "game/replay/ContactShot.h"

#include <array>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace game::replay {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kHeight = 1.8f;   // above the point: over a car's roof, looking down at the contact
constexpr float kMargin = 0.05f;  // the point itself lies on the obstacle's surface

bool Blocked(const glm::vec3& from, const glm::vec3& to, const engine::GameObject* ignored) {
    const glm::vec3 line = to - from;
    const float length = glm::length(line);
    if (length <= kMargin) return false;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from, line / length, length - kMargin)) {
        if (!hit.collider) continue;
        if (ignored && hit.collider->GetTransform().IsChildOf(ignored->GetTransform())) continue;
        return true;
    }
    return false;
}

}  // namespace

bool ContactShot::Sees(const glm::vec3& from, const glm::vec3& point, const engine::GameObject* ignored) {
    // Both ways: a ray from inside a wall does not hit that wall, a ray from the point towards it does.
    const glm::vec3 toward = from - point;
    const float length = glm::length(toward);
    if (length <= kMargin) return true;
    const glm::vec3 offPoint = point + toward / length * kMargin;
    return !Blocked(from, offPoint, ignored) && !Blocked(offPoint, from, ignored);
}

glm::vec3 ContactShot::Place(const glm::vec3& point, const glm::vec3& normal, const glm::vec3& approach,
                             const engine::GameObject* ignored) {
    glm::vec3 out{normal.x, 0.0f, normal.z};
    out = glm::length(out) > 1e-3f ? glm::normalize(out) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 along = glm::cross(kUp, out);
    // Beside the contact and off the surface: straight out along the normal the car that hit would hide it.
    constexpr std::array<float, 8> kAngles{25.0f, -25.0f, 40.0f, -40.0f, 55.0f, -55.0f, 70.0f, -70.0f};
    constexpr std::array<float, 4> kDistances{8.0f, 6.0f, 4.5f, 3.0f};
    std::optional<glm::vec3> best;
    float bestAlignment = -2.0f;
    for (const float distance : kDistances) {
        for (const float angle : kAngles) {
            const float radians = glm::radians(angle);
            const glm::vec3 direction = out * std::cos(radians) + along * std::sin(radians);
            const glm::vec3 spot = point + direction * distance + kUp * kHeight;
            if (!Sees(spot, point, ignored)) continue;
            const glm::vec3 toApproach = approach - spot;
            const float alignment = glm::length(toApproach) > 1e-3f
                                        ? glm::dot(glm::normalize(point - spot), glm::normalize(toApproach))
                                        : 1.0f;
            if (alignment > bestAlignment + 1e-4f) {
                best = spot;
                bestAlignment = alignment;
            }
        }
        if (best) return *best;  // the farthest ring that sees the point frames the most
    }
    return point + kUp * 6.0f;
}

}  // namespace game::replay

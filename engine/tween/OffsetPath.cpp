// Building and reading shake and punch paths.
#include "engine/tween/OffsetPath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenRandom.h"

namespace engine {
namespace {

// A uniformly spread direction (Marsaglia: a random point in the unit ball, pushed out to the sphere).
glm::vec3 RandomDirection(TweenRandom& random) {
    for (;;) {
        const glm::vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        const float lengthSquared = glm::dot(p, p);
        if (lengthSquared > 1e-4f && lengthSquared <= 1.0f) return p / std::sqrt(lengthSquared);
    }
}

// `direction` turned by a random angle of up to `degrees` about a random axis across it.
glm::vec3 Deflect(const glm::vec3& direction, float degrees, TweenRandom& random) {
    if (degrees <= 0.0f) return direction;
    glm::vec3 axis{0.0f};
    while (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(direction, RandomDirection(random));
    const float angle = glm::radians(random.Range(-degrees, degrees));
    return glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * direction);
}

// 1 for the first swing down to 1/(n-1) for the last before the closing zero.
float Fade(int index, int points) { return 1.0f - static_cast<float>(index) / static_cast<float>(points - 1); }

}  // namespace

int OffsetPathPoints(float duration, int vibrato) {
    const float swings = static_cast<float>(std::max(0, vibrato)) * std::max(0.0f, duration);
    return std::max(2, static_cast<int>(swings));
}

OffsetPath MakeShakePath(const glm::vec3& strength, float duration, int vibrato, float randomness, bool fadeOut,
                         std::uint64_t seed) {
    TweenRandom random(seed);
    const int points = OffsetPathPoints(duration, vibrato);
    OffsetPath path(static_cast<size_t>(points), glm::vec3{0.0f});
    glm::vec3 direction = RandomDirection(random);
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    for (int i = 0; i + 1 < points; ++i) {
        // Each swing heads back roughly the way the last came, so the target trembles about its start.
        if (i > 0) direction = Deflect(-direction, spread, random);
        path[static_cast<size_t>(i)] = direction * strength * (fadeOut ? Fade(i, points) : 1.0f);
    }
    return path;
}

OffsetPath MakePunchPath(const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    const int points = OffsetPathPoints(duration, vibrato);
    OffsetPath path(static_cast<size_t>(points), glm::vec3{0.0f});
    const float bounce = std::clamp(elasticity, 0.0f, 1.0f);
    for (int i = 0; i + 1 < points; ++i) {
        const float side = (i % 2 == 0) ? 1.0f : -bounce;
        path[static_cast<size_t>(i)] = punch * side * Fade(i, points);
    }
    return path;
}

glm::vec3 EvaluateOffsetPath(const OffsetPath& path, float progress) {
    if (path.empty()) return glm::vec3{0.0f};
    const float scaled = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(path.size());
    const int index = std::min(static_cast<int>(scaled), static_cast<int>(path.size()) - 1);
    const float within = std::min(1.0f, scaled - static_cast<float>(index));
    const glm::vec3 previous = index == 0 ? glm::vec3{0.0f} : path[static_cast<size_t>(index - 1)];
    return previous + (path[static_cast<size_t>(index)] - previous) * within;
}

}  // namespace engine

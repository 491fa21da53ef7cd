// The Doppler pitch shift, after OpenAL 1.1's formula (kept here so each source can have its own level).
#include "engine/audio/Doppler.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

namespace {
constexpr float kMinFactor = 0.125f;
constexpr float kMaxFactor = 8.0f;
// Approach speeds are limited below sound's, where the formula's denominator vanishes.
constexpr float kMaxSpeedShare = 0.9f;
}  // namespace

float DopplerPitch(const glm::vec3& sourcePosition, const glm::vec3& sourceVelocity, const glm::vec3& listenerPosition,
                   const glm::vec3& listenerVelocity, float level) {
    if (!(level > 0.0f)) return 1.0f;
    const glm::vec3 toListener = listenerPosition - sourcePosition;
    const float distance = glm::length(toListener);
    if (distance < 1e-4f) return 1.0f;
    const glm::vec3 direction = toListener / distance;
    const float limit = kMaxSpeedShare * kSpeedOfSound;
    // Speeds along the line from source to listener: positive source speed closes in, positive listener speed parts.
    const float listenerSpeed = std::min(level * glm::dot(listenerVelocity, direction), limit);
    const float sourceSpeed = std::min(level * glm::dot(sourceVelocity, direction), limit);
    const float factor = (kSpeedOfSound - listenerSpeed) / (kSpeedOfSound - sourceSpeed);
    return std::clamp(factor, kMinFactor, kMaxFactor);
}

}  // namespace engine

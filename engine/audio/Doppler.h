// The Doppler pitch shift between a moving source and a moving listener.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

// Metres per second; world units are metres.
inline constexpr float kSpeedOfSound = 343.3f;

// The factor by which a source's pitch is heard shifted: above 1 while source and listener close in, below 1
// while they part. level scales the effect (0 none, 1 physical). Speeds near or above sound's are limited so
// the factor stays within 1/8 .. 8.
float DopplerPitch(const glm::vec3& sourcePosition, const glm::vec3& sourceVelocity, const glm::vec3& listenerPosition,
                   const glm::vec3& listenerVelocity, float level);

}  // namespace engine

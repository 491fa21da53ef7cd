// The change from engine world coordinates to OpenAL's (internal to engine/audio).
#pragma once

#include <glm/vec3.hpp>

namespace engine {

// The engine's world has +X right, +Y up and +Z forward, as seen by an object; OpenAL's listener has +X right,
// +Y up and -Z forward. Mirroring Z maps one onto the other, so left and right come out where they should.
inline glm::vec3 ToOpenAl(const glm::vec3& world) { return {world.x, world.y, -world.z}; }

}  // namespace engine

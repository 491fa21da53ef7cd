// Shake and punch paths: a list of offsets from the start, reached one after another in equal steps of time.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// Point k is reached at progress (k + 1) / size, coming in a straight line from the point before (the first from
// zero). The last point is always zero, so a finished path leaves its target where it started.
using OffsetPath = std::vector<glm::vec3>;

// How many points a path of `vibrato` swings per second has over `duration` (at least two).
[[nodiscard]] int OffsetPathPoints(float duration, int vibrato);

// Swings in random directions, each turned from the reverse of the last by up to `randomness` degrees, scaled
// per axis by `strength`; with `fadeOut` their size falls linearly towards zero.
[[nodiscard]] OffsetPath MakeShakePath(const glm::vec3& strength, float duration, int vibrato, float randomness,
                                       bool fadeOut, std::uint64_t seed);

// Out along `punch`, back past the start by `elasticity` of that, and so on, shrinking linearly to zero.
[[nodiscard]] OffsetPath MakePunchPath(const glm::vec3& punch, float duration, int vibrato, float elasticity);

// The offset at progress 0..1.
[[nodiscard]] glm::vec3 EvaluateOffsetPath(const OffsetPath& path, float progress);

}  // namespace engine

// Axis smoothing: move toward the target at `sensitivity`, fall back at `gravity`, snap through zero on reversal.
#include "engine/input/VirtualAxis.h"

#include <algorithm>

namespace engine {
namespace {

float MoveTowards(float from, float to, float maxStep) {
    if (from < to) return std::min(from + maxStep, to);
    return std::max(from - maxStep, to);
}

}  // namespace

void VirtualAxis::Step(int direction, float seconds) {
    raw = direction;
    const float dt = std::max(0.0f, seconds);
    if (direction == 0) {
        value = MoveTowards(value, 0.0f, gravity * dt);
        return;
    }
    const float target = direction > 0 ? 1.0f : -1.0f;
    if (snap && value * target < 0.0f) value = 0.0f;
    value = MoveTowards(value, target, sensitivity * dt);
}

}  // namespace engine

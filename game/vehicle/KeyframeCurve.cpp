// Hermite evaluation between neighbouring keyframes.
#include "game/vehicle/KeyframeCurve.h"

namespace game {

float KeyframeCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().x) return keys.front().y;
    if (time >= keys.back().x) return keys.back().y;
    size_t next = 1;
    while (next < keys.size() && keys[next].x < time) ++next;
    const glm::vec4& a = keys[next - 1];
    const glm::vec4& b = keys[next];
    const float span = b.x - a.x;
    if (span <= 0.0f) return b.y;
    const float t = (time - a.x) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Tangents are slopes per unit of time, so they scale with the span.
    return (2 * t3 - 3 * t2 + 1) * a.y + (t3 - 2 * t2 + t) * span * a.w + (-2 * t3 + 3 * t2) * b.y +
           (t3 - t2) * span * b.z;
}

}  // namespace game

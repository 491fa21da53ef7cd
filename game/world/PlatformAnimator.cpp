// Playing a platform's keyframes.
#include "game/world/PlatformAnimator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void PlatformAnimator::Key::DescribeFields(engine::StructFieldList<Key>& f) {
    f.Field("time", &Key::time).Field("position", &Key::position).Field("angles", &Key::angles);
}

void PlatformAnimator::OnEnable() {
    played = 0.0f;
    Apply();
}

void PlatformAnimator::FixedUpdate() {
    played += engine::Time::FixedDeltaTime();
    Apply();
}

PlatformAnimator::Key PlatformAnimator::Sample(float seconds) const {
    if (keys.empty()) return {};
    const float length = keys.back().time;
    if (loop && length > 0.0f) seconds = std::fmod(seconds, length);
    if (seconds <= keys.front().time) return keys.front();
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (seconds > b.time) continue;
        const float span = b.time - a.time;
        const float t = span > 0.0f ? (seconds - a.time) / span : 1.0f;
        return {seconds, a.position + (b.position - a.position) * t, a.angles + (b.angles - a.angles) * t};
    }
    return keys.back();
}

void PlatformAnimator::Apply() {
    if (keys.empty()) return;
    const Key pose = Sample(played);
    GetTransform().SetLocalPositionAndRotation(pose.position, engine::QuatFromEulerDegrees(pose.angles));
}

void PlatformAnimator::DescribeFields(engine::FieldList<PlatformAnimator>& f) {
    f.Field("keys", &PlatformAnimator::keys).Field("loop", &PlatformAnimator::loop);
}

}  // namespace game

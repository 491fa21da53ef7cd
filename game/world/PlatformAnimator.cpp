// Playing a platform's keyframes.
#include "game/world/PlatformAnimator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

// Plays timed keys from one clock, the seconds played since enabling. Each physics step advances
// that clock, sets the pose sampled from the keys, then calls the named operations whose times
// were just passed. Sampling wraps the clock when looping, while message calls count whole turns
// so that none is lost at the seam. The keys must be in time order, as the last one gives the
// length.
void PlatformAnimator::Key::DescribeFields(engine::StructFieldList<Key>& f) {
    f.Field("time", &Key::time)
        .Field("position", &Key::position)
        .Field("angles", &Key::angles)
        .Field("message", &Key::message);
}

void PlatformAnimator::OnEnable() {
    played = 0.0f;
    Apply();
    // Starting from -1 lets a key at time 0 fire, which a range starting at 0 would exclude.
    CallMessages(-1.0f, 0.0f);
}

void PlatformAnimator::FixedUpdate() {
    const float from = played;
    played += engine::Time::FixedDeltaTime();
    Apply();
    // The next step starts where this one ends, and the start is excluded, so a key on the
    // boundary fires once.
    CallMessages(from, played);
}

void PlatformAnimator::CallMessages(float from, float to) {
    const float length = keys.empty() ? 0.0f : keys.back().time;
    // A zero length cannot repeat; it would also be the divisor below.
    const bool repeats = loop && length > 0.0f;
    const float firstCycle = repeats && from > 0.0f ? std::floor(from / length) : 0.0f;
    const float lastCycle = repeats ? std::floor(to / length) : 0.0f;
    // With length 4 and a step from 3.9 to 4.1, turns 0 and 1 are both visited: the key at 4 fires
    // in turn 0, then the key at 0 fires in turn 1, also at 4.
    for (float cycle = firstCycle; cycle <= lastCycle; cycle += 1.0f) {
        for (const Key& key : keys) {
            const float at = key.time + cycle * length;
            if (key.message.empty() || at <= from || at > to) continue;
            for (int i = 0; i < GetGameObject().GetComponentCount(); ++i) {
                engine::Component* component = GetGameObject().GetComponentAt(i);
                if (const auto* operation = component->FindInvokable(key.message)) {
                    engine::CallSafely(*component, key.message.c_str(), *operation);
                }
            }
        }
    }
}

bool PlatformAnimator::Finished() const {
    return IsEnabled() && !loop && !keys.empty() && played >= keys.back().time;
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
        // Between keys at 1 and 3 seconds, 1.5 gives t = 0.25, so a height going from 0 to 8 is 2.
        const float t = span > 0.0f ? (seconds - a.time) / span : 1.0f;
        Key pose;
        pose.time = seconds;
        pose.position = a.position + (b.position - a.position) * t;
        pose.angles = a.angles + (b.angles - a.angles) * t;
        return pose;
    }
    return keys.back();
}

void PlatformAnimator::Apply() {
    if (keys.empty() || !moves) return;
    const Key pose = Sample(played);
    GetTransform().SetLocalPositionAndRotation(pose.position, engine::QuatFromEulerDegrees(pose.angles));
}

void PlatformAnimator::DescribeFields(engine::FieldList<PlatformAnimator>& f) {
    f.Field("keys", &PlatformAnimator::keys).Field("loop", &PlatformAnimator::loop).Field("moves", &PlatformAnimator::moves);
}

}  // namespace game

// Interpolation between recorded poses.
#include "game/replay/AttemptRecording.h"

#include <algorithm>

namespace game::replay {

// Reads a recording by time: Duration gives its end, PoseAt blends the two poses around a moment.
// Both rely on `poses` being in time order.
float AttemptRecording::Duration() const { return poses.empty() ? 0.0f : poses.back().time; }

RecordedPose AttemptRecording::PoseAt(float time) const {
    if (poses.empty()) {
        RecordedPose still;
        still.time = time;
        return still;
    }
    if (time <= poses.front().time) return poses.front();
    if (time >= poses.back().time) return poses.back();
    // The returns above leave `time` strictly between first and last, so a later pose exists and
    // has one before it.
    const auto after = std::upper_bound(poses.begin(), poses.end(), time,
                                        [](float t, const RecordedPose& pose) { return t < pose.time; });
    const RecordedPose& b = *after;
    const RecordedPose& a = *(after - 1);
    const float span = b.time - a.time;
    // Between poses at 1.00 and 1.04, time 1.01 gives f = 0.25.
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    RecordedPose pose;
    pose.time = time;
    pose.position = glm::mix(a.position, b.position, f);
    pose.rotation = glm::slerp(a.rotation, b.rotation, f);
    pose.steerAngle = a.steerAngle + (b.steerAngle - a.steerAngle) * f;
    pose.wheelTurn = a.wheelTurn + (b.wheelTurn - a.wheelTurn) * f;
    return pose;
}

}  // namespace game::replay

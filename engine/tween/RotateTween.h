// Rotation tweens: by Euler angles (shortest way per axis, or the angles as given) and by quaternion.
#pragma once

#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/TweenState.h"

namespace engine {

// The turn from `from` to `to` degrees, folded into -180..180 (an exact half turn keeps its sign).
inline float ShortestTurn(float from, float to) { return std::remainder(to - from, 360.0f); }

template <typename Channel>
class EulerRotateTween final : public TweenState {
public:
    EulerRotateTween(Channel writeTo, const glm::vec3& end, RotateMode rotateMode)
        : channel(std::move(writeTo)), target(end), mode(rotateMode) {}

protected:
    void Begin() override {
        from = EulerDegreesFromQuat(channel.Get());
        if (relative) {
            change = target;
        } else if (mode == RotateMode::Fast) {
            change = {ShortestTurn(from.x, target.x), ShortestTurn(from.y, target.y), ShortestTurn(from.z, target.z)};
        } else {
            change = target - from;
        }
    }
    void Apply(float eased, int cycles) override {
        channel.Set(QuatFromEulerDegrees(from + change * (eased + static_cast<float>(cycles))));
    }

private:
    Channel channel;
    glm::vec3 target;
    RotateMode mode;
    glm::vec3 from{0.0f};
    glm::vec3 change{0.0f};
};

// Always the shorter arc between the two orientations. Incremental loops restart (a turn has no sum to add).
template <typename Channel>
class QuaternionRotateTween final : public TweenState {
public:
    QuaternionRotateTween(Channel writeTo, const glm::quat& end) : channel(std::move(writeTo)), target(end) {}

protected:
    void Begin() override {
        from = channel.Get();
        to = relative ? from * target : target;
    }
    void Apply(float eased, int /*cycles*/) override { channel.Set(glm::slerp(from, to, eased)); }

private:
    Channel channel;
    glm::quat target;
    glm::quat from{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat to{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine

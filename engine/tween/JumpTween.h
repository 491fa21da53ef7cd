// A move to a target position that rises and falls by a height a number of times on the way.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/tween/TweenState.h"

namespace engine {

// Each hop is a parabola: up with a quadratic ease-out, down with a quadratic ease-in, peaking at `height`
// halfway through the hop. The ease shapes the whole move, hops included.
inline float HopHeight(float progress, int jumps) {
    const float p = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(jumps);
    const float within = p - std::floor(p);
    return 4.0f * within * (1.0f - within);
}

template <typename Channel>
class JumpTween final : public TweenState {
public:
    JumpTween(Channel writeTo, const glm::vec3& end, float jumpHeight, int jumpCount)
        : channel(std::move(writeTo)), target(end), height(jumpHeight), jumps(std::max(1, jumpCount)) {}

protected:
    void Begin() override {
        from = channel.Get();
        change = (relative ? from + target : target) - from;
    }
    void Apply(float eased, int cycles) override {
        glm::vec3 position = from + change * (eased + static_cast<float>(cycles));
        position.y += height * HopHeight(eased, jumps);
        channel.Set(position);
    }

private:
    Channel channel;
    glm::vec3 target;
    float height;
    int jumps;
    glm::vec3 from{0.0f};
    glm::vec3 change{0.0f};
};

}  // namespace engine

// A tween of one value (float, vector or colour) from where it starts to a target, through a channel.
#pragma once

#include <utility>

#include "engine/tween/TweenState.h"

namespace engine {

template <typename T, typename Channel>
class ValueTween final : public TweenState {
public:
    ValueTween(Channel writeTo, const T& end) : channel(std::move(writeTo)), target(end) {}

protected:
    void Begin() override {
        from = channel.Get();
        change = (relative ? from + target : target) - from;
    }
    void Apply(float eased, int cycles) override {
        channel.Set(from + change * (eased + static_cast<float>(cycles)));
    }

private:
    Channel channel;
    T target;
    T from{};
    T change{};
};

}  // namespace engine

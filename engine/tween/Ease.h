// Easing curves: how a tween's progress (0..1 of its time) maps to progress of its value.
#pragma once

#include <cstdint>

namespace engine {

// Standard easing families. In* starts slowly, Out* ends slowly, InOut* does both.
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The ease of tweens that set none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress at time fraction t (clamped to 0..1). Every curve gives 0 at 0 and 1 at 1;
// Back and Elastic overshoot in between.
[[nodiscard]] float EvaluateEase(Ease ease, float t);

}  // namespace engine

// Small numeric helpers the vehicle rules share (clamping and easing the way the rules are written).
#pragma once

#include <algorithm>
#include <cmath>

namespace game::vmath {

// NaN reads as 0 so a degenerate ratio never poisons the state it feeds.
inline float Clamp01(float value) {
    if (!(value > 0.0f)) return 0.0f;
    return value > 1.0f ? 1.0f : value;
}
inline float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }
// Moves `from` toward `to` by the fraction t (clamped to 0..1).
inline float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }
// Moves `from` toward `to` by at most `step`.
inline float MoveTowards(float from, float to, float step) {
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}
// Rounds to the nearest integer, halves to the even neighbour, independent of the FPU rounding mode.
inline float RoundHalfEven(float value) {
    const float lower = std::floor(value);
    const float fraction = value - lower;
    if (fraction > 0.5f) return lower + 1.0f;
    if (fraction < 0.5f) return lower;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

}  // namespace game::vmath

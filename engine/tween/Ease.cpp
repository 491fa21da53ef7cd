// The easing curves, written from their usual closed forms.
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Turns a time fraction into eased progress. EvaluateEase clamps its input once, so the helpers it
// calls see only 0..1, and a single switch then picks the closed form, written in place or held in
// a helper. Curves built from two halves split at t = 0.5, where both halves give 0.5, so the
// value doesn't jump. Nothing here keeps state: the same input gives the same result.
constexpr float kPi = 3.14159265358979f;
// Overshoot of the Back curves (about 10 %), and its scaled form for the two-sided curve.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Each later branch shifts t to the lowest point of its arc, so the square vanishes there and the
// added constant is the arc's floor. At t = 1 the shifted t is 0.125 / 2.75, its scaled square is
// 0.015625, and adding 0.984375 gives 1.
float OutBounce(float t) {
    // Four parabolic arcs, each lower than the last, that meet the axis at 1.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Mirrors an out-curve into its in-curve.
float InFromOut(float (*out)(float), float t) { return 1.0f - out(1.0f - t); }

float InElastic(float t) {
    // The formula alone gives about -0.0005 at t = 0, so the ends are returned directly to land on
    // 0 and 1.
    if (t <= 0.0f || t >= 1.0f) return t;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}

float OutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t;
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}

float InOutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t;
    const float s = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
    // At t = 0.5 the sine is -1 and both powers are 1, so the branches meet at 0.5.
    if (t < 0.5f) return -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f;
    return std::pow(2.0f, -20.0f * t + 10.0f) * s / 2.0f + 1.0f;
}

// The power curves t^n and their mirrors.
float InPower(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float OutPower(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
float InOutPower(float t, int n) {
    // The factor 2^(n-1) scales the first half to end at 0.5: with n = 3 and t = 0.25 it gives 4 *
    // 0.015625 = 0.0625.
    if (t < 0.5f) return std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n));
    return 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) / 2.0f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        // The quadratic curves are the common case (OutQuad is the default): no pow call.
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        // The power is still about 0.001 at t = 0, hence the pinned start.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        // The clamp keeps the value under the root from going negative, which would yield NaN.
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        // Negative until t reaches kBack / (kBack + 1), about 0.63, which is the pull backwards
        // before the rise.
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) return (4.0f * t * t * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f;
            // u runs from -1 to 0 over the second half, so the curve ends at 2 / 2 = 1.
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
        }
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOutElastic(t);
        case Ease::InBounce: return InFromOut(OutBounce, t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs OutBounce at double speed, the first one mirrored: t = 0.25 gives (1
            // - OutBounce(0.5)) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is no enumerator, which then acts as linear.
    return t;
}

}  // namespace engine

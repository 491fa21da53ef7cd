// An RGBA colour with float channels in 0..1, as materials and widgets use it.
#pragma once

#include <glm/vec4.hpp>

namespace engine {

// Four plain floats that start as opaque white; nothing clamps them, and conversion and blending
// work channel by channel.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    [[nodiscard]] static constexpr Color White() { return {1, 1, 1, 1}; }
    [[nodiscard]] static constexpr Color Black() { return {0, 0, 0, 1}; }
    [[nodiscard]] static constexpr Color Red() { return {1, 0, 0, 1}; }
    [[nodiscard]] static constexpr Color Clear() { return {0, 0, 0, 0}; }

    [[nodiscard]] glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    // t is not clamped, so values outside 0..1 extrapolate: from 0.2 to 0.6, t = 0.5 gives 0.4 and
    // t = 2 gives 1.0.
    [[nodiscard]] static Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    // Compares floats exactly, so colours that differ only by rounding are unequal.
    bool operator==(const Color&) const = default;
};

}  // namespace engine

// The tyre curve's shape: a Hermite rise, a smoothstep fall, a flat tail.
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::abs(slip);
    // Degenerate settings (zero or crossed slips) still give a monotone rise and a finite fall.
    const float rise = std::max(extremumSlip, 1e-4f);
    const float fall = std::max(asymptoteSlip, rise + 1e-4f);
    float value = 0.0f;
    if (s <= rise) {
        // Hermite from (0, 0) with slope 1.5·value/rise to (rise, value) with slope 0.
        const float t = s / rise;
        value = extremumValue * (1.5f * t - 0.5f * t * t * t);
    } else if (s < fall) {
        const float t = (s - rise) / (fall - rise);
        value = extremumValue + (asymptoteValue - extremumValue) * t * t * (3.0f - 2.0f * t);
    } else {
        value = asymptoteValue;
    }
    return value * std::max(stiffness, 0.0f);
}

float WheelFrictionCurve::Peak() const {
    return std::max(std::max(extremumValue, asymptoteValue), 0.0f) * std::max(stiffness, 0.0f);
}

}  // namespace engine

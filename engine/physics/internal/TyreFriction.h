// The implicit tyre force: the impulse that equals the curve's force at the slip it leaves behind.
#pragma once

#include "engine/physics/WheelFrictionCurve.h"

namespace engine {

// Finds P with P = scale · sign(x) · curve(g(|x|)), x = (a - b·P) / d, where g is atan for a slip angle and the
// identity otherwise. `a` is the slip velocity before the impulse, `b` how much a unit impulse reduces it, `d`
// the slip's denominator (guarded by the caller) and `scale` = step × load. The answer has the sign of `a` and
// never exceeds a/b, so friction can bring a slip to zero within a step but never reverse it. The magnitude may
// be held within [minMagnitude, maxMagnitude] (a brake that may slow a wheel to zero but not turn it back);
// when the curve has no answer inside that range, the nearer end is returned.
float SolveTyreImpulse(const WheelFrictionCurve& curve, float a, float b, float d, float scale, bool angle,
                       float minMagnitude = 0.0f, float maxMagnitude = 3.0e38f);

}  // namespace engine

// Root finding for the implicit tyre impulse (regula falsi with the Illinois correction, bracket kept).
#include "engine/physics/internal/TyreFriction.h"

#include <cmath>

namespace engine {

float SolveTyreImpulse(const WheelFrictionCurve& curve, float a, float b, float d, float scale, bool angle) {
    if (a == 0.0f || scale <= 0.0f || d <= 0.0f) return 0.0f;
    const float sign = a > 0.0f ? 1.0f : -1.0f;
    const float slip = std::abs(a);
    auto force = [&](float x) { return scale * curve.Evaluate(angle ? std::atan(x) : x); };
    if (b <= 0.0f) return sign * force(slip / d);  // nothing moves in response: the plain curve
    // g(P) = P - force((slip - b·P)/d) rises from g(0) <= 0 to g(slip/b) = slip/b > 0.
    float low = 0.0f;
    float high = slip / b;
    float gLow = -force(slip / d);
    float gHigh = high;
    if (gLow >= 0.0f) return 0.0f;
    int side = 0;
    float p = low;
    for (int iteration = 0; iteration < 24; ++iteration) {
        p = (low * gHigh - high * gLow) / (gHigh - gLow);
        const float g = p - force((slip - b * p) / d);
        if (std::abs(g) <= 1e-6f * high || high - low <= 1e-6f * high) break;
        if (g < 0.0f) {
            low = p;
            gLow = g;
            if (side == -1) gHigh *= 0.5f;
            side = -1;
        } else {
            high = p;
            gHigh = g;
            if (side == 1) gLow *= 0.5f;
            side = 1;
        }
    }
    return sign * p;
}

}  // namespace engine

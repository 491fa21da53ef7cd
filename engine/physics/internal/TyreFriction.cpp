// Root finding for the implicit tyre impulse (regula falsi with the Illinois correction, bracket kept).
#include "engine/physics/internal/TyreFriction.h"

#include <algorithm>
#include <cmath>

namespace engine {

float SolveTyreImpulse(const WheelFrictionCurve& curve, float a, float b, float d, float scale, bool angle,
                       float minMagnitude, float maxMagnitude) {
    if (a == 0.0f || scale <= 0.0f || d <= 0.0f) return 0.0f;
    // The search runs on magnitudes and puts the sign back on return: a = -2 with b = 0.5 searches
    // from 0 to 4 and answers between -4 and 0.
    const float sign = a > 0.0f ? 1.0f : -1.0f;
    const float slip = std::abs(a);
    auto force = [&](float x) { return scale * curve.Evaluate(angle ? std::atan(x) : x); };
    if (b <= 0.0f) return sign * std::clamp(force(slip / d), minMagnitude, maxMagnitude);  // nothing responds
    // g(P) = P - force((slip - b·P)/d) rises from g(0) <= 0 to g(slip/b) = slip/b > 0.
    auto g = [&](float p) { return p - force((slip - b * p) / d); };
    float low = std::max(minMagnitude, 0.0f);
    float high = std::min(maxMagnitude, slip / b);
    // Happens when minMagnitude lies at or above what the slip allows; the slip's limit wins.
    if (high <= low) return sign * std::max(high, 0.0f);
    float gLow = g(low);
    float gHigh = g(high);
    // The root lies at or below the bracket, so the lower end is the nearest allowed answer; the
    // next line does the same at the top.
    if (gLow >= 0.0f) return sign * low;
    if (gHigh <= 0.0f) return sign * high;
    int side = 0;
    float p = low;
    for (int iteration = 0; iteration < 24; ++iteration) {
        p = (low * gHigh - high * gLow) / (gHigh - gLow);
        const float gp = g(p);
        // Both tolerances scale with the upper end, so small and large impulses get the same
        // relative accuracy.
        if (std::abs(gp) <= 1e-6f * high || high - low <= 1e-6f * high) break;
        if (gp < 0.0f) {
            low = p;
            gLow = gp;
            // The same end moved twice running, so the other end's value is halved. This pulls the
            // next guess towards the stale end, which could otherwise stay put and slow the
            // search.
            if (side == -1) gHigh *= 0.5f;
            side = -1;
        } else {
            high = p;
            gHigh = gp;
            if (side == 1) gLow *= 0.5f;
            side = 1;
        }
    }
    return sign * p;
}

}  // namespace engine

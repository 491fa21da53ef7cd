// A tyre's grip as a function of slip: a rise to an extremum, an eased fall to an asymptote, flat beyond.
#pragma once

#include "engine/core/FieldCodec.h"

namespace engine {

// The value is a friction coefficient: the force is value × the wheel's load. `stiffness` scales the whole curve
// (game code lowers it for less grip).
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // The coefficient at |slip| (the sign of slip is ignored). From 0 it rises as a cubic Hermite with zero slope
    // at the extremum, then eases (smoothstep) to the asymptote with zero slope at both ends, then stays flat.
    [[nodiscard]] float Evaluate(float slip) const;
    // The largest coefficient the curve reaches (its extremum or its asymptote, times stiffness).
    [[nodiscard]] float Peak() const;

    static void DescribeFields(StructFieldList<WheelFrictionCurve>& fields) {
        fields.Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
            .Field("extremumValue", &WheelFrictionCurve::extremumValue)
            .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
            .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
            .Field("stiffness", &WheelFrictionCurve::stiffness);
    }
};

}  // namespace engine

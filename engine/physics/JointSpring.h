// A spring-damper setting: stiffness, damping and the rest position within the travel.
#pragma once

#include "engine/core/FieldCodec.h"

namespace engine {

struct JointSpring {
    float spring = 35000.0f;       // N/m
    float damper = 4500.0f;        // N·s/m
    float targetPosition = 0.5f;   // rest point of the spring in the travel: 0 fully extended .. 1 fully compressed

    static void DescribeFields(StructFieldList<JointSpring>& fields) {
        fields.Field("spring", &JointSpring::spring)
            .Field("damper", &JointSpring::damper)
            .Field("targetPosition", &JointSpring::targetPosition);
    }
};

}  // namespace engine

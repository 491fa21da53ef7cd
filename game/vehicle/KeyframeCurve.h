// A curve of keyframes with Hermite tangents, as car templates give their per-gear engine torque.
#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/FieldCodec.h"

namespace game {

// Prefab form: {"keys": [[time, value, inTangent, outTangent], ...]} in rising time order.
// Before the first key and after the last one the curve holds the end value; no keys read as 0.
struct KeyframeCurve {
    std::vector<glm::vec4> keys;

    [[nodiscard]] float Evaluate(float time) const;

    static void DescribeFields(engine::StructFieldList<KeyframeCurve>& fields) { fields.Field("keys", &KeyframeCurve::keys); }
};

}  // namespace game

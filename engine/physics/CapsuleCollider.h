// A capsule collider: centre, radius, height end to end and the axis it lies along.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included; never shorter than the two caps
    int direction = 1;    // 0 x, 1 y, 2 z

    static void DescribeFields(FieldList<CapsuleCollider>& fields);
    [[nodiscard]] ColliderShape DescribeShape() const override;
};

}  // namespace engine

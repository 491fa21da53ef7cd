// A sphere collider: centre and radius in the object's local space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    static void DescribeFields(FieldList<SphereCollider>& fields);
    [[nodiscard]] ColliderShape DescribeShape() const override;
};

}  // namespace engine

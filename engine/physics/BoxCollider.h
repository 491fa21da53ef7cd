// A box collider: centre and size in the object's local space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    static void DescribeFields(FieldList<BoxCollider>& fields);
    [[nodiscard]] ColliderShape DescribeShape() const override;
};

}  // namespace engine

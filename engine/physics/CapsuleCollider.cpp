// Capsule collider fields and shape description.
#include "engine/physics/CapsuleCollider.h"

namespace engine {

// Lists the capsule's fields after the shared collider ones and copies them into a ColliderShape
// of kind Capsule.
void CapsuleCollider::DescribeFields(FieldList<CapsuleCollider>& fields) {
    DescribeColliderFields(fields);
    fields.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::DescribeShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = center;
    shape.radius = radius;
    // Measured over both caps: with the defaults, height 2 and radius 0.5, the straight middle
    // part is 1 long.
    shape.height = height;
    shape.direction = direction;
    return shape;
}

}  // namespace engine

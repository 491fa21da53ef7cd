// Box collider fields and shape description.
#include "engine/physics/BoxCollider.h"

namespace engine {

// Lists the box's own fields after the shared collider ones, and copies centre and size into the
// ColliderShape from which the world builds its box.
void BoxCollider::DescribeFields(FieldList<BoxCollider>& fields) {
    DescribeColliderFields(fields);
    fields.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::DescribeShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = center;
    shape.size = size;
    return shape;
}

}  // namespace engine

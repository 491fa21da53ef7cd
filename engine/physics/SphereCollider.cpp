// Sphere collider fields and shape description.
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::DescribeFields(FieldList<SphereCollider>& fields) {
    // The fields shared by colliders come first, then the sphere's own.
    DescribeColliderFields(fields);
    fields.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::DescribeShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // Centre and radius are passed on in local space; no object scale is applied here.
    shape.center = center;
    shape.radius = radius;
    return shape;
}

}  // namespace engine

// Mesh collider fields, mesh replacement and shape description.
#include "engine/physics/MeshCollider.h"

namespace engine {

// Keeps the mesh in two vectors that are saved as fields, replaced together by SetMesh and lent to
// the world as a shape.
void MeshCollider::DescribeFields(FieldList<MeshCollider>& fields) {
    DescribeColliderFields(fields);
    fields.Field("vertices", &MeshCollider::vertices).Field("triangles", &MeshCollider::triangles);
}

void MeshCollider::SetMesh(std::vector<glm::vec3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    Refresh();
}

ColliderShape MeshCollider::DescribeShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    // The shape borrows both vectors, so it must not be used after the collider is destroyed.
    shape.vertices = &vertices;
    shape.triangles = &triangles;
    return shape;
}

}  // namespace engine

// A static triangle-mesh collider (level geometry): vertices in local space, three indices per triangle.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// Static only: under a non-kinematic Rigidbody it is left out of the world with a warning, because a moving
// concave mesh has no reliable contacts.
class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;

    static void DescribeFields(FieldList<MeshCollider>& fields);
    // Replaces the mesh and rebuilds the shape if the collider is in the world.
    void SetMesh(std::vector<glm::vec3> newVertices, std::vector<int> newTriangles);
    [[nodiscard]] ColliderShape DescribeShape() const override;
};

}  // namespace engine

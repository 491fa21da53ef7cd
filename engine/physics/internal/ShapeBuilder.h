// Builds Bullet shapes from collider descriptions at a given world scale, with what they need to stay alive.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

struct ShapeStorage {
    std::unique_ptr<btCollisionShape> shape;
    // Triangle meshes reference their arrays; they live here as long as the shape.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    glm::vec3 offset{0.0f};  // the shape's centre in its object's unscaled frame (the collider's centre, scaled)
    float volume = 0.0f;     // for sharing a body's mass among its colliders
    bool convex = true;
};

// Null with `error` set when the description cannot make a shape (a mesh with bad indices, no triangles).
std::unique_ptr<ShapeStorage> BuildShape(const ColliderShape& description, const glm::vec3& worldScale,
                                         std::string& error);

}  // namespace engine

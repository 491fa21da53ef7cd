// Shape construction: scaled sizes, margins that suit small shapes, triangle meshes with their own copies.
#include "engine/physics/internal/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Bullet keeps convex shapes' margin inside their extents; thin shapes need a thinner margin.
constexpr float kDefaultMargin = 0.04f;

// Spheres take the largest axis of a non-uniform scale, since Bullet's sphere has one radius: a
// scale of (1, 2, 3) gives 3.
float MaxComponent(const glm::vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// `cylinder` is the length between the two cap centres, not the full height. Direction 0 lies
// along X and 2 along Z; other values fall through to Bullet's plain capsule, which stands along
// Y.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float cylinder, int direction) {
    switch (direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

// Copies the mesh into `storage` at scale and builds a triangle shape on those copies. The caller
// has already checked that both description pointers are set. All checks run before the first
// write, so a failure sets `error` and leaves `storage` as it was.
bool BuildMesh(const ColliderShape& description, const glm::vec3& scale, ShapeStorage& storage, std::string& error) {
    const std::vector<glm::vec3>& vertices = *description.vertices;
    const std::vector<int>& triangles = *description.triangles;
    if (triangles.empty() || triangles.size() % 3 != 0) {
        error = "mesh needs three indices per triangle (has " + std::to_string(triangles.size()) + ")";
        return false;
    }
    // Bullet reads vertices through these indices without a range check of its own, so a bad one
    // has to be stopped here. An empty vertex list fails on the first index.
    for (int index : triangles) {
        if (index < 0 || index >= static_cast<int>(vertices.size())) {
            error = "mesh index " + std::to_string(index) + " is outside its " + std::to_string(vertices.size()) +
                    " vertices";
            return false;
        }
    }
    storage.meshVertices.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
        const glm::vec3 scaled = v * scale;
        storage.meshVertices.insert(storage.meshVertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    storage.meshIndices = triangles;
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(triangles.size() / 3);
    // Bullet keeps this raw pointer and the vertex one below, not the data. Both arrays are
    // complete by now; growing or replacing them later would leave the shape reading freed memory.
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(storage.meshIndices.data());
    mesh.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
    mesh.m_numVertices = static_cast<int>(vertices.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(storage.meshVertices.data());
    mesh.m_vertexStride = 3 * static_cast<int>(sizeof(btScalar));
    mesh.m_indexType = PHY_INTEGER;
    mesh.m_vertexType = PHY_FLOAT;
    storage.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
    storage.meshInterface->addIndexedMesh(mesh, PHY_INTEGER);
    storage.shape = std::make_unique<btBvhTriangleMeshShape>(storage.meshInterface.get(), true);
    // Volume stays 0 for a mesh, so it brings no share when mass is divided by volume.
    storage.convex = false;
    return true;
}

}  // namespace

std::unique_ptr<ShapeStorage> BuildShape(const ColliderShape& description, const glm::vec3& worldScale,
                                         std::string& error) {
    const glm::vec3 scale = glm::abs(worldScale);
    auto storage = std::make_unique<ShapeStorage>();
    // The signed scale mirrors the centre under a negative scale, while the sizes below use
    // absolute values.
    storage->offset = description.center * worldScale;
    switch (description.kind) {
        case ColliderShape::Kind::Box: {
            // The floor of 1 mm keeps a flat or zero-sized box from becoming degenerate.
            const glm::vec3 half = glm::max(glm::abs(description.size) * scale * 0.5f, glm::vec3(1e-3f));
            auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
            // A box of size (2, 1, 0.1) has half extents (1, 0.5, 0.05), so its margin is
            // min(0.04, 0.0125) = 0.0125. The default margin holds once the smallest half extent
            // reaches 0.16.
            box->setMargin(std::min(kDefaultMargin, 0.25f * std::min(half.x, std::min(half.y, half.z))));
            storage->volume = 8.0f * half.x * half.y * half.z;
            storage->shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            const float radius = std::max(std::abs(description.radius) * MaxComponent(scale), 1e-3f);
            storage->shape = std::make_unique<btSphereShape>(radius);
            storage->volume = 4.0f / 3.0f * glm::pi<float>() * radius * radius * radius;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(description.direction, 0, 2);
            // The radius follows the larger of the two axes across the capsule, the length the
            // axis along it. With radius 0.5, height 2, direction 1 and scale (1, 2, 3), the
            // radius is 1.5, the length 4 and the cylinder 4 - 3 = 1.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = std::max(std::abs(description.radius) * across, 1e-3f);
            const float length = std::abs(description.height) * scale[axis];
            // A height shorter than both caps leaves no cylinder, and the capsule becomes a sphere
            // of the same radius.
            const float cylinder = std::max(length - 2.0f * radius, 0.0f);
            storage->shape = MakeCapsule(radius, cylinder, axis);
            storage->volume = glm::pi<float>() * radius * radius * (cylinder + 4.0f / 3.0f * radius);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!description.vertices || !description.triangles) {
                error = "mesh has no data";
                return nullptr;
            }
            // The signed scale goes in here, so a negative axis mirrors the vertices.
            if (!BuildMesh(description, worldScale, *storage, error)) return nullptr;
            storage->offset = glm::vec3(0.0f);
            break;
        }
    }
    return storage;
}

}  // namespace engine

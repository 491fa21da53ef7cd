// Triangle meshes: procedural primitives of the low-poly look, OBJ files, and their GL buffers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};  // v = 0 is the top row of a texture
};

// A range of the index list drawn with one material slot of the renderer.
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Centred on the origin unless said otherwise; faces have their own normals (flat, low-poly shading).
    [[nodiscard]] static std::shared_ptr<Mesh> Box(const glm::vec3& size = {1, 1, 1});
    // Along +Y, centred; `smooth` shares side normals (round), otherwise each side is flat.
    [[nodiscard]] static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16,
                                                        bool smooth = true);
    // A ramp on a size.x × size.z footprint: 0 high at -Z rising to size.y at +Z, centred.
    [[nodiscard]] static std::shared_ptr<Mesh> Wedge(const glm::vec3& size = {1, 1, 1});
    // A flat rectangle in XZ facing +Y, split into `cells` × `cells` squares (lighting and fog are worked out at
    // vertices, so a large ground wants a grid); the texture repeats `tiles` times across its width.
    [[nodiscard]] static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, float tiles = 1.0f,
                                                     int cells = 1);
    // A box with rounded edges and corners of `radius` (clamped to half the smallest side).
    [[nodiscard]] static std::shared_ptr<Mesh> RoundedBox(const glm::vec3& size = {1, 1, 1}, float radius = 0.1f,
                                                          int cornerSegments = 3);
    // A unit quad in XY facing -Z (towards a camera looking along +Z), as sprites use it.
    [[nodiscard]] static std::shared_ptr<Mesh> Quad();
    // The shared primitive of a resource path "Builtin/Box", "Builtin/Cylinder", "Builtin/Wedge",
    // "Builtin/Plane", "Builtin/RoundedBox", "Builtin/Quad" (unit sizes); null for other names.
    [[nodiscard]] static std::shared_ptr<Mesh> Builtin(std::string_view path);
    // A Wavefront OBJ (tinyobjloader); one sub-mesh per material used in the file, in first-use order.
    // Null with a log line naming the file when it cannot be read.
    [[nodiscard]] static std::shared_ptr<Mesh> LoadObj(const std::filesystem::path& file);

    // Replaces the geometry (one sub-mesh over all indices unless `subMeshes` is given); bounds follow.
    void SetGeometry(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
                     std::vector<SubMesh> subMeshes = {});
    [[nodiscard]] const std::vector<MeshVertex>& GetVertices() const { return vertices; }
    [[nodiscard]] const std::vector<std::uint32_t>& GetIndices() const { return indices; }
    [[nodiscard]] const std::vector<SubMesh>& GetSubMeshes() const { return subMeshes; }
    [[nodiscard]] const Bounds& GetBounds() const { return bounds; }
    [[nodiscard]] int GetTriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Different for every geometry any mesh was given, so a drawing kept from earlier knows it is still true.
    [[nodiscard]] unsigned long long GetGeometrySerial() const { return geometrySerial; }

    std::string name;

    // The vertex array (positions, normals, uvs at locations 0-2) and its index buffer, uploaded on first use
    // after each change. Needs a current GL context.
    [[nodiscard]] unsigned GetVertexArray();

private:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    Bounds bounds;
    unsigned vao = 0, vbo = 0, ibo = 0;
    unsigned long long generation = 0;
    unsigned long long geometrySerial = 0;
    bool dirty = true;
};

}  // namespace engine

// Procedural primitives, OBJ loading, and mesh upload.
#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "engine/render/GpuGeneration.h"

namespace engine {
namespace {

// Collects triangles and fixes their winding: the world is left-handed, so a face seen from outside is
// counter-clockwise on screen when cross(b - a, c - a) points against its outward normal.
class MeshBuilder {
public:
    // Vertex() only appends and never merges equal vertices; triangles share one only when the
    // caller reuses its index.
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
        vertices.push_back({position, normal, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // Callers may give the corners in either order; only the sign of the dot product counts, so
    // `outward` need not have unit length. For a (0,0,0), b (1,0,0), c (0,1,0) the cross product
    // is (0,0,1): with outward (0,0,1) the dot is 1 and the indices go in as a, c, b, while with
    // (0,0,-1) they stay a, b, c. The three vertices must already have been added.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
        const glm::vec3 turn = glm::cross(vertices[b].position - vertices[a].position, vertices[c].position - vertices[a].position);
        if (glm::dot(turn, outward) > 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // A flat quad of corners in order around its edge, uv (0,0) at the first corner.
    void Quad(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, const glm::vec3& normal,
              const glm::vec2& uvScale = {1, 1}) {
        // As v = 0 is the top row of a texture, p0 to p1 is the picture's top edge and p3 to p2
        // its bottom edge.
        const std::uint32_t a = Vertex(p0, normal, {0, 0});
        const std::uint32_t b = Vertex(p1, normal, {uvScale.x, 0});
        const std::uint32_t c = Vertex(p2, normal, {uvScale.x, uvScale.y});
        const std::uint32_t d = Vertex(p3, normal, {0, uvScale.y});
        // Both triangles share the diagonal p0-p2 and the one normal, so the corners should lie in
        // a plane.
        Triangle(a, b, c, normal);
        Triangle(a, c, d, normal);
    }
    // Moves both lists into the mesh, so a builder serves for one mesh only.
    std::shared_ptr<Mesh> Build(std::string name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = std::move(name);
        mesh->SetGeometry(std::move(vertices), std::move(indices));
        return mesh;
    }
};

// Each face gets four vertices of its own to keep its normal flat: 24 vertices and 36 indices for
// the box. Both faces of an axis pass their corners in the same order, and Triangle() turns the
// one that would wind the wrong way.
void AddBoxFaces(MeshBuilder& builder, const glm::vec3& half) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 normal(0.0f);
            normal[axis] = sign;
            // The two axes that span the face: for axis 1 (Y) they are 2 (Z) and 0 (X).
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            auto corner = [&](float su, float sv) {
                glm::vec3 p(0.0f);
                p[axis] = sign * half[axis];
                p[u] = su * half[u];
                p[v] = sv * half[v];
                return p;
            };
            builder.Quad(corner(-1, 1), corner(1, 1), corner(1, -1), corner(-1, -1), normal);
        }
    }
}

}  // namespace

Mesh::~Mesh() {
    // A mesh that was never drawn has vao 0 and makes no GL call, so it can be destroyed without a
    // context. Names from another generation are not deleted, since the same numbers may by now
    // stand for other objects.
    if (vao && generation == GpuGeneration::Current()) {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    MeshBuilder builder;
    AddBoxFaces(builder, size * 0.5f);
    return builder.Build("Box");
}

// Builds one segment at a time: a side quad and a triangle on each cap, ten vertices and four
// triangles. The default 16 segments give 160 vertices and 64 triangles.
std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, bool smooth) {
    MeshBuilder builder;
    // Two segments would put d0 and d1 opposite each other, and their sum below could not be
    // normalized; zero would divide by zero.
    segments = std::max(3, segments);
    const float half = height * 0.5f;
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    // A unit direction in the XZ plane, used both to place the rim and as the smooth side normal.
    auto rim = [&](int i) {
        const float angle = step * static_cast<float>(i);
        return glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
    };
    for (int i = 0; i < segments; ++i) {
        const glm::vec3 d0 = rim(i), d1 = rim(i + 1);
        // The direction halfway between the two edges, which is the flat side's true normal. It
        // also decides the winding when the shading is smooth.
        const glm::vec3 flat = glm::normalize(d0 + d1);
        // The last segment ends at u = 1 instead of reusing the first one's u = 0, so the texture
        // closes without running backwards across a whole segment.
        const float u0 = static_cast<float>(i) / static_cast<float>(segments), u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        // With `smooth`, neighbouring segments give their common edge the same normal, so the
        // light runs on without a crease although the vertices are separate.
        const std::uint32_t a = builder.Vertex(d0 * radius + glm::vec3(0, half, 0), smooth ? d0 : flat, {u0, 0});
        const std::uint32_t b = builder.Vertex(d1 * radius + glm::vec3(0, half, 0), smooth ? d1 : flat, {u1, 0});
        const std::uint32_t c = builder.Vertex(d1 * radius - glm::vec3(0, half, 0), smooth ? d1 : flat, {u1, 1});
        const std::uint32_t d = builder.Vertex(d0 * radius - glm::vec3(0, half, 0), smooth ? d0 : flat, {u0, 1});
        builder.Triangle(a, b, c, flat);
        builder.Triangle(a, c, d, flat);
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 up(0, sign, 0);
            // The cap shows a disc cut from the texture: the centre is at (0.5, 0.5), and a rim
            // direction of x = 1 reaches u = 1.
            const std::uint32_t centre = builder.Vertex(up * half, up, {0.5f, 0.5f});
            const std::uint32_t e0 = builder.Vertex(d0 * radius + up * half, up, {0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f});
            const std::uint32_t e1 = builder.Vertex(d1 * radius + up * half, up, {0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f});
            builder.Triangle(centre, e0, e1, up);
        }
    }
    return builder.Build("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Wedge(const glm::vec3& size) {
    MeshBuilder builder;
    const glm::vec3 h = size * 0.5f;
    // Bottom, high back face at +Z, the slope, and two triangular sides.
    builder.Quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    builder.Quad({-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
    // Perpendicular to the ramp's rise (0, size.y, size.z), as the products cancel. A unit cube
    // gives about (0, 0.71, -0.71), up and towards the low end.
    const glm::vec3 slope = glm::normalize(glm::vec3(0.0f, size.z, -size.y));
    builder.Quad({-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, slope);
    // Each side is one triangle: low front, low back, high back. There is no front face, because
    // the ramp starts at height zero.
    for (float sign : {-1.0f, 1.0f}) {
        const glm::vec3 normal(sign, 0, 0);
        const std::uint32_t a = builder.Vertex({sign * h.x, -h.y, -h.z}, normal, {0, 1});
        const std::uint32_t b = builder.Vertex({sign * h.x, -h.y, h.z}, normal, {1, 1});
        const std::uint32_t c = builder.Vertex({sign * h.x, h.y, h.z}, normal, {1, 0});
        builder.Triangle(a, b, c, normal);
    }
    return builder.Build("Wedge");
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, float tiles, int cells) {
    MeshBuilder builder;
    cells = std::max(1, cells);
    // Scales v by the depth so that tiles stay square: width 10, depth 20 and tiles 4 repeat the
    // texture 4 times across and 8 times along. The lower limit avoids a division by a zero width.
    const glm::vec2 uvScale(tiles, tiles * depth / std::max(width, 1e-6f));
    const glm::vec3 up(0, 1, 0);
    // Cells can share vertices here because the normal is the same everywhere and the uv runs on
    // across cells. v = 0 lies at the +Z edge.
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(cells), v = static_cast<float>(j) / static_cast<float>(cells);
            builder.Vertex({(u - 0.5f) * width, 0.0f, (0.5f - v) * depth}, up, {u * uvScale.x, v * uvScale.y});
        }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(cells); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cells); ++i) {
            // Index of the cell's first corner; the next row starts `row` entries later. With 2
            // cells a row holds 3 vertices, so cell i = 1, j = 1 has the corners 4, 5, 8 and 7.
            const std::uint32_t a = j * row + i;
            builder.Triangle(a, a + 1, a + row + 1, up);
            builder.Triangle(a, a + row + 1, a + row, up);
        }
    }
    return builder.Build("Plane");
}

std::shared_ptr<Mesh> Mesh::Quad() {
    MeshBuilder builder;
    // Starts at the upper left corner, so a camera looking along +Z sees the texture upright and
    // not mirrored.
    builder.Quad({-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {0, 0, -1});
    return builder.Build("Quad");
}

// Lays a grid over each face of the sharp box, pulls every point back to the inner box and pushes
// it out again by `radius`. With size 1, radius 0.1 and two corner segments, the grid point (0.5,
// 0.45, 0.4) has its core at (0.4, 0.4, 0.4) and the normal (0.894, 0.447, 0), so it ends near
// (0.489, 0.445, 0.4). Points on a common edge are treated alike from both faces, so the faces
// meet with matching normals.
std::shared_ptr<Mesh> Mesh::RoundedBox(const glm::vec3& size, float radius, int cornerSegments) {
    MeshBuilder builder;
    const glm::vec3 half = size * 0.5f;
    // A larger radius would make `inner` negative and turn the limits of the clamp below upside
    // down.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    cornerSegments = std::max(1, cornerSegments);
    const glm::vec3 inner = half - glm::vec3(radius);
    // Grid coordinates along one axis: the rounded band, the flat middle, the other band.
    auto coordinates = [&](int axis) {
        std::vector<float> values;
        // Size 1, radius 0.1 and two segments give -0.5, -0.45, -0.4, 0.4, 0.45, 0.5. The flat
        // middle is the single step between the two bands.
        for (int k = 0; k <= cornerSegments; ++k) values.push_back(-half[axis] + radius * static_cast<float>(k) / static_cast<float>(cornerSegments));
        for (int k = 0; k <= cornerSegments; ++k) values.push_back(inner[axis] + radius * static_cast<float>(k) / static_cast<float>(cornerSegments));
        return values;
    };
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const std::vector<float> us = coordinates(u), vs = coordinates(v);
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 faceNormal(0.0f);
            faceNormal[axis] = sign;
            // Vertices of earlier faces are already in the builder, so this face's indices count
            // from here.
            const std::uint32_t first = static_cast<std::uint32_t>(builder.vertices.size());
            for (size_t j = 0; j < vs.size(); ++j) {
                for (size_t i = 0; i < us.size(); ++i) {
                    glm::vec3 p(0.0f);
                    p[axis] = sign * half[axis];
                    p[u] = us[i];
                    p[v] = vs[j];
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    const glm::vec3 offset = p - core;
                    // The offset is at least `radius` long, so the fallback matters only for a
                    // radius of practically zero, where the result is a plain box.
                    const glm::vec3 normal = glm::length(offset) > 1e-6f ? glm::normalize(offset) : faceNormal;
                    // Taken from the flat grid rather than the rounded position, so the texture
                    // covers the whole face, with v = 0 at the upper end of axis v.
                    const glm::vec2 uv((us[i] + half[u]) / size[u], 1.0f - (vs[j] + half[v]) / size[v]);
                    builder.Vertex(core + normal * radius, normal, uv);
                }
            }
            const std::uint32_t row = static_cast<std::uint32_t>(us.size());
            for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
                for (std::uint32_t i = 0; i + 1 < row; ++i) {
                    const std::uint32_t a = first + j * row + i, b = a + 1, c = a + row + 1, d = a + row;
                    // Skips cells that shrank to a point, such as the corner cells when the radius
                    // is 0 or the middle cell of a cube whose radius is half its side.
                    if (builder.vertices[a].position == builder.vertices[b].position &&
                        builder.vertices[a].position == builder.vertices[d].position) continue;
                    // Even at the box's corners the surface leans only about 55 degrees away from
                    // the face normal, so that normal still decides the winding correctly.
                    builder.Triangle(a, b, c, faceNormal);
                    builder.Triangle(a, c, d, faceNormal);
                }
            }
        }
    }
    return builder.Build("RoundedBox");
}

// Builds each primitive on first request and then hands out the same instance, so a change to it
// shows everywhere it is used. The cache keeps its own reference, so the mesh stays alive when its
// users are gone.
std::shared_ptr<Mesh> Mesh::Builtin(std::string_view path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    // Held while building too, so two threads cannot each make the same primitive. The functions
    // called below must not call Builtin themselves, as the mutex is not recursive.
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> mesh;
    if (path == "Builtin/Box") mesh = Box();
    else if (path == "Builtin/Cylinder") mesh = Cylinder();
    else if (path == "Builtin/Wedge") mesh = Wedge();
    else if (path == "Builtin/Plane") mesh = Plane(1.0f, 1.0f);
    else if (path == "Builtin/RoundedBox") mesh = RoundedBox();
    else if (path == "Builtin/Quad") mesh = Quad();
    // Unknown names are not cached. The path replaces the short name set by Build().
    if (mesh) {
        mesh->name = std::string(path);
        cache.emplace(std::string(path), mesh);
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::LoadObj(const std::filesystem::path& file) {
    tinyobj::ObjReaderConfig config;
    // The code below reads exactly three corners per face, at face * 3, and depends on this.
    config.triangulate = true;
    config.mtl_search_path = file.parent_path().string();
    tinyobj::ObjReader reader;
    if (!reader.ParseFromFile(file.string(), config)) {
        Log::Error("mesh '" + file.string() + "' could not be read: " + reader.Error());
        return nullptr;
    }
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    // Group faces by material so each material becomes one sub-mesh, in first-use order.
    std::vector<int> materialOrder;
    // Holds pointers into the reader's shapes, so `reader` must outlive it. The map sorts by
    // material id, which is why the order is kept apart: ids 2, 0, 2 give sub-mesh 0 for material
    // 2 with two faces and sub-mesh 1 for material 0.
    std::map<int, std::vector<std::pair<const tinyobj::shape_t*, size_t>>> faces;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        for (size_t f = 0; f < shape.mesh.num_face_vertices.size(); ++f) {
            // Faces without a material get the id -1 and form a sub-mesh of their own.
            const int material = f < shape.mesh.material_ids.size() ? shape.mesh.material_ids[f] : -1;
            // Must run before the next line, which creates the entry.
            if (!faces.count(material)) materialOrder.push_back(material);
            faces[material].push_back({&shape, f});
        }
    }
    MeshBuilder builder;
    std::vector<SubMesh> subMeshes;
    for (int material : materialOrder) {
        // The count is filled in after the faces, because some may be skipped. A material whose
        // faces were all skipped keeps an empty sub-mesh, so later ones keep their slot numbers.
        SubMesh sub{static_cast<std::uint32_t>(builder.indices.size()), 0};
        for (const auto& [shape, face] : faces[material]) {
            std::uint32_t corner[3];
            glm::vec3 position[3];
            for (int k = 0; k < 3; ++k) {
                const tinyobj::index_t index = shape->mesh.indices[face * 3 + static_cast<size_t>(k)];
                // OBJ files are right-handed: mirror X into our left-handed world.
                position[k] = {-attrib.vertices[3 * static_cast<size_t>(index.vertex_index)],
                               attrib.vertices[3 * static_cast<size_t>(index.vertex_index) + 1],
                               attrib.vertices[3 * static_cast<size_t>(index.vertex_index) + 2]};
                // Stays zero when the file gives no normal, which marks the vertex for the face
                // normal below.
                glm::vec3 normal(0.0f);
                if (index.normal_index >= 0) {
                    normal = {-attrib.normals[3 * static_cast<size_t>(index.normal_index)],
                              attrib.normals[3 * static_cast<size_t>(index.normal_index) + 1],
                              attrib.normals[3 * static_cast<size_t>(index.normal_index) + 2]};
                }
                glm::vec2 uv(0.0f);
                if (index.texcoord_index >= 0) {
                    // OBJ counts v from the bottom of the picture, MeshVertex from the top.
                    uv = {attrib.texcoords[2 * static_cast<size_t>(index.texcoord_index)],
                          1.0f - attrib.texcoords[2 * static_cast<size_t>(index.texcoord_index) + 1]};
                }
                corner[k] = builder.Vertex(position[k], normal, uv);
            }
            // For (0,0,0), (1,0,0), (0,1,0) in the file, which faces +Z, the mirrored corners give
            // the cross product (0,0,-1); negated, it points to +Z again.
            const glm::vec3 faceNormal = glm::cross(position[1] - position[0], position[2] - position[0]);
            // Mirroring flipped the winding: the face normal from the original order now points inwards.
            glm::vec3 outward = -faceNormal;
            for (std::uint32_t k : corner) {
                // Only missing or zero normals are filled in, which makes such faces flat; normals
                // from the file are kept at the length they have.
                if (glm::length(builder.vertices[k].normal) < 1e-6f && glm::length(outward) > 0.0f) {
                    builder.vertices[k].normal = glm::normalize(outward);
                }
            }
            // A face without area has no direction to wind by. Its vertices stay in the list and
            // still count towards the bounds.
            if (glm::length(outward) < 1e-12f) continue;
            builder.Triangle(corner[0], corner[1], corner[2], outward);
        }
        sub.indexCount = static_cast<std::uint32_t>(builder.indices.size()) - sub.indexStart;
        subMeshes.push_back(sub);
    }
    // Also reached when the file was read correctly but holds only faces without area.
    if (builder.indices.empty()) {
        Log::Error("mesh '" + file.string() + "' has no faces");
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = file.filename().string();
    mesh->SetGeometry(std::move(builder.vertices), std::move(builder.indices), std::move(subMeshes));
    return mesh;
}

void Mesh::SetGeometry(std::vector<MeshVertex> newVertices, std::vector<std::uint32_t> newIndices,
                       std::vector<SubMesh> newSubMeshes) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // Reads the size of the member, which already holds the new indices; the parameter was moved
    // from.
    subMeshes = newSubMeshes.empty() ? std::vector<SubMesh>{{0, static_cast<std::uint32_t>(indices.size())}}
                                     : std::move(newSubMeshes);
    bounds = {};
    // Starting from the first vertex keeps the default box out of the result. Without vertices the
    // default bounds remain.
    if (!vertices.empty()) bounds = {vertices.front().position, vertices.front().position};
    for (const MeshVertex& vertex : vertices) bounds.Encapsulate(vertex.position);
    // One counter for all meshes; the first geometry gets 1, so 0 means that a mesh was never
    // given any.
    static std::atomic<unsigned long long> serials{0};  // meshes may be built off the main thread
    geometrySerial = ++serials;
    // Only marks the buffers as stale, so no GL context is needed here; GetVertexArray uploads
    // later.
    dirty = true;
}

// Leaves the vertex array bound on return. The CPU copies are kept after an upload, so the buffers
// can be filled again when the generation changes.
unsigned Mesh::GetVertexArray() {
    // Names from another generation are dropped without deleting them, and everything is made and
    // uploaded anew.
    if (generation != GpuGeneration::Current()) {
        vao = vbo = ibo = 0;
        dirty = true;
        generation = GpuGeneration::Current();
    }
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        // Bound before the rest, because the attribute layout and the index buffer binding are
        // recorded in the bound vertex array. Each glVertexAttribPointer call also records the
        // buffer bound to GL_ARRAY_BUFFER at that moment.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    } else {
        glBindVertexArray(vao);
    }
    if (dirty) {
        // This binding is not part of the vertex array and must be set again before an upload. The
        // index buffer came back with the vertex array, so it needs no bind of its own.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
        dirty = false;
    }
    return vao;
}

}  // namespace engine

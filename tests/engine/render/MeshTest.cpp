// Procedural primitives face outwards (they survive back-face culling from every side); OBJ files load.
#include <filesystem>
#include <fstream>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

// Tests mesh geometry from two sources. Built-in shapes are checked by their vertex normals and by
// drawing each in plain white on black from the sides it should be visible from, so a black centre
// pixel means no front-facing triangle covers it. The OBJ test needs no renderer: it writes a
// small model with its material library, loads it and checks the numbers after conversion, then
// checks that an absent file gives null and a log line.
class MeshTest : public RenderFixture {};

TEST_F(MeshTest, EveryPrimitiveIsSeenFromEverySideAndItsNormalsPointOutwards) {
    const char* names[] = {"Builtin/Box", "Builtin/Cylinder", "Builtin/Wedge", "Builtin/RoundedBox", "Builtin/Quad", "Builtin/Plane"};
    const glm::vec3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    Camera* camera = AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
    MeshRenderer* shown = AddMesh("Shown", nullptr, UnlitColor(Color::White()), {0, 0, 0});
    for (const char* name : names) {
        std::shared_ptr<Mesh> mesh = Mesh::Builtin(name);
        ASSERT_TRUE(mesh) << name;
        // One renderer is reused, so the scene holds only the shape under test.
        shown->mesh = mesh;
        const glm::vec3 centre = mesh->GetBounds().Center();
        for (const MeshVertex& v : mesh->GetVertices()) {
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
            // Convex shapes: the normal never points back towards the centre (flat quads are skipped).
            if (mesh->GetBounds().Extents().y > 0.01f && mesh->GetBounds().Extents().z > 0.01f) {
                // A face that passes through the centre of the bounds, such as the wedge's slope,
                // gives a product of 0, and rounding may push it slightly below.
                EXPECT_GE(glm::dot(v.normal, v.position - centre), -1e-4f) << name;
            }
        }
        const bool flat = std::string(name) == "Builtin/Quad" || std::string(name) == "Builtin/Plane";
        for (const glm::vec3& direction : directions) {
            // Flat shapes are one-sided: only their front is drawn.
            const glm::vec3 front = std::string(name) == "Builtin/Quad" ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
            if (flat && direction != front) continue;
            // The up vector must not be parallel to the line of sight, so views from above and
            // below use Z instead of Y.
            const glm::vec3 up = std::abs(direction.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            // Aimed a little off the centre, which lies on the wedge's sloping edge.
            const glm::vec3 aim(0.0f, direction.y == 0.0f ? -0.15f : 0.0f, direction.z == 0.0f ? -0.1f : 0.0f);
            // The aim is never shifted along the viewing axis. From +X it is (0, -0.15, -0.1),
            // which puts the camera at (4, -0.15, -0.1).
            camera->GetTransform().SetPosition(aim + direction * 4.0f);
            camera->GetTransform().LookAt(aim, up);
            const Image image = RenderFrame();
            EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), Color::White())) << name << " from " << direction.x << ","
                                                                                  << direction.y << "," << direction.z;
        }
    }
}

TEST(ObjTest, LoadsFacesPerMaterialMirroredIntoTheLeftHandedWorld) {
    const testsupport::TempDirectory temp("velmora-mesh");
    const std::filesystem::path file = temp / "velmora_mesh_test.obj";
    std::ofstream(file.parent_path() / "velmora_mesh_test.mtl") << "newmtl Paint\nKd 1 0 0\nnewmtl Glass\nKd 0 0 1\n";
    // The faces list positions and texture coordinates but no normals, so the loader has to
    // compute them. The second quad joins vertices 1, 5, 6 and 2 and lies in y = 0, at a right
    // angle to the first.
    std::ofstream(file) << "# two quads with two materials\nmtllib velmora_mesh_test.mtl\n"
                           "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\n"
                           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                           "usemtl Paint\nf 1/1 2/2 3/3 4/4\n"
                           "usemtl Glass\nf 1/1 5/2 6/3 2/4\n";
    auto mesh = Mesh::LoadObj(file);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetTriangleCount(), 4);
    ASSERT_EQ(mesh->GetSubMeshes().size(), 2u);
    // Each quad becomes two triangles, 2 · 3 = 6 indices, so the second material's range starts at
    // 6.
    EXPECT_EQ(mesh->GetSubMeshes()[0].indexCount, 6u);
    EXPECT_EQ(mesh->GetSubMeshes()[1].indexStart, 6u);
    EXPECT_FLOAT_EQ(mesh->GetBounds().min.x, -1.0f);  // X mirrored
    EXPECT_FLOAT_EQ(mesh->GetBounds().max.x, 0.0f);
    // This corner belongs to both quads. Averaging their normals would give a z of about 0.71, so
    // the check for 1 below also shows that each face keeps its own; the sign is left open.
    EXPECT_FLOAT_EQ(mesh->GetVertices()[0].uv.y, 1.0f);  // v flipped: 0 is the top row
    // The first quad lies in z = 0, so its computed normal lies along Z.
    EXPECT_NEAR(std::abs(mesh->GetVertices()[0].normal.z), 1.0f, 1e-5f);
    std::filesystem::remove(file);
    std::filesystem::remove(file.parent_path() / "velmora_mesh_test.mtl");

    LogCapture missing;
    EXPECT_FALSE(Mesh::LoadObj(std::filesystem::temp_directory_path() / "velmora_no_such_mesh.obj"));
    EXPECT_TRUE(missing.Contains("velmora_no_such_mesh.obj"));
}

}  // namespace
}  // namespace engine

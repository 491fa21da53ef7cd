// Frustum culling, world bounds and instanced batching.
#include <glm/gtc/matrix_transform.hpp>

#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// Tests culling in three layers: the axis-aligned box around a transformed box, the frustum's
// accept-or-reject answer for such boxes, and the counts the renderer reports after drawing. The
// first two are pure arithmetic and run without an engine or graphics context. The last builds a
// scene through the fixture, and its statistics describe the latest RenderFrame, so each scene
// change needs another frame before they are read.
TEST(BoundsTest, TransformedBoxesContainTheirRotatedCorners) {
    const Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // The rightmost factor acts first: the cube is stretched to 2×1×1, turned about its own
    // centre, then moved to x = 10.
    const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), {10, 0, 0}), glm::radians(45.0f), glm::vec3(0, 1, 0)) *
                        glm::scale(glm::mat4(1.0f), {2, 1, 1});
    const Bounds world = unit.Transformed(m);
    for (float x : {-0.5f, 0.5f}) {
        for (float z : {-0.5f, 0.5f}) {
            const glm::vec3 corner = glm::vec3(m * glm::vec4(x, 0.5f, z, 1));
            EXPECT_TRUE(glm::all(glm::lessThanEqual(world.min, corner + 1e-5f)) && glm::all(glm::lessThanEqual(corner, world.max + 1e-5f)));
        }
    }
    // Containment alone would also pass for an oversized box; the centre and the half-width, about
    // 1.061, pin the tight fit.
    EXPECT_NEAR(world.Center().x, 10.0f, 1e-5f);
    EXPECT_NEAR(world.Extents().x, 1.5f * std::sqrt(0.5f), 1e-4f);  // (2·0.5 + 1·0.5)·cos 45°
}

TEST(FrustumTest, BoxesInsideTouchingOrOutsideEachPlane) {
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    // With 90 degrees and a square aspect the side planes are |x| = z and |y| = z. The unit box at
    // x = 10.4, z = 10 reaches in to x = 9.9 at z = 10.5, so it counts as inside.
    const Frustum frustum(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f) * view);
    const struct {
        glm::vec3 centre;
        bool inside;
    } cases[] = {
        {{0, 0, 10}, true},    {{0, 0, -5}, false},  // ahead, behind
        {{20, 0, 10}, false},  {{-20, 0, 10}, false}, {{0, 20, 10}, false}, {{0, -20, 10}, false},
        {{10.4f, 0, 10}, true},                       // straddles the right plane
        {{0, 0, 100.4f}, true}, {{0, 0, 102}, false}, // the far plane
        {{0, 0, 0.8f}, true},                         // straddles the near plane
        {{0, 0, 0.2f}, false},                        // wholly before it
    };
    for (const auto& entry : cases) {
        const Bounds box{entry.centre - glm::vec3(0.5f), entry.centre + glm::vec3(0.5f)};
        EXPECT_EQ(frustum.Intersects(box), entry.inside) << entry.centre.x << "," << entry.centre.y << "," << entry.centre.z;
    }
}

class CullingTest : public RenderFixture {};

TEST_F(CullingTest, RenderersOutsideTheViewAreCulledAndSharedOnesDrawInOneInstancedCall) {
    AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
    auto material = UnlitColor(Color::White());
    for (int i = 0; i < 40; ++i) {
        AddMesh("Visible", Mesh::Builtin("Builtin/Box"), material, {static_cast<float>(i % 8) - 4, static_cast<float>(i / 8) - 2, 5}, glm::vec3(0.5f));
    }
    for (int i = 0; i < 10; ++i) AddMesh("Behind", Mesh::Builtin("Builtin/Box"), material, {0, 0, -20 - static_cast<float>(i)});
    AddMesh("FarLeft", Mesh::Builtin("Builtin/Box"), material, {-200, 0, 5});
    const Image image = RenderFrame();
    const RenderStats& stats = renderer->GetStats();
    EXPECT_EQ(stats.visibleRenderers, 40);
    EXPECT_EQ(stats.culledRenderers, 11);
    EXPECT_EQ(stats.drawCalls, 1);  // one mesh, one material: one instanced draw
    EXPECT_EQ(stats.triangles, 40 * 12);
    // Box 20 of the 8-wide grid sits at x = 20 % 8 - 4 = 0, y = 20 / 8 - 2 = 0, right under the
    // centre pixel.
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), Color::White()));

    // A second material splits the batch; a disabled renderer and an inactive object are not drawn.
    GetScene().Find("Visible")->GetComponent<MeshRenderer>()->SetSharedMaterial(UnlitColor(Color::Red()));
    // Indices 3 and 4 must be visible boxes other than the recoloured one, so that 40 - 2 = 38
    // remain.
    GetScene().GetRootGameObjects()[3]->SetActive(false);
    GetScene().GetRootGameObjects()[4]->GetComponent<MeshRenderer>()->SetEnabled(false);
    RenderFrame();
    EXPECT_EQ(renderer->GetStats().visibleRenderers, 38);
    EXPECT_EQ(renderer->GetStats().drawCalls, 2);
}

}  // namespace
}  // namespace engine

// The cameras leave out what opaque overlay quads cover: the picture is the same as when they draw everything.
#include <memory>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/Overlay.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class OverlayOcclusionTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        GameObject* sun = GetScene().CreateGameObject("Sun");
        sun->GetTransform().SetLocalEulerAngles({50, 30, 0});
        sun->AddComponent<Light>();
        AddMesh("Ground", Mesh::Plane(40.0f, 40.0f), std::make_shared<Material>(Shader::Find("Standard")), {0, 0, 0});
        AddMesh("Box", Mesh::Builtin("Builtin/Box"), std::make_shared<Material>(Shader::Find("Standard")), {0, 0.5f, 0});
        AddMesh("Glass", Mesh::Builtin("Builtin/Box"), UnlitColor({0.2f, 0.4f, 1.0f, 0.5f}), {-1.0f, 0.5f, 1.0f});
        AddCamera("Camera", {0.0f, 3.0f, -5.0f}, {0.0f, 0.0f, 0.0f})->clearFlags = Camera::ClearFlags::Skybox;
        // A panel texture: opaque inside, its corner texels transparent.
        std::vector<std::uint8_t> pixels(16 * 16 * 4, 255);
        for (int corner : {0, 15, 16 * 15, 16 * 16 - 1}) pixels[static_cast<size_t>(corner) * 4 + 3] = 0;
        panel = std::make_shared<Texture>(16, 16, pixels);
        drawer = Overlay::Add([this](SpriteBatch& batch, int, int) {
            batch.AddRect({10, 10, 120, 160}, Color{0.3f, 0.3f, 0.35f, 1.0f});                  // opaque, plain
            batch.AddRect({150, 20, 150, 140}, Color::White(), panel, 0, {0.25f, 0.25f, 0.75f, 0.75f});  // its inside
            batch.AddRect({140, 0, 60, 60}, Color::White(), panel);                              // with its corners
            batch.AddRect({60, 60, 200, 60}, Color{1, 1, 1, 0.4f});                              // translucent, on top
        });
    }
    void TearDown() override {
        Overlay::Remove(drawer);
        RenderFixture::TearDown();
    }

    std::shared_ptr<Texture> panel;
    int drawer = 0;
};

TEST_F(OverlayOcclusionTest, OpaqueQuadsHideTheSceneWithoutChangingAPixel) {
    const Image occluded = RenderFrame();
    EXPECT_EQ(renderer->GetStats().overlayOccluders, 2) << "the plain quad and the panel's inside";
    renderer->occludeUnderOverlay = false;
    const Image everything = RenderFrame();
    EXPECT_EQ(renderer->GetStats().overlayOccluders, 0);
    ASSERT_EQ(occluded.rgba.size(), everything.rgba.size());
    EXPECT_TRUE(occluded.rgba == everything.rgba);
    // The scene shows around the quads: the comparison is of something drawn.
    EXPECT_NE(occluded.At(kWidth - 5, kHeight / 2), occluded.At(kWidth - 5, 5));
}

}  // namespace
}  // namespace engine

// The sun's shadow on the ground as pictures show it: edges ramp instead of stepping, and near the viewer they
// are sharp.
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Plain ground without fog under a sun from the south, so that lit ground and shadowed ground are each one
// flat shade. A slab hangs above and behind the camera (out of its sight), turned against the map's texel
// grid; its shadow crosses the picture.
class ShadowTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        GetScene().CreateGameObject("Environment")->AddComponent<RenderSettings>()->fog = false;
        GameObject* sun = GetScene().CreateGameObject("Sun");
        sun->GetTransform().SetLocalEulerAngles({50, 0, 0});
        sun->AddComponent<Light>();
        auto ground = std::make_shared<Material>(Shader::Find("Standard"));
        AddMesh("Ground", Mesh::Plane(60.0f, 60.0f), ground, {0, 0, 0})->castShadows = false;
        AddMesh("Slab", Mesh::Builtin("Builtin/Box"), std::make_shared<Material>(Shader::Find("Standard")), {0, 4, 0},
                {3.0f, 0.2f, 3.0f})
            ->GetGameObject()
            .GetTransform()
            .SetLocalEulerAngles({0, 30, 0});
        // The slab's shadow lies 4 / tan 50° ≈ 3.4 m north of it.
        AddCamera("Camera", {0.0f, 2.2f, 2.6f}, {0.0f, 0.0f, 3.4f});
    }

    // Every pixel's luminance, and the two shades of the ground: sunlit (brightest) and shadowed (darkest).
    struct Shades {
        int width = 0;
        std::vector<float> pixels;  // rows from the top
        float lit = 0.0f;
        float shadowed = 1.0f;

        // Clearly between the two shades: neither within a tenth of the step of one nor of the other.
        [[nodiscard]] bool IsBetween(float l) const {
            const float margin = (lit - shadowed) * 0.1f;
            return l > shadowed + margin && l < lit - margin;
        }
        [[nodiscard]] int Between() const {
            return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [&](float l) { return IsBetween(l); }));
        }
        // How many pixels wide, on average, a row crosses from sunlit to shadowed ground; and how many crossings.
        [[nodiscard]] std::pair<float, int> EdgeWidth() const {
            int crossings = 0, across = 0;
            for (size_t row = 0; row + static_cast<size_t>(width) <= pixels.size(); row += static_cast<size_t>(width)) {
                int last = -1, run = 0;  // last: 0 shadowed, 1 sunlit
                for (int x = 0; x < width; ++x) {
                    const float l = pixels[row + static_cast<size_t>(x)];
                    if (IsBetween(l)) {
                        ++run;
                        continue;
                    }
                    const int side = l > (lit + shadowed) * 0.5f ? 1 : 0;
                    if (last >= 0 && side != last) {
                        ++crossings;
                        across += run;
                    }
                    last = side;
                    run = 0;
                }
            }
            return {crossings ? static_cast<float>(across) / static_cast<float>(crossings) : 0.0f, crossings};
        }
    };
    static Shades Measure(const Image& image) {
        Shades shades;
        shades.width = image.width;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) shades.pixels.push_back(Luminance(image.At(x, y)));
        }
        shades.lit = *std::max_element(shades.pixels.begin(), shades.pixels.end());
        shades.shadowed = *std::min_element(shades.pixels.begin(), shades.pixels.end());
        return shades;
    }
};

TEST_F(ShadowTest, EdgesRampThroughIntermediateShadesInsteadOfSteppingBetweenTwo) {
    // A coarse map makes each texel many pixels wide, so how an edge is filtered shows whatever the fit.
    renderer->shadowMapSize = 64;
    const Shades shades = Measure(RenderFrame());
    ASSERT_GT(shades.lit - shades.shadowed, 0.1f) << "the picture shows both sunlit and shadowed ground";
    // Compared one texel at a time the edge is a staircase of the two shades only; filtered, each step is a ramp.
    EXPECT_GT(shades.Between(), kWidth * 2) << "of " << kWidth * kHeight;
}

TEST_F(ShadowTest, GroundOfTheUnshadowedShaderIsLitLikeStandardButTakesNoShadow) {
    const Shades standard = Measure(RenderFrame());
    ASSERT_GT(standard.lit - standard.shadowed, 0.1f) << "the picture shows both sunlit and shadowed ground";
    GameObject* ground = GetScene().Find("Ground");
    ASSERT_NE(ground, nullptr);
    ground->GetComponent<MeshRenderer>()->materials = {std::make_shared<Material>(Shader::Find("Standard Unshadowed"))};
    const Shades unshadowed = Measure(RenderFrame());
    EXPECT_LT(unshadowed.lit - unshadowed.shadowed, 0.01f) << "one flat shade: the slab's shadow is gone";
    EXPECT_NEAR(unshadowed.lit, standard.lit, 0.01f) << "as bright as sunlit Standard ground";
}

TEST_F(ShadowTest, ANearbyCastersEdgeIsSharpAtTheDefaultMapSize) {
    const Shades shades = Measure(RenderFrame());
    ASSERT_GT(shades.lit - shades.shadowed, 0.1f) << "the picture shows both sunlit and shadowed ground";
    // The shadow camera hugs the slab, so a texel is far smaller than a pixel and the edge is crossed at once.
    const auto [width, crossings] = shades.EdgeWidth();
    EXPECT_GT(crossings, kHeight / 2);
    EXPECT_LE(width, 0.75f) << "pixels on average over " << crossings << " crossings";
}

TEST_F(ShadowTest, ARendererAtInfinityLeavesTheOtherShadowsAlone) {
    AddMesh("Lost", Mesh::Builtin("Builtin/Box"), std::make_shared<Material>(Shader::Find("Standard")),
            {std::numeric_limits<float>::infinity(), 1, 0});
    const Shades shades = Measure(RenderFrame());
    EXPECT_GT(shades.lit - shades.shadowed, 0.1f) << "the slab's shadow is still drawn";
}

// The shadow map is drawn again only when what it holds would change; each change below must redraw it, and the
// picture must then be the one a renderer drawing everything afresh makes.
TEST_F(ShadowTest, AStillSceneKeepsItsShadowMapAndEachChangeRedrawsIt) {
    struct Change {
        const char* what;
        std::function<void(Scene&)> make;
    };
    const Change changes[] = {
        {"the slab moves", [](Scene& scene) { scene.Find("Slab")->GetTransform().SetPosition({0.8f, 4.0f, 0.3f}); }},
        {"the slab is given other geometry in place",
         [](Scene& scene) {
             const std::shared_ptr<Mesh>& mesh = scene.Find("Slab")->GetComponent<MeshRenderer>()->mesh;
             std::vector<MeshVertex> vertices = mesh->GetVertices();
             for (MeshVertex& vertex : vertices) vertex.position.x *= 0.5f;
             mesh->SetGeometry(std::move(vertices), mesh->GetIndices());
         }},
        {"the sun turns", [](Scene& scene) { scene.Find("Sun")->GetTransform().SetLocalEulerAngles({55, 10, 0}); }},
        {"the camera looks elsewhere", [](Scene& scene) { scene.Find("Camera")->GetTransform().LookAt({0.6f, 0.0f, 3.4f}); }},
    };
    // Each change works on a slab of its own geometry.
    GetScene().Find("Slab")->GetComponent<MeshRenderer>()->mesh = Mesh::Box();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const Image before = RenderFrame();
        const Image still = RenderFrame();
        EXPECT_EQ(renderer->GetStats().shadowDrawCalls, 0) << "nothing moved";
        EXPECT_EQ(still.rgba, before.rgba);
        change.make(GetScene());
        const Image changed = RenderFrame();
        EXPECT_GT(renderer->GetStats().shadowDrawCalls, 0);
        EXPECT_NE(changed.rgba, before.rgba) << "the change shows";
        renderer = std::make_unique<SceneRenderer>();
        EXPECT_EQ(RenderFrame().rgba, changed.rgba) << "as drawn afresh";
    }
}

}  // namespace
}  // namespace engine

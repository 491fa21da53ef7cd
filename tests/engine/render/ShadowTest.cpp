// The sun's shadow on the ground as pictures show it: edges ramp instead of stepping.
#include <algorithm>
#include <vector>

#include "engine/render/Light.h"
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
        std::vector<float> pixels;
        float lit = 0.0f;
        float shadowed = 1.0f;
        // Pixels clearly between the two shades: neither within a tenth of the step of one nor of the other.
        [[nodiscard]] int Between() const {
            const float margin = (lit - shadowed) * 0.1f;
            return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [&](float l) {
                return l > shadowed + margin && l < lit - margin;
            }));
        }
    };
    static Shades Measure(const Image& image) {
        Shades shades;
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

}  // namespace
}  // namespace engine

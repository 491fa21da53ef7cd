// Which light and environment a picture is drawn with: a level laid into a scene brings its own sun and sky,
// and they win over the scene's, which were there first.
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class EnvironmentTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        AddEnvironment("Scene", Color::White(), Color::White());
        AddMesh("Ground", Mesh::Plane(40.0f, 40.0f), std::make_shared<Material>(Shader::Find("Standard")), {0, 0, 0})
            ->castShadows = false;
        AddCamera("Camera", {0.0f, 6.0f, -0.01f}, {0.0f, 0.0f, 0.0f});
    }

    // A sun straight overhead in `light` and an environment with `ambient` light and no fog.
    void AddEnvironment(const char* name, const Color& light, const Color& ambient) {
        GameObject* sun = GetScene().CreateGameObject(std::string(name) + " sun");
        sun->GetTransform().SetLocalEulerAngles({90, 0, 0});
        auto* component = sun->AddComponent<Light>();
        component->color = light;
        component->shadows = false;
        auto* settings = GetScene().CreateGameObject(std::string(name) + " environment")->AddComponent<RenderSettings>();
        settings->fog = false;
        settings->ambientSkyColor = ambient;
        settings->ambientGroundColor = ambient;
    }
};

TEST_F(EnvironmentTest, ALaterLightAndEnvironmentWinOverTheScenesOwn) {
    const Color lit = RenderFrame().At(kWidth / 2, kHeight / 2);
    EXPECT_GT(lit.g, 0.6f) << "white light and white ambient light: the ground is bright";

    AddEnvironment("Level", Color::Red(), Color::Black());
    const Color night = RenderFrame().At(kWidth / 2, kHeight / 2);
    EXPECT_GT(night.r, 0.3f);
    EXPECT_LT(night.g, 0.05f) << "only the level's red sun lights the ground";
    EXPECT_LT(night.b, 0.05f);
}

}  // namespace
}  // namespace engine

// The demo scene rendered offscreen: the red box is red, shadows darken the ground, the shared paint changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <glm/geometric.hpp>

#include "app/Application.h"
#include "app/demo/EngineDemo.h"
#include "app/demo/EngineDemoController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

float Luminance(const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class EngineDemoTest : public ::testing::Test {
protected:
    void SetUp() override { Start(""); }
    // Starts the demo headless, with an input script when `script` has lines.
    void Start(const std::string& script) {
        application.reset();
        folder = std::filesystem::temp_directory_path() / ("velmora_demo_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        AppOptions options;
        if (!script.empty()) {
            options.script = folder / "script.txt";
            std::ofstream(options.script) << script;
        }
        options.headless = true;
        options.scene = EngineDemo::kSceneName;
        options.dataDir = folder;
        application = std::make_unique<Application>(options, [](engine::SceneManager& scenes) { EngineDemo::Register(scenes); });
        std::string error;
        ASSERT_TRUE(application->Start(error)) << error;
    }
    void TearDown() override {
        application.reset();
        std::filesystem::remove_all(folder);
    }
    void RunSeconds(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(application->Tick());
    }
    engine::Scene& GetScene() { return *application->GetEngine().GetSceneManager().GetActiveScene(); }
    // The picture's pixel (averaged over a few) where the main camera sees a world point.
    engine::Color Seen(const engine::Image& image, const glm::vec3& world) {
        engine::Camera* camera = engine::Camera::Main();
        const glm::vec3 screen = camera->WorldToScreenPoint(world, image.width, image.height);
        return image.Average(static_cast<int>(screen.x) - 2, image.height - 1 - static_cast<int>(screen.y) - 2, 5, 5);
    }
    glm::vec3 Position(const char* path) { return GetScene().Find(path)->GetTransform().GetPosition(); }

    std::filesystem::path folder;
    std::unique_ptr<Application> application;
};

TEST_F(EngineDemoTest, RedBoxIsRedAndItsShadowIsDarkerThanTheLitGround) {
    RunSeconds(0.5);
    const engine::Image image = application->Capture();
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 720);

    const glm::vec3 box = Position("RedBox");
    const engine::Color red = Seen(image, box + glm::vec3(0, 0.75f, 0));  // the lit top face
    EXPECT_GT(red.r, 0.5f);
    EXPECT_LT(red.g, 0.25f);
    EXPECT_LT(red.b, 0.25f);

    // Along the light's ground direction, just past the box's footprint, lies its shadow; to its side (on the
    // camera's side of the box), open sunlit ground.
    const glm::vec3 light = GetScene().FindObjectOfType<engine::Light>()->GetTransform().Forward();
    const glm::vec3 away = glm::normalize(glm::vec3(light.x, 0.0f, light.z));
    const glm::vec3 ground(box.x, 0.0f, box.z);
    const float inShadow = Luminance(Seen(image, ground + away * 1.3f));
    const glm::vec3 side(away.z, 0.0f, -away.x);
    const float inSun = Luminance(Seen(image, ground + side * 2.5f));
    EXPECT_LT(inShadow, inSun * 0.8f) << inShadow << " vs " << inSun;
    // It is the shadow that darkens it: without shadows the same ground is as bright as the sunlit ground.
    GetScene().FindObjectOfType<engine::Light>()->shadows = false;
    const engine::Image unshadowed = application->Capture();
    EXPECT_NEAR(Luminance(Seen(unshadowed, ground + away * 1.3f)), inSun, 0.06f);
    GetScene().FindObjectOfType<engine::Light>()->shadows = true;

    // The rear view fills its corner of the picture with the scene, not the cleared background.
    const engine::RenderStats& stats = application->GetRenderer().GetStats();
    EXPECT_EQ(stats.cameras, 2);
    EXPECT_GT(stats.culledRenderers, 0);  // the corner camera does not see everything
}

TEST_F(EngineDemoTest, TheSharedPaintChangesEveryRendererThatUsesIt) {
    RunSeconds(0.5);
    engine::Image image = application->Capture();
    const glm::vec3 a = Position("PaintBoxA") + glm::vec3(0, 0.45f, 0), b = Position("PaintBoxB") + glm::vec3(0, 0.45f, 0);
    EXPECT_GT(Seen(image, a).b, 0.6f);  // blue, the material file's paint
    EXPECT_GT(Seen(image, b).b, 0.6f);
    RunSeconds(2.0);  // the controller steps to the next paint every 2 s: green
    image = application->Capture();
    for (const glm::vec3& top : {a, b}) {
        const engine::Color c = Seen(image, top);
        EXPECT_GT(c.g, 0.6f);
        EXPECT_LT(c.b, 0.3f);
    }
    // The crates share their own material and keep it; only the red one carries a property block.
    const engine::Color crate = Seen(image, Position("CrateA") + glm::vec3(0, 0.6f, 0));
    EXPECT_GT(crate.g, 0.6f);
    EXPECT_GT(crate.b, 0.5f);
}

TEST_F(EngineDemoTest, TheButtonsLabelIsDrawnOverItsColour) {
    RunSeconds(0.25);
    engine::RectTransform* button = GetScene().Find("DemoCanvas/PaintButton")->GetComponent<engine::RectTransform>();
    const auto corners = button->GetWorldCorners();  // screen pixels from the bottom left
    // Pixels inside the button, inset from its rounded edge: the blue face, and white where the label is.
    auto countWhite = [&](const engine::Image& image) {
        int white = 0, blue = 0;
        for (int y = static_cast<int>(corners[0].y) + 12; y < static_cast<int>(corners[1].y) - 12; ++y) {
            for (int x = static_cast<int>(corners[0].x) + 12; x < static_cast<int>(corners[3].x) - 12; ++x) {
                const engine::Color c = image.At(x, image.height - 1 - y);
                if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
                if (c.b > 0.7f && c.r < 0.3f) ++blue;
            }
        }
        return std::make_pair(white, blue);
    };
    const auto [labelled, face] = countWhite(application->Capture());
    EXPECT_GT(labelled, 150);  // the strokes of "Paint"
    EXPECT_GT(face, labelled);
    GetScene().Find("DemoCanvas/PaintButton/Label")->GetComponent<engine::Text>()->text.clear();
    EXPECT_EQ(countWhite(application->Capture()).first, 0);
}

TEST_F(EngineDemoTest, ScriptedTapsOnTheButtonAndSliderReachTheDemo) {
    Start("# tap the paint button, then drag the slider's handle to the right end\n"
          "0.30 touch down 1 DemoCanvas/PaintButton\n"
          "0.35 touch up 1\n"
          "0.50 touch down 2 DemoCanvas/SpeedSlider/Handle Slide Area/Handle\n"
          "0.55 touch move 2 900 650\n"
          "0.60 touch up 2\n");
    auto* controller = GetScene().FindObjectOfType<EngineDemoController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetPaintIndex(), 1);
    RunSeconds(0.7);
    EXPECT_EQ(controller->GetPaintIndex(), 2);  // one step by the tap, before the 2-second timer
    EXPECT_FLOAT_EQ(controller->turntableDegreesPerSecond, 90.0f);
    EXPECT_FLOAT_EQ(GetScene().Find("DemoCanvas/SpeedSlider")->GetComponent<engine::Slider>()->GetValue(), 90.0f);
}

}  // namespace
}  // namespace app

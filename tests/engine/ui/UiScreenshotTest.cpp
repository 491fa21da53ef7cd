// Offscreen renders of an interface: a button's label is drawn (Latin and Japanese), images take their colour
// and sprites, and a faded canvas group hides everything.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiRegistration.h"

namespace engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

class UiScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = OffscreenContext::Create(kWidth, kHeight, error);
        ASSERT_TRUE(context) << error;
        Device::SetScreen(kWidth, kHeight, 96.0f);
        Input::Reset();
        EventSystem::Reset();
        engine = std::make_unique<Engine>();
        renderer = std::make_unique<SceneRenderer>();
        RenderModule::Register();
        RegisterUiComponents();
        engine->GetSceneManager().Register("Ui", 0, [](Scene&) {});
        ASSERT_TRUE(engine->GetSceneManager().LoadSceneNow("Ui"));
        Scene& scene = *engine->GetSceneManager().GetActiveScene();

        // A 640 × 360 reference canvas on a 320 × 180 target: half scale.
        canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        CanvasScaler* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {640, 360};
        // A dark blue 300 × 120 button in the middle (150 × 60 pixels), with a white label filling it.
        GameObject* button = scene.CreateGameObject("Play", &canvas->GetTransform());
        button->AddComponent<RectTransform>()->sizeDelta = {300, 120};
        button->AddComponent<UiImage>()->color = kBlue;
        button->AddComponent<Button>();
        GameObject* labelObject = scene.CreateGameObject("Label", &button->GetTransform());
        RectTransform* labelRect = labelObject->AddComponent<RectTransform>();
        labelRect->anchorMin = {0, 0};
        labelRect->anchorMax = {1, 1};
        labelRect->sizeDelta = {0, 0};
        label = labelObject->AddComponent<Text>();
        label->fontSize = 64;
        label->alignment = TextAnchor::MiddleCenter;
        label->color = Color::White();
    }
    void TearDown() override {
        engine.reset();
        renderer.reset();
        context.reset();
        Input::Reset();
        EventSystem::Reset();
    }

    Image Render() {
        engine->Frame(1.0f / 60.0f);
        renderer->Render(engine->GetLoadedScenes(), {context->GetFramebuffer(), kWidth, kHeight});
        return Image::ReadFramebuffer(context->GetFramebuffer(), kWidth, kHeight);
    }
    // Pixels of the button's area (150 × 60 around the centre, rows from the top) near a colour.
    static int CountNear(const Image& image, const Color& color) {
        int count = 0;
        for (int y = 60; y < 120; ++y) {
            for (int x = 85; x < 235; ++x) {
                const Color c = image.At(x, y);
                if (std::abs(c.r - color.r) < 0.1f && std::abs(c.g - color.g) < 0.1f && std::abs(c.b - color.b) < 0.1f) ++count;
            }
        }
        return count;
    }

    static constexpr Color kBlue{0.1f, 0.2f, 0.6f, 1.0f};
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SceneRenderer> renderer;
    GameObject* canvas = nullptr;
    Text* label = nullptr;
};

TEST_F(UiScreenshotTest, AButtonsLabelIsDrawnOverItsBackground) {
    label->text = "";
    const Image empty = Render();
    const int area = 150 * 60;
    EXPECT_GT(CountNear(empty, kBlue), area * 95 / 100);  // the background fills the button
    EXPECT_EQ(CountNear(empty, Color::White()), 0);
    EXPECT_LT(empty.At(20, 20).r + empty.At(20, 20).b, 0.05f);  // outside the button: the cleared black

    label->text = "PLAY";
    const Image labelled = Render();
    const int white = CountNear(labelled, Color::White());
    // Four glyphs of 32 pixels: clearly some ink, far from a filled block.
    EXPECT_GT(white, 200);
    EXPECT_LT(white, area / 2);
    // The label is centred: ink on both halves of the button, none in its outer margin.
    int left = 0, right = 0;
    for (int y = 60; y < 120; ++y) {
        for (int x = 85; x < 235; ++x) {
            if (labelled.At(x, y).g > 0.8f) (x < 160 ? left : right) += 1;
        }
    }
    EXPECT_GT(left, white / 4);
    EXPECT_GT(right, white / 4);
    EXPECT_NEAR(labelled.At(88, 63).b, kBlue.b, 0.05f);
    EXPECT_GE(UiOverlay::GetLastQuadCount(), 5);  // the background and four glyphs
}

TEST_F(UiScreenshotTest, JapaneseLabelsDrawFromTheFallbackFace) {
    label->text = "完了";
    const Image image = Render();
    EXPECT_GT(CountNear(image, Color::White()), 150);
}

TEST_F(UiScreenshotTest, SpritesTintsAndGroupAlphaReachThePixels) {
    label->text = "";
    // A red sprite tinted by a half-grey colour, over the button's left half.
    GameObject* icon = engine->GetSceneManager().GetActiveScene()->CreateGameObject("Icon", &canvas->GetTransform());
    RectTransform* rect = icon->AddComponent<RectTransform>();
    rect->sizeDelta = {100, 100};
    rect->SetAnchoredPosition({-200, 0});
    UiImage* image = icon->AddComponent<UiImage>();
    image->sprite = Sprite::Whole(Texture::Solid(255, 0, 0), 1, 1);
    image->color = {0.5f, 0.5f, 0.5f, 1.0f};
    const Image tinted = Render();
    const Color c = tinted.At(60, 89);  // the icon's centre: screen (60, 90)
    EXPECT_NEAR(c.r, 0.5f, 0.03f);
    EXPECT_LT(c.g, 0.03f);

    canvas->AddComponent<CanvasGroup>()->alpha = 0.0f;
    const Image hidden = Render();
    EXPECT_EQ(CountNear(hidden, kBlue), 0);
    EXPECT_LT(hidden.At(60, 89).r, 0.03f);
}

TEST_F(UiScreenshotTest, AFullyTransparentTouchTargetIsNotDrawnButStillTakesTouches) {
    label->text = "Play";
    const Image plain = Render();
    const int drawCalls = renderer->GetStats().overlayDrawCalls;
    // A shade over the whole canvas, drawn after the button and its label, that only stops touches.
    GameObject* shade = engine->GetSceneManager().GetActiveScene()->CreateGameObject("Shade", &canvas->GetTransform());
    RectTransform* rect = shade->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    UiImage* image = shade->AddComponent<UiImage>();
    image->color = {0.0f, 0.0f, 0.0f, 0.0f};
    image->raycastTarget = true;
    const Image shaded = Render();
    EXPECT_TRUE(shaded.rgba == plain.rgba);
    EXPECT_EQ(renderer->GetStats().overlayDrawCalls, drawCalls) << "nothing more is drawn";
    const Canvas* root = canvas->GetComponent<Canvas>();
    EXPECT_EQ(root->Raycast({160, 90}), image) << "over the button";
    EXPECT_EQ(root->Raycast({5, 5}), image) << "and where nothing else is";
}

}  // namespace
}  // namespace engine

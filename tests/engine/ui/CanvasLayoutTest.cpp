// Canvas scaling at real screen sizes, anchor layout, and screen points mapped into rotated and mirrored rects.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"

namespace engine {
namespace {

using CanvasLayoutTest = UiFixture;

TEST_F(CanvasLayoutTest, ScalerMatchesWidthHeightOrABlendAtRealScreenSizes) {
    // Reference 1920 × 1080. Width factor w = screen width / 1920, height factor h = screen height / 1080;
    // match m gives w^(1-m) · h^m; expand takes the smaller factor, shrink the larger.
    struct Case {
        int width, height;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float scale;
    };
    using Mode = CanvasScaler::ScreenMatchMode;
    const Case cases[] = {
        {1920, 1080, Mode::MatchWidthOrHeight, 0.0f, 1.0f},
        {1920, 1080, Mode::MatchWidthOrHeight, 1.0f, 1.0f},
        {1600, 1200, Mode::MatchWidthOrHeight, 0.0f, 0.833333f},  // 1600 / 1920
        {1600, 1200, Mode::MatchWidthOrHeight, 1.0f, 1.111111f},  // 1200 / 1080
        {1600, 1200, Mode::MatchWidthOrHeight, 0.5f, 0.962250f},  // √(0.8333 × 1.1111)
        {2560, 1600, Mode::MatchWidthOrHeight, 0.0f, 1.333333f},
        {2560, 1600, Mode::MatchWidthOrHeight, 1.0f, 1.481481f},
        {2560, 1600, Mode::MatchWidthOrHeight, 0.5f, 1.405457f},
        {1600, 1200, Mode::Expand, 0.0f, 0.833333f},
        {1600, 1200, Mode::Shrink, 0.0f, 1.111111f},
    };
    for (const Case& c : cases) {
        CanvasScaler scaler;
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1920, 1080};
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor(static_cast<float>(c.width), static_cast<float>(c.height), 96.0f), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
    CanvasScaler constant;
    constant.scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(constant.ComputeScaleFactor(2560, 1600, 96), 2.0f);
    constant.uiScaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize;
    EXPECT_FLOAT_EQ(constant.ComputeScaleFactor(2560, 1600, 192), 2.0f);
}

TEST_F(CanvasLayoutTest, CanvasCoversTheScreenAndCornerWidgetsStayInTheirCorners) {
    GameObject* canvasObject = MakeCanvas("Canvas", {1920, 1080}, 0.0f);
    // A pause button anchored to the top-right corner, 20 units in from both edges.
    GameObject* pause = MakeWidget("Pause", canvasObject, {1, 1}, {200, 100}, {-20, -20}, {1, 1});
    // A bar stretched along the bottom with 50 units of margin each side.
    GameObject* bar = MakeWidget("Bar", canvasObject, {0, 0}, {-100, 80}, {0, 40});
    bar->GetComponent<RectTransform>()->anchorMax = {1, 0};
    Canvas* canvas = canvasObject->GetComponent<Canvas>();

    struct Case {
        int width, height;
        float match;
        float scale;
        glm::vec2 canvasSize;
    };
    const Case cases[] = {
        {1920, 1080, 0.0f, 1.0f, {1920, 1080}},
        {1600, 1200, 0.0f, 1600.0f / 1920.0f, {1920, 1440}},
        {2560, 1600, 1.0f, 1600.0f / 1080.0f, {1728, 1080}},
    };
    for (const Case& c : cases) {
        canvasObject->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        canvas->UpdateLayout(c.width, c.height, 96.0f);
        EXPECT_NEAR(canvas->GetScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->GetSize().x, c.canvasSize.x, 0.01f) << c.width;
        EXPECT_NEAR(canvas->GetSize().y, c.canvasSize.y, 0.01f) << c.width;
        const auto corners = pause->GetComponent<RectTransform>()->GetWorldCorners();
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.width) - 20.0f * c.scale, 0.01f);
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.height) - 20.0f * c.scale, 0.01f);
        EXPECT_NEAR(corners[0].x - corners[2].x, -200.0f * c.scale, 0.01f);
        const auto barCorners = bar->GetComponent<RectTransform>()->GetWorldCorners();
        EXPECT_NEAR(barCorners[0].x, 50.0f * c.scale, 0.01f);
        EXPECT_NEAR(barCorners[3].x, static_cast<float>(c.width) - 50.0f * c.scale, 0.01f);
        EXPECT_NEAR(barCorners[0].y, 0.0f, 0.01f);
        EXPECT_NEAR(barCorners[1].y, 80.0f * c.scale, 0.01f);
        // The anchored position is what the layout keeps; the Transform follows the screen.
        EXPECT_EQ(pause->GetComponent<RectTransform>()->GetAnchoredPosition(), glm::vec2(-20, -20));
    }
}

TEST_F(CanvasLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* canvasObject = MakeCanvas("Canvas");
    GameObject* panel = MakeWidget("Panel", canvasObject, {0.5f, 0.5f}, {400, 300}, {10, 0});
    RectTransform* rect = panel->GetComponent<RectTransform>();
    canvasObject->GetComponent<Canvas>()->UpdateLayout(1920, 1080, 96);
    EXPECT_EQ(panel->GetTransform().GetLocalPosition(), glm::vec3(10, 0, 0));
    // A page slide tweens the local x: the layout takes it as the new anchored position.
    panel->GetTransform().SetLocalPosition({-2000, 0, 5});
    EXPECT_EQ(rect->GetAnchoredPosition(), glm::vec2(-2000, 0));
    canvasObject->GetComponent<Canvas>()->UpdateLayout(1600, 1200, 96);
    EXPECT_EQ(panel->GetTransform().GetLocalPosition(), glm::vec3(-2000, 0, 5));  // z is never touched
    // Changing the anchors keeps the anchored position and moves the element.
    rect->anchorMin = rect->anchorMax = {0, 0};
    canvasObject->GetComponent<Canvas>()->UpdateLayout(1920, 1080, 96);
    EXPECT_EQ(rect->GetAnchoredPosition(), glm::vec2(-2000, 0));
    EXPECT_EQ(panel->GetTransform().GetLocalPosition(), glm::vec3(-2000 - 960, -540, 5));
    // Stretching with negative size delta leaves a margin; pivot changes the rect, not the size.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {-40, -40};
    rect->pivot = {0, 1};
    const UiRect r = rect->GetRect();
    EXPECT_EQ(r.Size(), glm::vec2(1880, 1040));
    EXPECT_EQ(r.Min(), glm::vec2(0, -1040));
}

TEST_F(CanvasLayoutTest, ScreenPointsMapIntoScaledMirroredAndRotatedRects) {
    GameObject* canvasObject = MakeCanvas("Canvas", {1920, 1080});
    SetScreen(960, 540);  // scale 0.5
    GameObject* flip = MakeWidget("Flip", canvasObject, {0.5f, 0.5f}, {0, 0});
    GameObject* pedal = MakeWidget("Pedal", flip, {0.5f, 0.5f}, {200, 100}, {600, 0});
    canvasObject->GetComponent<Canvas>()->UpdateLayout(960, 540, 96);
    RectTransform* rect = pedal->GetComponent<RectTransform>();
    // Centre at screen (480 + 600·0.5, 270); half size 50 × 25 pixels.
    EXPECT_NEAR(rect->GetWorldCenter().x, 780.0f, 1e-3f);
    EXPECT_TRUE(rect->ContainsScreenPoint({829, 294}));
    EXPECT_FALSE(rect->ContainsScreenPoint({831, 270}));
    // The right-hand layout mirrors the container: the pedal moves to the other side.
    flip->GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_NEAR(rect->GetWorldCenter().x, 180.0f, 1e-3f);
    EXPECT_TRUE(rect->ContainsScreenPoint({180, 270}));
    EXPECT_FALSE(rect->ContainsScreenPoint({780, 270}));
    // A quarter turn swaps the rect's width and height on screen.
    flip->GetTransform().SetLocalScale({1, 1, 1});
    pedal->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(rect->ContainsScreenPoint({780, 270 + 45}));
    EXPECT_FALSE(rect->ContainsScreenPoint({780 + 45, 270}));
    glm::vec2 local;
    ASSERT_TRUE(rect->ScreenToLocal({780, 270 + 45}, local));
    EXPECT_NEAR(local.x, 90.0f, 1e-3f);  // screen up is the rotated rect's +x, in canvas units
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    // Scaled to nothing, nothing maps.
    pedal->GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rect->ScreenToLocal({780, 270}, local));
}

}  // namespace
}  // namespace engine

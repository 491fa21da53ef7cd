// UiImage quads: simple and aspect-kept pictures, nine-slice borders, and linear and radial fills by area.
#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"

namespace engine {
namespace {

class ImageMeshTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas", {960, 540});  // scale 1: screen pixels are canvas units
        // A 200 × 100 image whose bottom-left corner sits at screen (100, 100).
        image = MakeWidget("Image", canvas, {0, 0}, {200, 100}, {100, 100}, {0, 0})->GetComponent<UiImage>();
        image->sprite = Sprite::Whole(nullptr, 64, 32);
        canvas->GetComponent<Canvas>()->UpdateLayout(960, 540, 96);
    }
    UiMesh Build(float alpha = 1.0f) {
        UiMesh mesh;
        image->BuildMesh(mesh, alpha);
        return mesh;
    }
    static float TriangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    // Area covered on screen: each quad is triangles (0,1,2) and (2,3,0).
    static float Area(const UiMesh& mesh) {
        float area = 0.0f;
        for (const UiQuad& q : mesh.quads) {
            const auto& v = q.vertices;
            area += TriangleArea(v[0].position, v[1].position, v[2].position) +
                    TriangleArea(v[2].position, v[3].position, v[0].position);
        }
        return area;
    }
    // Texture coordinates follow position linearly over the whole picture (v from the top).
    static void ExpectUvFollowsPosition(const UiMesh& mesh) {
        for (const UiQuad& q : mesh.quads) {
            for (const UiVertex& v : q.vertices) {
                EXPECT_NEAR(v.uv.x, (v.position.x - 100.0f) / 200.0f, 1e-4f);
                EXPECT_NEAR(v.uv.y, 1.0f - (v.position.y - 100.0f) / 100.0f, 1e-4f);
            }
        }
    }
    GameObject* canvas = nullptr;
    UiImage* image = nullptr;
};

TEST_F(ImageMeshTest, SimpleImageIsOneQuadWithColourTintAndGroupAlpha) {
    image->color = {1.0f, 0.5f, 0.25f, 0.8f};
    image->SetTint({0.5f, 1.0f, 1.0f, 1.0f});
    const UiMesh mesh = Build(0.5f);
    ASSERT_EQ(mesh.quads.size(), 1u);
    const auto& v = mesh.quads[0].vertices;
    EXPECT_EQ(v[0].position, glm::vec2(100, 100));  // bottom-left
    EXPECT_EQ(v[2].position, glm::vec2(300, 200));  // top-right
    EXPECT_EQ(v[1].uv, glm::vec2(0, 0));            // top-left of the texture
    EXPECT_FLOAT_EQ(v[0].color.r, 0.5f);
    EXPECT_FLOAT_EQ(v[0].color.a, 0.4f);
    ExpectUvFollowsPosition(mesh);
}

TEST_F(ImageMeshTest, PreserveAspectFitsTheSpriteAroundThePivot) {
    image->sprite = Sprite::Whole(nullptr, 32, 32);  // square sprite in a 2:1 rectangle
    image->preserveAspect = true;
    const UiMesh mesh = Build();
    ASSERT_EQ(mesh.quads.size(), 1u);
    // Pivot at the left edge: the square keeps the left edge and is 100 wide.
    EXPECT_EQ(mesh.quads[0].vertices[0].position, glm::vec2(100, 100));
    EXPECT_EQ(mesh.quads[0].vertices[2].position, glm::vec2(200, 200));
}

TEST_F(ImageMeshTest, SlicedKeepsTheBorderSizeAndShrinksItWhenTooSmall) {
    image->type = UiImage::Type::Sliced;
    image->sprite->border = {10, 4, 10, 4};  // left, bottom, right, top in sprite pixels
    UiMesh mesh = Build();
    ASSERT_EQ(mesh.quads.size(), 9u);
    EXPECT_NEAR(Area(mesh), 200.0f * 100.0f, 0.01f);
    // The bottom-left corner piece is exactly the border: 10 × 4 units, the sprite's first 10 × 4 pixels.
    const auto& corner = mesh.quads[0].vertices;
    EXPECT_EQ(corner[2].position, glm::vec2(110, 104));
    EXPECT_NEAR(corner[2].uv.x, 10.0f / 64.0f, 1e-6f);
    EXPECT_NEAR(corner[2].uv.y, 1.0f - 4.0f / 32.0f, 1e-6f);
    // The centre stretches; without it the middle stays empty.
    image->fillCenter = false;
    mesh = Build();
    EXPECT_EQ(mesh.quads.size(), 8u);
    EXPECT_NEAR(Area(mesh), 200.0f * 100.0f - 180.0f * 92.0f, 0.01f);
    // A rectangle narrower than both borders shares its width between them.
    image->fillCenter = true;
    image->GetRectTransform()->sizeDelta = {10, 100};
    canvas->GetComponent<Canvas>()->UpdateLayout(960, 540, 96);
    mesh = Build();
    EXPECT_NEAR(mesh.quads[0].vertices[2].position.x, 105.0f, 1e-4f);
    EXPECT_NEAR(Area(mesh), 10.0f * 100.0f, 0.01f);
    // A multiplier of 2 halves the border on screen.
    image->GetRectTransform()->sizeDelta = {200, 100};
    image->pixelsPerUnitMultiplier = 2.0f;
    canvas->GetComponent<Canvas>()->UpdateLayout(960, 540, 96);
    EXPECT_EQ(Build().quads[0].vertices[2].position, glm::vec2(105, 102));
}

TEST_F(ImageMeshTest, LinearFillsCoverTheirShareFromTheirOrigin) {
    image->type = UiImage::Type::Filled;
    struct Case {
        UiImage::FillMethod method;
        int origin;
        float amount;
        glm::vec2 min, max;
    };
    using M = UiImage::FillMethod;
    const Case cases[] = {
        {M::Horizontal, 0, 0.25f, {100, 100}, {150, 200}},
        {M::Horizontal, 1, 0.25f, {250, 100}, {300, 200}},
        {M::Vertical, 0, 0.5f, {100, 100}, {300, 150}},
        {M::Vertical, 1, 0.5f, {100, 150}, {300, 200}},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        const UiMesh mesh = Build();
        ASSERT_EQ(mesh.quads.size(), 1u);
        EXPECT_EQ(mesh.quads[0].vertices[0].position, c.min) << static_cast<int>(c.method) << " origin " << c.origin;
        EXPECT_EQ(mesh.quads[0].vertices[2].position, c.max) << static_cast<int>(c.method) << " origin " << c.origin;
        ExpectUvFollowsPosition(mesh);
    }
    image->fillAmount = 0.0f;
    EXPECT_TRUE(Build().quads.empty());
}

TEST_F(ImageMeshTest, RadialFillsCoverTheirShareAtTheCornersAndGrowBetween) {
    // Each quarter turn is measured as a square, so where the fill's edge meets a corner (or, for Radial90, the
    // diagonal) the covered share equals the fill amount, for every origin and direction; between those points
    // the fill grows steadily.
    image->type = UiImage::Type::Filled;
    struct Case {
        UiImage::FillMethod method;
        std::vector<float> exact;
    };
    const Case cases[] = {
        {UiImage::FillMethod::Radial90, {0.5f, 1.0f}},
        {UiImage::FillMethod::Radial180, {0.25f, 0.5f, 0.75f, 1.0f}},
        {UiImage::FillMethod::Radial360, {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f}},
    };
    for (const Case& c : cases) {
        for (int origin = 0; origin < 4; ++origin) {
            for (bool clockwise : {true, false}) {
                image->fillMethod = c.method;
                image->fillOrigin = origin;
                image->fillClockwise = clockwise;
                float previous = 0.0f;
                for (int step = 1; step <= 40; ++step) {
                    image->fillAmount = static_cast<float>(step) / 40.0f;
                    const UiMesh mesh = Build();
                    const float share = Area(mesh) / 20000.0f;
                    const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                                             std::to_string(origin) + " cw " + std::to_string(clockwise) + " amount " +
                                             std::to_string(image->fillAmount);
                    EXPECT_GT(share, previous) << what;
                    previous = share;
                    for (float exact : c.exact) {
                        if (std::abs(exact - image->fillAmount) < 1e-6f) {
                            EXPECT_NEAR(share, exact, 1e-4f) << what;
                        }
                    }
                    ExpectUvFollowsPosition(mesh);
                }
            }
        }
    }
}

TEST_F(ImageMeshTest, RadialFillStartsWhereItsOriginSaysAndTurnsTheRightWay) {
    image->type = UiImage::Type::Filled;
    image->fillMethod = UiImage::FillMethod::Radial360;
    image->fillAmount = 0.25f;
    auto covers = [&](glm::vec2 point) {
        for (const UiQuad& q : Build().quads) {
            const auto& v = q.vertices;
            const float whole = TriangleArea(v[0].position, v[1].position, v[2].position);
            const float parts = TriangleArea(point, v[1].position, v[2].position) +
                                TriangleArea(v[0].position, point, v[2].position) +
                                TriangleArea(v[0].position, v[1].position, point);
            if (whole > 0.0f && std::abs(parts - whole) < 1e-2f) return true;
        }
        return false;
    };
    // From the bottom, clockwise (toward the left on screen): the bottom-left quarter is filled.
    image->fillOrigin = 0;
    image->fillClockwise = true;
    EXPECT_TRUE(covers({130, 110}));
    EXPECT_FALSE(covers({270, 110}));
    // Counter-clockwise from the bottom: the bottom-right quarter.
    image->fillClockwise = false;
    EXPECT_TRUE(covers({270, 110}));
    EXPECT_FALSE(covers({130, 110}));
    // From the top, clockwise: the top-right quarter.
    image->fillOrigin = 2;
    image->fillClockwise = true;
    EXPECT_TRUE(covers({270, 190}));
    EXPECT_FALSE(covers({130, 190}));
}

}  // namespace
}  // namespace engine

// Screen-space quads: placement in pixels from the bottom left, draw order, texture and clip runs.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "engine/platform/OffscreenContext.h"
#include "engine/render/GpuGeneration.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

class SpriteBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = OffscreenContext::Create(200, 100, error);
        ASSERT_TRUE(context) << error;
        GpuGeneration::Advance();
        glBindFramebuffer(GL_FRAMEBUFFER, context->GetFramebuffer());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The picture with y counted from the bottom, as the batch places quads.
    struct Picture {
        Image image;
        [[nodiscard]] Color At(int x, int y) const { return image.At(x, image.height - 1 - y); }
    };
    Picture Read() { return {Image::ReadFramebuffer(context->GetFramebuffer(), 200, 100)}; }

    std::unique_ptr<OffscreenContext> context;
    SpriteBatch batch;
};

TEST_F(SpriteBatchTest, RectanglesLandAtBottomLeftPixelsAndHigherOrderDrawsOnTop) {
    batch.AddRect({10, 10, 40, 20}, Color{0, 0, 1, 1}, nullptr, 5);
    batch.AddRect({20, 10, 40, 20}, Color::Red(), nullptr, 1);  // added later but drawn first
    EXPECT_EQ(batch.Flush(200, 100), 1);
    EXPECT_EQ(batch.GetQuadCount(), 0);
    const Picture image = Read();
    EXPECT_EQ(image.At(15, 15), (Color{0, 0, 1, 1}));
    EXPECT_EQ(image.At(30, 20), (Color{0, 0, 1, 1}));  // overlap: the higher order wins
    EXPECT_EQ(image.At(55, 20), Color::Red());
    EXPECT_EQ(image.At(15, 35), Color::Black());        // above the rectangles: y grows upwards
    EXPECT_EQ(image.image.At(15, 85), (Color{0, 0, 1, 1}));  // the picture's own rows run downwards
    EXPECT_EQ(image.At(100, 50), Color::Black());
}

TEST_F(SpriteBatchTest, TexturesAreSampledWithTopRowAtV0AndTintedByColour) {
    // 1 × 2 texture: top row white, bottom row green.
    auto texture = std::make_shared<Texture>(1, 2, std::vector<std::uint8_t>{255, 255, 255, 255, 0, 255, 0, 255});
    texture->filter = Texture::Filter::Nearest;
    batch.AddRect({0, 0, 100, 100}, Color{1, 0, 0, 1}, texture);
    batch.AddRect({100, 0, 100, 100}, Color::White(), texture);
    EXPECT_EQ(batch.Flush(200, 100), 1);  // one texture, one run
    const Picture image = Read();
    EXPECT_EQ(image.At(50, 90), Color::Red());  // top row: white × red
    EXPECT_EQ(image.At(50, 10), Color::Black());  // bottom row: green × red
    EXPECT_EQ(image.At(150, 90), Color::White());
    EXPECT_EQ(image.At(150, 10), (Color{0, 1, 0, 1}));
}

TEST_F(SpriteBatchTest, ClipAndTextureChangesSplitRunsAndClipCutsTheQuad) {
    auto texture = Texture::Solid(255, 255, 0);
    batch.AddRect({0, 0, 50, 50}, Color::White());
    batch.AddRect({50, 0, 50, 50}, Color::White(), texture);
    SpriteQuad clipped;
    clipped.rect = {100, 0, 100, 100};
    clipped.color = Color::Red();
    clipped.clip = {120, 10, 20, 20};
    batch.Add(clipped);
    EXPECT_EQ(batch.Flush(200, 100), 3);
    const Picture image = Read();
    EXPECT_EQ(image.At(25, 25), Color::White());
    EXPECT_EQ(image.At(75, 25), (Color{1, 1, 0, 1}));
    EXPECT_EQ(image.At(130, 20), Color::Red());
    EXPECT_EQ(image.At(110, 20), Color::Black());  // outside the clip
    EXPECT_EQ(image.At(130, 40), Color::Black());
}

TEST_F(SpriteBatchTest, FreeCornersDrawARotatedQuadAndTranslucentColoursBlend) {
    SpriteQuad diamond;
    diamond.SetCorners({100, 10}, {140, 50}, {100, 90}, {60, 50});
    diamond.color = Color{1, 1, 1, 0.5f};
    batch.Add(diamond);
    batch.Flush(200, 100);
    const Picture image = Read();
    const Color centre = image.At(100, 50);
    EXPECT_NEAR(centre.r, 0.5f, 0.01f);
    EXPECT_EQ(image.At(65, 15), Color::Black());  // a corner of the bounding box stays outside the diamond
}

TEST_F(SpriteBatchTest, FullVerticesCarryTheirOwnColoursAndATriangleRepeatsItsLastVertex) {
    SpriteQuad gradient;
    gradient.SetVertices({SpriteVertex{{0, 0}, {0, 1}, Color::Red()}, SpriteVertex{{0, 100}, {0, 0}, Color::Red()},
                          SpriteVertex{{100, 100}, {1, 0}, Color{0, 0, 1, 1}}, SpriteVertex{{100, 0}, {1, 1}, Color{0, 0, 1, 1}}});
    batch.Add(gradient);
    SpriteQuad triangle;  // bottom-left, top-left, top-right, top-right again
    triangle.SetVertices({SpriteVertex{{110, 0}, {}, Color::White()}, SpriteVertex{{110, 100}, {}, Color::White()},
                          SpriteVertex{{200, 100}, {}, Color::White()}, SpriteVertex{{200, 100}, {}, Color::White()}});
    batch.Add(triangle);
    batch.Flush(200, 100);
    const Picture image = Read();
    EXPECT_GT(image.At(5, 50).r, 0.9f);
    EXPECT_GT(image.At(95, 50).b, 0.9f);
    EXPECT_NEAR(image.At(50, 50).r, 0.5f, 0.03f);
    EXPECT_EQ(image.At(120, 80), Color::White());  // above the diagonal: inside
    EXPECT_EQ(image.At(190, 10), Color::Black());  // below it: the degenerate half draws nothing
}

TEST_F(SpriteBatchTest, TextureChangesAfterUploadReachTheNextFlush) {
    auto atlas = std::make_shared<Texture>(2, 1);
    atlas->filter = Texture::Filter::Nearest;
    batch.AddRect({0, 0, 200, 100}, Color::White(), atlas);
    batch.Flush(200, 100);
    EXPECT_EQ(Read().At(50, 50), Color::Black());  // transparent pixels over black
    const std::uint8_t blue[4] = {0, 0, 255, 255};
    atlas->WriteRegion(0, 0, 1, 1, blue);
    batch.AddRect({0, 0, 200, 100}, Color::White(), atlas);
    batch.Flush(200, 100);
    EXPECT_EQ(Read().At(50, 50), (Color{0, 0, 1, 1}));
    EXPECT_EQ(Read().At(150, 50), Color::Black());
}

}  // namespace
}  // namespace engine

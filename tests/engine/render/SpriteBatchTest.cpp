// Screen-space quads: placement in pixels from the bottom left, draw order, texture and clip runs.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "engine/platform/OffscreenContext.h"
#include "engine/render/GpuGeneration.h"
#include "engine/render/Image.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Queues small sets of quads in one SpriteBatch, draws them into a 200 by 100 offscreen
// framebuffer and checks both the pixels read back and the counts the batch reports. Flush returns
// the number of draw calls and leaves the queue empty. DrawOccluders returns how many quads
// occlude and keeps the queue, so tests that call it repeatedly must Clear in between. Nothing
// wipes the picture between flushes: a later flush lands on top of an earlier one unless the test
// clears the framebuffer itself.
class SpriteBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = OffscreenContext::Create(200, 100, error);
        // A fatal failure here keeps the test body from running, so the tests may use the context
        // without checking it again.
        ASSERT_TRUE(context) << error;
        GpuGeneration::Advance();
        // Clears and draws go to the bound framebuffer, which has to be the one Read takes its
        // pixels from.
        glBindFramebuffer(GL_FRAMEBUFFER, context->GetFramebuffer());
        // Opaque black is the backdrop the tests count on: a pixel that no quad touched compares
        // equal to Color::Black().
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The picture with y counted from the bottom, as the batch places quads.
    struct Picture {
        Image image;
        // Row 0 of the image is the top one, so y is turned over: in a picture 100 high, y = 15
        // reads row 84.
        [[nodiscard]] Color At(int x, int y) const { return image.At(x, image.height - 1 - y); }
    };
    // The size repeats the one given to Create in SetUp; the two must change together, as must the
    // sizes passed to Flush. The result is a snapshot, so a later draw needs another Read.
    Picture Read() { return {Image::ReadFramebuffer(context->GetFramebuffer(), 200, 100)}; }

    // Members are destroyed in reverse order, so the batch goes first, while the context still
    // exists. It is also constructed before SetUp has made a context.
    std::unique_ptr<OffscreenContext> context;
    SpriteBatch batch;
};

TEST_F(SpriteBatchTest, RectanglesLandAtBottomLeftPixelsAndHigherOrderDrawsOnTop) {
    // Covers x 10 to 50 and y 10 to 30. The second rectangle covers x 20 to 60 at the same height,
    // so they overlap from x 20 to 50, and the pixel at 30 tells which was drawn last.
    batch.AddRect({10, 10, 40, 20}, Color{0, 0, 1, 1}, nullptr, 5);
    batch.AddRect({20, 10, 40, 20}, Color::Red(), nullptr, 1);  // added later but drawn first
    // Both are untextured and unclipped, so a difference in order or colour alone does not cost a
    // second call.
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
    // Nearest gives each texel row one flat half of the quad. Pixel y = 90 of 100 samples v near
    // 0.1, the white row, and y = 10 samples v near 0.9, the green one.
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
    // Three runs follow: no texture, a texture, then no texture but a clip.
    batch.AddRect({0, 0, 50, 50}, Color::White());
    batch.AddRect({50, 0, 50, 50}, Color::White(), texture);
    SpriteQuad clipped;
    clipped.rect = {100, 0, 100, 100};
    clipped.color = Color::Red();
    // The clip is in the same bottom-left pixels as the rect: x 120 to 140 and y 10 to 30. Of the
    // pixels read below, (130, 20) is inside it, (110, 20) lies left of it and (130, 40) above it,
    // though all three are within the quad.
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
    // The corners go round the outline: bottom, right, top, left. Pixel (65, 15) is 35 of 40 away
    // from the centre on both axes, inside the bounding box but well past the slanted edge.
    diamond.SetCorners({100, 10}, {140, 50}, {100, 90}, {60, 50});
    diamond.color = Color{1, 1, 1, 0.5f};
    batch.Add(diamond);
    batch.Flush(200, 100);
    const Picture image = Read();
    const Color centre = image.At(100, 50);
    // White at alpha 0.5 over black gives 0.5; the tolerance leaves room for rounding to 8 bits.
    EXPECT_NEAR(centre.r, 0.5f, 0.01f);
    EXPECT_EQ(image.At(65, 15), Color::Black());  // a corner of the bounding box stays outside the diamond
}

TEST_F(SpriteBatchTest, FullVerticesCarryTheirOwnColoursAndATriangleRepeatsItsLastVertex) {
    SpriteQuad gradient;
    // Vertices run bottom-left, top-left, top-right, bottom-right. The left pair is red and the
    // right pair blue, so red falls evenly with x: about 0.95 at x = 5 and 0.5 at x = 50.
    gradient.SetVertices({SpriteVertex{{0, 0}, {0, 1}, Color::Red()}, SpriteVertex{{0, 100}, {0, 0}, Color::Red()},
                          SpriteVertex{{100, 100}, {1, 0}, Color{0, 0, 1, 1}}, SpriteVertex{{100, 0}, {1, 1}, Color{0, 0, 1, 1}}});
    batch.Add(gradient);
    SpriteQuad triangle;  // bottom-left, top-left, top-right, top-right again
    // With the last two vertices equal, one of the quad's two halves has no area. The remaining
    // edge runs from (110, 0) to (200, 100): at x = 120 it is about 11 high, so y = 80 is above
    // it, and at x = 190 about 89 high, so y = 10 is below.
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
    // This first flush makes the batch use the texture while it is still transparent, so the write
    // below has to reach a texture already drawn with.
    batch.Flush(200, 100);
    EXPECT_EQ(Read().At(50, 50), Color::Black());  // transparent pixels over black
    const std::uint8_t blue[4] = {0, 0, 255, 255};
    // Only the left texel changes. Stretched over 200 pixels it covers x 0 to 100, which is why x
    // = 50 turns blue and x = 150 stays black.
    atlas->WriteRegion(0, 0, 1, 1, blue);
    batch.AddRect({0, 0, 200, 100}, Color::White(), atlas);
    batch.Flush(200, 100);
    EXPECT_EQ(Read().At(50, 50), (Color{0, 0, 1, 1}));
    EXPECT_EQ(Read().At(150, 50), Color::Black());
}

// A row of tiles, each a background, an icon over it and a translucent badge over both: drawn in one batch the
// quads that share a texture share a call, and the picture is the one drawing them one by one in order gives.
TEST_F(SpriteBatchTest, TilesApartShareCallsAndDrawTheSamePixelsAsOneByOne) {
    auto background = Texture::Solid(40, 60, 200);
    auto icon = std::make_shared<Texture>(2, 2, std::vector<std::uint8_t>{255, 255, 255, 255, 255, 0, 0, 128,
                                                                          0, 255, 0, 255, 255, 255, 0, 0});
    auto badge = Texture::Solid(250, 200, 0, 160);
    std::vector<SpriteQuad> tiles;
    for (int i = 0; i < 5; ++i) {
        // Tiles start 38 apart. The badge reaches furthest right, to x + 36, so 2 pixels stay free
        // before the next tile. Quads of different tiles therefore never overlap and can be
        // regrouped by texture without changing the picture.
        const float x = 5.0f + 38.0f * static_cast<float>(i);
        SpriteQuad quad;
        quad.rect = {x, 20, 34, 60};
        quad.texture = background;
        tiles.push_back(quad);
        quad.rect = {x + 4, 30, 26, 26};
        quad.texture = icon;
        tiles.push_back(quad);
        quad.rect = {x + 20, 50, 16, 16};  // over the icon and the background's edge
        quad.texture = badge;
        tiles.push_back(quad);
    }
    // A flush after every quad leaves nothing to regroup, which makes this the reference picture
    // in strict order of adding.
    for (const SpriteQuad& quad : tiles) {
        batch.Add(quad);
        batch.Flush(200, 100);
    }
    const Image oneByOne = Read().image;
    // Without this the translucent badges and icon texels would blend over the reference picture
    // instead of over black.
    glClear(GL_COLOR_BUFFER_BIT);
    for (const SpriteQuad& quad : tiles) batch.Add(quad);
    EXPECT_EQ(batch.Flush(200, 100), 3) << "one call per texture instead of fifteen";
    EXPECT_TRUE(Read().image.rgba == oneByOne.rgba);

    // Quads that overlap keep their order whatever their textures: red, blue over it, red again over the blue.
    glClear(GL_COLOR_BUFFER_BIT);
    // The first and third quads share this texture, but blue covers x 50 to 150 and overlaps both.
    // Drawing the third along with the first would put it under the blue, and x = 125 would come
    // out blue; hence three calls.
    auto red = Texture::Solid(255, 0, 0);
    batch.AddRect({0, 0, 100, 100}, Color::White(), red);
    batch.AddRect({50, 0, 100, 100}, Color::White(), Texture::Solid(0, 0, 255));
    batch.AddRect({100, 0, 100, 100}, Color::White(), red);
    EXPECT_EQ(batch.Flush(200, 100), 3);
    const Picture image = Read();
    EXPECT_EQ(image.At(25, 50), Color::Red());
    EXPECT_EQ(image.At(75, 50), (Color{0, 0, 1, 1}));
    EXPECT_EQ(image.At(125, 50), Color::Red());
}

TEST_F(SpriteBatchTest, FullyTransparentQuadsAreNotKeptAndDoNotSplitARun) {
    auto texture = Texture::Solid(0, 255, 0);
    batch.AddRect({0, 0, 50, 50}, Color::White(), texture);
    batch.AddRect({0, 0, 200, 100}, Color{1, 0, 0, 0});  // untextured and invisible: it would end the run
    SpriteQuad invisibleCorners;
    invisibleCorners.SetVertices({SpriteVertex{{0, 0}, {}, Color{1, 0, 0, 0}}, SpriteVertex{{0, 100}, {}, Color{1, 0, 0, 0}},
                                  SpriteVertex{{200, 100}, {}, Color{1, 0, 0, 0}}, SpriteVertex{{200, 0}, {}, Color{1, 0, 0, 0}}});
    batch.Add(invisibleCorners);
    // Only the top-right corner has any alpha. One visible corner is enough for the quad to be
    // kept, so the test for dropping must look at all four vertices.
    SpriteQuad oneVisibleCorner = invisibleCorners;
    oneVisibleCorner.SetVertices({SpriteVertex{{100, 0}, {}, Color{1, 0, 0, 0}}, SpriteVertex{{100, 100}, {}, Color{1, 0, 0, 0}},
                                  SpriteVertex{{200, 100}, {}, Color::Red()}, SpriteVertex{{200, 0}, {}, Color{1, 0, 0, 0}}});
    batch.Add(oneVisibleCorner);
    batch.AddRect({50, 0, 50, 50}, Color::White(), texture);
    EXPECT_EQ(batch.GetQuadCount(), 3) << "the two fully transparent quads are dropped";
    EXPECT_EQ(batch.Flush(200, 100), 3) << "texture, the half-visible gradient, texture";
    const Picture image = Read();
    EXPECT_EQ(image.At(25, 75), Color::Black());
    EXPECT_EQ(image.At(75, 25), (Color{0, 1, 0, 1}));
    EXPECT_NEAR(image.At(195, 50).r, 0.5f, 0.05f) << "half-way up to its one opaque corner";
}

TEST_F(SpriteBatchTest, OpaqueRunsReplaceWhatIsUnderThemAndTranslucentOnesStillBlend) {
    // These are 51, 102 and 153 of 255, so they survive 8-bit storage and the untouched strip at x
    // = 175 can be compared exactly. A backdrop other than black also shows up any unwanted
    // blending in the opaque strips.
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    auto texture = Texture::Solid(200, 100, 50);
    batch.AddRect({0, 0, 50, 100}, Color::White(), texture);
    // Same texture as its neighbours; only the alpha of the tint differs, and that alone ends the
    // opaque run.
    batch.AddRect({50, 0, 50, 100}, Color{1, 1, 1, 0.5f}, texture);
    batch.AddRect({100, 0, 50, 100}, Color::White(), texture);
    EXPECT_EQ(batch.Flush(200, 100), 3) << "opaque, translucent, opaque";
    const Picture image = Read();
    const Color texel{200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1.0f};
    EXPECT_EQ(image.At(25, 50), texel);
    EXPECT_EQ(image.At(125, 50), texel);
    const Color blended = image.At(75, 50);
    EXPECT_NEAR(blended.r, (0.2f + texel.r) / 2, 0.01f);
    EXPECT_NEAR(blended.g, (0.4f + texel.g) / 2, 0.01f);
    EXPECT_NEAR(blended.b, (0.6f + texel.b) / 2, 0.01f);
    EXPECT_EQ(image.At(175, 50), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

// Which quads hide what lies under them: the count DrawOccluders returns, for one quad at a time.
TEST_F(SpriteBatchTest, OnlyQuadsOpaqueWhereverTheySampleOcclude) {
    // 8 × 8, opaque but for the texel at column 7 of row 0 (top right).
    std::vector<std::uint8_t> pixels(8 * 8 * 4, 255);
    // Byte 31 is the alpha of column 7 in row 0, at four bytes a texel.
    pixels[7 * 4 + 3] = 0;
    auto cornered = std::make_shared<Texture>(8, 8, pixels);
    auto mipmapped = std::make_shared<Texture>(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
    mipmapped->mipmaps = true;
    auto repeating = std::make_shared<Texture>(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
    repeating->wrap = Texture::Wrap::Repeat;
    auto blank = std::make_shared<Texture>(8, 8);  // transparent black
    // uv holds the two opposite corners as u, v, u, v, and an empty clip means unclipped. The
    // expected count is 0 or 1, as each case draws a single quad.
    struct Case {
        const char* what;
        Color color;
        std::shared_ptr<Texture> texture;
        glm::vec4 uv;
        glm::vec4 clip;
        int occluders;
    };
    // The texel spans u from 7/8 to 1 and v from 0 to 1/8. Linear filtering reaches half a texel
    // past the sampled range, so ending at u = 7/8 still mixes column 7 in, while ending at 6/8
    // reaches column 6 at most. The last repeating case counts 0 although every texel is opaque:
    // the answer errs towards not occluding.
    const Case cases[] = {
        {"untextured, opaque", Color::Red(), nullptr, {0, 0, 1, 1}, {}, 1},
        {"untextured, translucent", Color{1, 0, 0, 0.99f}, nullptr, {0, 0, 1, 1}, {}, 0},
        {"clipped", Color::Red(), nullptr, {0, 0, 1, 1}, {0, 0, 50, 50}, 0},
        {"the whole texture, with its transparent texel", Color::White(), cornered, {0, 0, 1, 1}, {}, 0},
        {"its left half, far from the texel", Color::White(), cornered, {0, 0, 0.5f, 1}, {}, 1},
        {"up to the texel's left edge: filtering reaches across it", Color::White(), cornered, {0, 0, 7.0f / 8, 1}, {}, 0},
        {"one texel short of it", Color::White(), cornered, {0, 0, 6.0f / 8, 1}, {}, 1},
        {"its bottom rows, below the texel", Color::White(), cornered, {0, 0.25f, 1, 1}, {}, 1},
        {"uv in the other direction", Color::White(), cornered, {0.5f, 1, 0, 0}, {}, 1},
        {"opaque but mipmapped", Color::White(), mipmapped, {0.25f, 0.25f, 0.75f, 0.75f}, {}, 0},
        {"repeating, inside", Color::White(), repeating, {0.25f, 0.25f, 0.75f, 0.75f}, {}, 1},
        {"repeating, reaching round the edge", Color::White(), repeating, {0, 0, 1, 1}, {}, 0},
        {"transparent texture", Color::White(), blank, {0, 0, 1, 1}, {}, 0},
    };
    for (const Case& c : cases) {
        SpriteQuad quad;
        quad.rect = {0, 0, 100, 100};
        quad.color = c.color;
        quad.texture = c.texture;
        quad.uv = c.uv;
        quad.clip = c.clip;
        batch.Add(quad);
        EXPECT_EQ(batch.DrawOccluders(200, 100), c.occluders) << c.what;
        // DrawOccluders leaves the quad queued, and it would be counted again in the next case.
        batch.Clear();
    }
    SpriteQuad fan;  // full vertices: their own alphas count, and the uvs they span
    fan.SetVertices({SpriteVertex{{0, 0}, {0, 1}, Color::White()}, SpriteVertex{{0, 100}, {0, 0}, Color::White()},
                     SpriteVertex{{100, 100}, {0.5f, 0}, Color::White()}, SpriteVertex{{100, 100}, {0.5f, 0}, Color::White()}});
    batch.Add(fan);
    // The batch took its own copy of the first fan, so the variable can be refilled. Here a single
    // corner at alpha 0.5 is enough to rule the quad out.
    fan.SetVertices({SpriteVertex{{0, 0}, {0, 1}, Color::White()}, SpriteVertex{{0, 100}, {0, 0}, Color::White()},
                     SpriteVertex{{100, 100}, {0.5f, 0}, Color{1, 1, 1, 0.5f}}, SpriteVertex{{100, 100}, {0.5f, 0}, Color::White()}});
    batch.Add(fan);
    EXPECT_EQ(batch.DrawOccluders(200, 100), 1) << "the opaque fan, not the one with a translucent corner";
    batch.Clear();
    SpriteQuad cornerUv;
    cornerUv.SetVertices({SpriteVertex{{0, 0}, {0, 1}, Color::White()}, SpriteVertex{{0, 100}, {0, 0}, Color::White()},
                          SpriteVertex{{100, 100}, {1, 0}, Color::White()}, SpriteVertex{{100, 100}, {1, 0}, Color::White()}});
    cornerUv.texture = cornered;
    batch.Add(cornerUv);
    EXPECT_EQ(batch.DrawOccluders(200, 100), 0) << "its uvs reach the transparent texel";
    batch.Clear();

    // The same question after the pixels changed gets a fresh answer.
    auto changing = std::make_shared<Texture>(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
    batch.AddRect({0, 0, 100, 100}, Color::White(), changing);
    EXPECT_EQ(batch.DrawOccluders(200, 100), 1);
    const std::uint8_t clear[4] = {0, 0, 0, 0};
    // One transparent texel inside the sampled range is enough. An answer remembered from the call
    // above must not outlive this write.
    changing->WriteRegion(3, 3, 1, 1, clear);
    batch.Clear();
    batch.AddRect({0, 0, 100, 100}, Color::White(), changing);
    EXPECT_EQ(batch.DrawOccluders(200, 100), 0) << "a hole now";
}

// What the occluders do: surfaces drawn after them with a depth test are kept out of the pixels they cover, and
// the colour they leave is what was there.
TEST_F(SpriteBatchTest, OccludersKeepLaterDepthTestedDrawingOutOfTheirPixelsOnly) {
    glEnable(GL_DEPTH_TEST);
    // glClear leaves the depth buffer alone while depth writes are masked off, so the mask has to
    // be set before the clear.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    batch.AddRect({0, 0, 100, 100}, Color::Red());                // opaque: hides the left half
    batch.AddRect({100, 0, 50, 100}, Color{0, 0, 1, 0.5f});       // translucent: hides nothing
    ASSERT_EQ(batch.DrawOccluders(200, 100), 1);
    EXPECT_EQ(Read().At(50, 50), Color::Black()) << "no colour is written";

    // A surface half-way into the screen over the whole picture.
    const unsigned program = Shader::Build(R"(#version 300 es
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(corner, 0.5, 1.0);
})", R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }
)", "depth-tested surface");
    ASSERT_NE(program, 0u);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glUseProgram(program);
    // Depth and blend state is set again here so that the draw does not depend on what
    // DrawOccluders left behind. The surface passes against the cleared depth of 1 and fails where
    // an occluder wrote a nearer one.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);

    Picture image = Read();
    EXPECT_EQ(image.At(50, 50), Color::Black()) << "under the opaque quad";
    EXPECT_EQ(image.At(99, 99), Color::Black()) << "its last pixel";
    EXPECT_EQ(image.At(100, 50), (Color{0, 1, 0, 1})) << "its neighbour";
    EXPECT_EQ(image.At(125, 50), (Color{0, 1, 0, 1})) << "under the translucent quad";
    EXPECT_EQ(batch.GetQuadCount(), 2) << "kept for the flush";
    // The quads now have to appear over the very pixels whose depth they filled earlier: red on
    // the left, and blue at half alpha over the green surface, leaving green at 0.5.
    batch.Flush(200, 100);
    image = Read();
    EXPECT_EQ(image.At(50, 50), Color::Red());
    EXPECT_NEAR(image.At(125, 50).g, 0.5f, 0.01f);
}

}  // namespace
}  // namespace engine

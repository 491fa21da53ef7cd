// Text through FreeType: the fallback chain for accents and Japanese, advances, wrapping, alignment, scaling,
// and the label's quads on the glyph atlas.
#include <algorithm>
#include <string>

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Takes strings from UTF-8 bytes through line layout to textured quads and checks each stage.
// Layout tests go through the fixture's Layout helper, which decodes a string and builds it
// against the default font that SetUp loads. Label tests put a Text on a canvas instead and need
// UpdateLayout to run before they ask for a layout or mesh, since that gives the label its
// rectangle. The reader's size scale is static state shared by labels, so the test that changes it
// sets it back to 1. The decoder and the atlas are tested at the end without the fixture.
int VisibleCount(const TextLayout& layout) {
    return static_cast<int>(std::count_if(layout.glyphs.begin(), layout.glyphs.end(),
                                          [](const LaidOutGlyph& g) { return g.IsVisible(); }));
}

// The characters of each line, to check where lines broke.
std::vector<std::u32string> Lines(const TextLayout& layout) {
    std::vector<std::u32string> lines;
    for (const TextLine& line : layout.lines) {
        std::u32string text;
        // A line is a range of indices into the layout's one glyph array, not a list of its own.
        for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) text += layout.glyphs[static_cast<size_t>(i)].glyph->codepoint;
        lines.push_back(text);
    }
    return lines;
}

class TextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        font = Font::Default();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so Layout never
        // dereferences a null font.
        ASSERT_TRUE(font) << "the system fonts of scripts/setup.sh are missing";
    }
    // The rectangle is always 100 units high; the vertical checks in the alignment test count on
    // that number.
    TextLayout Layout(const std::string& utf8, float width, TextAnchor alignment = TextAnchor::UpperLeft, int size = 20,
                      float scale = 1.0f, bool wrap = true) {
        TextLayoutSettings settings;
        settings.fontSize = size;
        settings.pixelScale = scale;
        settings.size = {width, 100.0f};
        settings.alignment = alignment;
        settings.wrap = wrap;
        return TextLayout::Build(*font, DecodeUtf8(utf8), settings);
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextTest, AsciiAccentedAndJapaneseStringsAllFindTheirGlyphs) {
    struct Case {
        const char* text;
        int characters;
        // Characters less the spaces, which take a place in the layout but draw nothing: "Level
        // 12" has 8 characters and 7 visible glyphs.
        int visible;
    };
    const Case cases[] = {
        {"Level 12", 8, 7},
        {"Crème brûlée à côté, ñ ß ø", 26, 20},
        {"こんにちは、世界", 8, 8},
        {"レベル 12 完了！", 10, 8},
    };
    for (const Case& c : cases) {
        // Wide enough that no case wraps, so the counts below belong to a single line.
        const TextLayout layout = Layout(c.text, 2000.0f);
        EXPECT_EQ(layout.missingGlyphs, 0) << c.text;
        EXPECT_EQ(static_cast<int>(layout.glyphs.size()), c.characters) << c.text;
        EXPECT_EQ(VisibleCount(layout), c.visible) << c.text;
        ASSERT_EQ(layout.lines.size(), 1u) << c.text;
        // Spaces are included here: they are invisible but must still move the pen.
        for (const LaidOutGlyph& g : layout.glyphs) EXPECT_GT(g.glyph->advance, 0.0f) << c.text;
        EXPECT_GT(layout.lines[0].width, 0.0f);
    }
    // Japanese comes from the second face of the chain, Latin from the first.
    EXPECT_EQ(font->GetGlyph(U'L', 20).face, 0);
    EXPECT_EQ(font->GetGlyph(U'世', 20).face, 1);
}

TEST_F(TextTest, WithoutTheFallbackFaceJapaneseIsMissing) {
    std::string error;
    // Loading just the first system file gives a chain of one face, with nothing to fall back on
    // for Japanese.
    std::shared_ptr<Font> latinOnly = Font::Load({Font::SystemFaceFiles().front()}, error);
    ASSERT_TRUE(latinOnly) << error;
    TextLayoutSettings settings;
    settings.size = {1000, 100};
    const TextLayout layout = TextLayout::Build(*latinOnly, DecodeUtf8("世界 ok"), settings);
    // A missing character still gets an entry in the layout, marked as missing, so glyphs[0]
    // exists and the text keeps its length.
    EXPECT_EQ(layout.missingGlyphs, 2);
    EXPECT_TRUE(layout.glyphs[0].glyph->missing);
    EXPECT_FALSE(latinOnly->HasCharacter(U'世'));
    EXPECT_FALSE(Font::Load({"/nonexistent.ttf"}, error));
    EXPECT_NE(error.find("/nonexistent.ttf"), std::string::npos);
}

TEST_F(TextTest, LinesBreakAtSpacesBetweenJapaneseCharactersAndAtNewlines) {
    const float width = Layout("Parking", 2000.0f).lines[0].width * 1.2f;  // room for one such word a line
    // The space at a break stays at the end of the line it closes, while the newline in the next
    // case belongs to neither line.
    EXPECT_EQ(Lines(Layout("Parking garage level", width)),
              (std::vector<std::u32string>{U"Parking ", U"garage ", U"level"}));
    EXPECT_EQ(Lines(Layout("one\ntwo", 2000.0f)), (std::vector<std::u32string>{U"one", U"two"}));
    // A word longer than the line is cut inside.
    const TextLayout cut = Layout("Supercalifragilistic", width);
    EXPECT_GE(cut.lines.size(), 2u);
    // Without wrapping everything stays on one line, past the width.
    EXPECT_EQ(Layout("Parking garage level", width, TextAnchor::UpperLeft, 20, 1.0f, false).lines.size(), 1u);

    // Japanese breaks between characters; no line starts with a closing mark.
    const float kana = font->GetGlyph(U'こ', 20).advance;
    // Five characters fit in 5.5 advances and the sixth does not. The sixth here is "。", which may
    // not start a line, so the break moves back by one and leaves four on the first line.
    const TextLayout japanese = Layout("こんにちは。世界です。", kana * 5.5f);
    // Without at least one break the loop below would pass without testing anything.
    ASSERT_GE(japanese.lines.size(), 2u);
    for (const std::u32string& line : Lines(japanese)) {
        EXPECT_NE(line.front(), U'。');
    }
    for (const TextLine& line : japanese.lines) EXPECT_LE(line.width, kana * 5.5f + 0.01f);
    EXPECT_EQ(Lines(japanese)[0], U"こんにち");  // "は" carries "。" with it to the next line
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
    const TextLayout left = Layout("Go", 300.0f, TextAnchor::UpperLeft);
    const TextLayout centre = Layout("Go", 300.0f, TextAnchor::MiddleCenter);
    const TextLayout right = Layout("Go", 300.0f, TextAnchor::LowerRight);
    const float width = left.lines[0].width;
    const float leftStart = left.glyphs[0].min.x;
    // Subtracting leftStart cancels the gap between the line's start and the ink of "G", leaving
    // only the shift from alignment: half the spare width when centred, all of it when
    // right-aligned.
    EXPECT_NEAR(centre.glyphs[0].min.x - leftStart, (300.0f - width) / 2.0f, 1.0f);
    EXPECT_NEAR(right.glyphs[0].min.x - leftStart, 300.0f - width, 1.0f);
    // Upper sits below the top edge, lower above the bottom, middle between them.
    EXPECT_LT(left.glyphs[0].max.y, 100.0f);
    // Layout y grows upward, so the higher line has the larger baseline.
    EXPECT_GT(left.lines[0].baseline, centre.lines[0].baseline);
    EXPECT_GT(centre.lines[0].baseline, right.lines[0].baseline);
    EXPECT_GT(right.glyphs[0].min.y, -0.01f);
    const float middle = (centre.glyphs[0].min.y + centre.glyphs[0].max.y) / 2.0f;
    // Half of the 100-unit height. The ink of one letter need not sit at the exact middle of its
    // line, hence the wide tolerance.
    EXPECT_NEAR(middle, 50.0f, 6.0f);
}

TEST_F(TextTest, ScaledCanvasesRenderAtScreenPixelsButLayOutInCanvasUnits) {
    const TextLayout one = Layout("Garage", 1000.0f, TextAnchor::UpperLeft, 20, 1.0f);
    const TextLayout two = Layout("Garage", 1000.0f, TextAnchor::UpperLeft, 20, 2.0f);
    EXPECT_EQ(one.pixelSize, 20);
    // Font size times pixel scale: 20 × 2.
    EXPECT_EQ(two.pixelSize, 40);
    // Widths are in canvas units at both scales. Glyphs measured at 40 pixels need not be exactly
    // twice as wide as at 20, so 8 percent of difference is allowed.
    EXPECT_NEAR(two.lines[0].width, one.lines[0].width, one.lines[0].width * 0.08f);
    // Glyph sizes, unlike line widths, are in rendered pixels and do grow with the scale.
    EXPECT_GT(two.glyphs[0].glyph->size.y, one.glyphs[0].glyph->size.y);
}

// Best fit in a fixed box: each case's text at 60 units, shrunk no further than 12.
TEST_F(TextTest, BestFitShrinksToTheLargestSizeThatFitsTheBox) {
    struct Case {
        const char* why;
        const char* text;
        glm::vec2 box;
        bool wrap;
        bool shrinks;
    };
    const Case cases[] = {
        {"already fits", "Next", {400, 100}, true, false},
        {"wraps onto lines past the height", "Permis de conduire A, niveau suivant", {400, 100}, true, true},
        {"one line past the width without wrapping", "Reprendre la partie", {300, 100}, false, true},
        {"a word wider than the box is not cut", "Supercalifragilistic", {300, 200}, true, true},
        {"Japanese wraps between characters", "もう一度挑戦するか、動画を見てスキップしよう。", {500, 200}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TextLayoutSettings settings;
        settings.fontSize = 60;
        settings.size = c.box;
        settings.wrap = c.wrap;
        settings.bestFit = true;
        settings.minFontSize = 12;
        const TextLayout fitted = TextLayout::Build(*font, DecodeUtf8(c.text), settings);
        EXPECT_EQ(fitted.missingGlyphs, 0);
        EXPECT_TRUE(fitted.Fits(c.box));
        if (!c.shrinks) {
            EXPECT_EQ(fitted.fontSize, 60);
            // 60 is the ceiling, so 61 might fit as well and the check below would prove nothing.
            continue;
        }
        EXPECT_LT(fitted.fontSize, 60);
        // Strictly above the minimum: the size was chosen because it fits, not because the search
        // ran out of smaller ones.
        EXPECT_GT(fitted.fontSize, 12);
        // The largest that fits: one unit more does not.
        settings.bestFit = false;
        settings.fontSize = fitted.fontSize + 1;
        // For the long single word, wrapping at this size would cut it and could still stay within
        // the height, so Fits must also refuse a layout that had to cut a word.
        EXPECT_FALSE(TextLayout::Build(*font, DecodeUtf8(c.text), settings).Fits(c.box));
    }

    // A box nothing fits: the minimum size, drawn past the box rather than smaller.
    TextLayoutSettings tiny;
    tiny.fontSize = 60;
    tiny.size = {40, 10};
    tiny.bestFit = true;
    tiny.minFontSize = 12;
    EXPECT_EQ(TextLayout::Build(*font, DecodeUtf8("Level complete"), tiny).fontSize, 12);
    // Without best fit the size is kept whatever the box.
    tiny.bestFit = false;
    EXPECT_EQ(TextLayout::Build(*font, DecodeUtf8("Level complete"), tiny).fontSize, 60);
}

TEST_F(TextTest, ALabelWithBestFitLaysOutAgainWhenItsTextChanges) {
    GameObject* canvas = MakeCanvas("Canvas", {960, 540});
    Text* text = MakeWidget("Title", canvas, {0.5f, 0.5f}, {300, 70})->AddComponent<Text>();
    canvas->GetComponent<Canvas>()->UpdateLayout(960, 540, 96);
    text->fontSize = 56;
    text->bestFit = true;
    text->minFontSize = 20;
    text->text = "Paused";
    // Nothing asks for a rebuild after the plain field assignments; GetLayout itself has to notice
    // that they changed.
    EXPECT_EQ(text->GetLayout().fontSize, 56);
    text->text = "Niveau terminé et permis obtenu";
    const int shrunk = text->GetLayout().fontSize;
    EXPECT_LT(shrunk, 56);
    EXPECT_GE(shrunk, 20);
    EXPECT_TRUE(text->GetLayout().Fits({300, 70}));
    text->bestFit = false;
    // The long text returns to the full 56, which shows that shrinking never overwrote the label's
    // own fontSize.
    EXPECT_EQ(text->GetLayout().fontSize, 56);
}

TEST_F(TextTest, TheReadersSizeScaleGrowsEveryLabelWhereItFitsAndNeverBelowItsOwnSize) {
    GameObject* canvas = MakeCanvas("Canvas", {960, 540});
    canvas->GetComponent<Canvas>()->UpdateLayout(960, 540, 96);
    struct Case {
        const char* name;
        const char* text;
        glm::vec2 box;
        bool bestFit;
        int expectedAtScale;  // 0: shrunk below the scaled size, no smaller than minFontSize
    };
    // 40 canvas units, scaled by 1.25 to 50.
    for (const Case c : {Case{"roomy label", "5", {300, 200}, false, 50}, Case{"roomy title", "Paused", {600, 200}, true, 50},
                         Case{"tight label keeps its size", "Niveau terminé et permis obtenu", {300, 50}, false, 40},
                         Case{"tight title shrinks into its box", "Niveau terminé", {300, 55}, true, 0}}) {
        SCOPED_TRACE(c.name);
        Text* text = MakeWidget(c.name, canvas, {0.5f, 0.5f}, c.box)->AddComponent<Text>();
        // The update before the loop ran when this label did not exist yet, so its rectangle has
        // to be worked out now.
        canvas->GetComponent<Canvas>()->UpdateLayout(960, 540, 96);
        text->text = c.text;
        text->fontSize = 40;
        text->bestFit = c.bestFit;
        text->minFontSize = 20;
        // Keeps a long text from escaping a tight box by wrapping, so only the font size can make
        // it fit.
        text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
        const int normal = text->GetLayout().fontSize;
        Text::SetSizeScale(1.25f);
        const int scaled = text->GetLayout().fontSize;
        // Restored before any check runs, because the scale is static and would otherwise carry
        // over into later labels and tests.
        Text::SetSizeScale(1.0f);
        if (c.expectedAtScale != 0) {
            EXPECT_EQ(scaled, c.expectedAtScale);
        } else {
            EXPECT_LT(scaled, 50);
            EXPECT_GE(scaled, 20);
        }
        // Leaves out the label that stayed at 40 without best fit: it keeps its own size even if
        // its box cannot hold it. A label that grew, or one with best fit, must fit.
        if (c.bestFit || scaled > 40) {
            Text::SetSizeScale(1.25f);
            EXPECT_TRUE(text->GetLayout().Fits(c.box)) << "at " << scaled;
            Text::SetSizeScale(1.0f);
        }
        // Compared with the earlier result and not with 40, since best fit may already shrink a
        // title at scale 1.
        EXPECT_EQ(text->GetLayout().fontSize, normal) << "back at scale 1";
    }
}

TEST_F(TextTest, LabelQuadsCoverTheGlyphsInTheAtlas) {
    GameObject* canvas = MakeCanvas("Canvas", {960, 540});
    GameObject* label = MakeWidget("Label", canvas, {0.5f, 0.5f}, {400, 60});
    Text* text = label->AddComponent<Text>();
    text->text = "Ünïcode 世界";
    text->fontSize = 24;
    text->alignment = TextAnchor::MiddleCenter;
    canvas->GetComponent<Canvas>()->UpdateLayout(960, 540, 96);
    UiMesh mesh;
    text->BuildMesh(mesh, 1.0f);
    ASSERT_EQ(mesh.quads.size(), 9u);  // ten characters, one space
    // At canvas scale 1, 24 units are 24 pixels. Latin and Japanese glyphs come from different
    // faces but share the one atlas for that size.
    const GlyphAtlas& atlas = font->GetAtlas(24);
    for (const UiQuad& q : mesh.quads) {
        EXPECT_EQ(q.atlas, &atlas);
        // Inside the label's rectangle on screen (centred at 480, 270, 400 × 60).
        for (const UiVertex& v : q.vertices) {
            // Half the size either side of the centre: 480 ± 200 and 270 ± 30.
            EXPECT_GE(v.position.x, 280.0f);
            EXPECT_LE(v.position.x, 680.0f);
            EXPECT_GE(v.position.y, 240.0f);
            EXPECT_LE(v.position.y, 300.0f);
        }
        // The quad's atlas area holds ink.
        int ink = 0;
        // Label texture coordinates are atlas pixels, not fractions, and count from the top, so
        // the top-left vertex 1 has the smaller y and the bottom-left vertex 0 the larger.
        for (int y = static_cast<int>(q.vertices[1].uv.y); y < static_cast<int>(q.vertices[0].uv.y); ++y) {
            for (int x = static_cast<int>(q.vertices[0].uv.x); x < static_cast<int>(q.vertices[3].uv.x); ++x) {
                // Counts pixels with more than about half coverage; the atlas holds one byte per
                // pixel, row after row.
                ink += atlas.GetPixels()[static_cast<size_t>(y * atlas.GetWidth() + x)] > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0);
    }
    // The layout is cached until something it depends on changes.
    const TextLayout* before = &text->GetLayout();
    // Copied as a number now, because the layout behind the reference is rebuilt in place once the
    // text changes.
    const int lines = static_cast<int>(text->GetLayout().lines.size());
    text->text = "Ünïcode\n世界";
    // The same object is refilled, so a reference kept across a text change shows the new lines,
    // not the old ones.
    EXPECT_EQ(&text->GetLayout(), before);
    EXPECT_EQ(static_cast<int>(text->GetLayout().lines.size()), lines + 1);
}

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
    // One character each of one, two, three and four bytes.
    EXPECT_EQ(DecodeUtf8("aé世😀"), std::u32string(U"aé世😀"));
    EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string(U"\uFFFD"));            // cut short
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape before it; the same goes for "c" below. Both bad bytes together give a single
    // replacement character.
    EXPECT_EQ(DecodeUtf8("\xC0\xAF" "b"), std::u32string(U"\uFFFDb"));   // overlong '/'
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), std::u32string(U"\uFFFD"));    // a surrogate
    EXPECT_EQ(DecodeUtf8("\xFF" "c"), std::u32string(U"\uFFFDc"));
    // "x" cannot continue the sequence, so it ends it and is then decoded as itself instead of
    // being swallowed.
    EXPECT_EQ(DecodeUtf8("\xE4\xB8" "x"), std::u32string(U"\uFFFDx"));   // broken, then resynchronised
}

TEST(GlyphAtlasTest, PacksInRowsAndGrowsDownwardsUpToItsLimit) {
    GlyphAtlas atlas(64, 16);
    const std::vector<std::uint8_t> glyph(10 * 10, 200);
    glm::ivec2 first, second, third;
    ASSERT_TRUE(atlas.Insert(10, 10, glyph.data(), 10, first));
    ASSERT_TRUE(atlas.Insert(10, 10, glyph.data(), 10, second));
    EXPECT_EQ(first, glm::ivec2(1, 1));
    // With padding the first glyph takes columns 0 to 11, so the second one's cell starts at 12
    // and its pixels at 13.
    EXPECT_EQ(second, glm::ivec2(13, 1));  // one pixel of padding each side
    // Ten glyphs in all. A 64-pixel row holds five cells of 12, so they need two rows, or 24
    // pixels, which is more than the initial 16.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(atlas.Insert(10, 10, glyph.data(), 10, third));
    EXPECT_GT(atlas.GetHeight(), 16);  // grew
    // Growing must keep the pixels already stored and their positions, since earlier glyphs still
    // refer to them.
    EXPECT_EQ(atlas.GetPixels()[static_cast<size_t>(first.y * atlas.GetWidth() + first.x)], 200);
    // The corner lies in the first glyph's padding and stays empty, so neighbouring ink does not
    // bleed in.
    EXPECT_EQ(atlas.GetPixels()[0], 0);
    // Only the height can grow. The buffer holds just 100 bytes, so the refusal has to come before
    // any pixels are copied.
    EXPECT_FALSE(atlas.Insert(100, 10, glyph.data(), 10, third));  // wider than the atlas
}

}  // namespace
}  // namespace engine

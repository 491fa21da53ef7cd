// Lays out a string in a rectangle: glyph places from a font chain, word wrap (and wrap between Japanese
// characters), explicit line breaks and the nine alignments. Pure layout; Text turns it into quads.
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Font.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

struct TextLayoutSettings {
    int fontSize = 14;          // canvas units
    float pixelScale = 1.0f;    // screen pixels per canvas unit: glyphs render at fontSize × pixelScale pixels
    glm::vec2 size{0.0f};       // the rectangle, canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;           // break lines that would pass the rectangle's width
    float lineSpacing = 1.0f;   // multiplies the font's line height
    // Shrink to fit: the largest size from fontSize down to minFontSize whose lines all fit the rectangle without
    // splitting a word (the smallest when none does).
    bool bestFit = false;
    int minFontSize = 10;
};

struct LaidOutGlyph {
    const Font::Glyph* glyph = nullptr;  // owned by the font's cache; valid while the font lives
    int line = 0;
    // The bitmap's quad relative to the rectangle's bottom-left corner, canvas units (empty for blanks).
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    [[nodiscard]] bool IsVisible() const { return glyph && glyph->inAtlas && glyph->size.x > 0 && glyph->size.y > 0; }
};

struct TextLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    float width = 0.0f;     // canvas units, trailing spaces left out
    float baseline = 0.0f;  // canvas units above the rectangle's bottom
};

struct TextLayout {
    // Every character except line breaks, in text order (spaces included, with empty quads).
    std::vector<LaidOutGlyph> glyphs;
    std::vector<TextLine> lines;
    int missingGlyphs = 0;  // characters no face of the chain has
    int pixelSize = 0;
    int fontSize = 0;        // canvas units: the settings' size, or the one best fit chose
    bool splitWord = false;  // a word (not a run of Japanese) was broken because it is wider than the rectangle

    [[nodiscard]] static TextLayout Build(Font& font, std::u32string_view text, const TextLayoutSettings& settings);
    // The widest line and the height of all lines, canvas units.
    [[nodiscard]] glm::vec2 GetExtent() const { return extent; }
    // Every line within `size` (canvas units) and no word split.
    [[nodiscard]] bool Fits(glm::vec2 size) const;

    glm::vec2 extent{0.0f};
};

}  // namespace engine

// Text labels: cached layout and glyph quads on the font's atlas.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Turns a label's text into glyph quads by way of a layout kept between calls. BuildMesh asks
// GetLayout, which gathers settings from the label, its rectangle, its canvas and the shared size
// scale, and lays the text out again only when the text, font or settings differ from the cached
// ones. SameSettings makes part of that decision, so a field added to TextLayoutSettings must be
// compared here too, or a change to it would leave a stale layout in use.
bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.fontSize == b.fontSize && a.pixelScale == b.pixelScale && a.size == b.size && a.alignment == b.alignment &&
           a.wrap == b.wrap && a.lineSpacing == b.lineSpacing && a.bestFit == b.bestFit &&
           a.minFontSize == b.minFontSize;
}

float sizeScale = 1.0f;

}  // namespace

// Zero, negative and NaN scales all fall back to 1. Labels are not told of the change: the scale
// feeds the settings that GetLayout compares, so its next call notices.
void Text::SetSizeScale(float scale) { sizeScale = scale > 0.0f ? scale : 1.0f; }

float Text::SizeScale() { return sizeScale; }

void Text::DescribeFields(FieldList<Text>& f) {
    f.Field<Color>("color", &Text::color)
        .Field<bool>("raycastTarget", &Text::raycastTarget)
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize);
}

Font* Text::GetFont() const { return font ? font.get() : Font::Default().get(); }

const TextLayout& Text::GetLayout() const {
    Font* chosen = GetFont();
    const RectTransform* rect = GetRectTransform();
    const Canvas* canvas = GetCanvas();
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.bestFit = bestFit;
    settings.minFontSize = minFontSize;
    if (sizeScale != 1.0f) {
        // A fontSize of 14 at scale 1.25 gives 17.5, rounded to 18; best fit then searches from 18
        // down to 14 unless the label has its own floor.
        settings.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * sizeScale)));
        // Larger where it fits: a label that best-fits keeps its floor, any other never gets smaller than it was.
        if (!bestFit) settings.minFontSize = fontSize;
        settings.bestFit = true;
    }
    settings.pixelScale = canvas ? canvas->GetScaleFactor() : 1.0f;
    settings.size = rect ? rect->GetSize() : glm::vec2(0.0f);
    settings.alignment = alignment;
    settings.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    settings.lineSpacing = lineSpacing;
    // Fonts are compared by address, so choosing another font object rebuilds the layout even when
    // the text is the same.
    if (!cache.valid || cache.text != text || cache.font != chosen || !SameSettings(cache.settings, settings)) {
        cache.layout = chosen ? TextLayout::Build(*chosen, DecodeUtf8(text), settings) : TextLayout();
        cache.text = text;
        cache.font = chosen;
        cache.settings = settings;
        cache.valid = true;
    }
    return cache.layout;
}

void Text::BuildMesh(UiMesh& mesh, float alpha) const {
    const RectTransform* rect = GetRectTransform();
    Font* chosen = GetFont();
    if (!rect || !chosen || text.empty()) return;
    // The layout must come first: best fit may have picked a smaller size, and its pixelSize
    // selects the atlas that holds these glyphs.
    const TextLayout& layout = GetLayout();
    const GlyphAtlas& atlas = chosen->GetAtlas(layout.pixelSize);
    const glm::vec2 origin = rect->GetRect().Min();
    const Color c = VertexColor(alpha);
    for (const LaidOutGlyph& g : layout.glyphs) {
        if (!g.IsVisible()) continue;
        const glm::vec2 a = origin + g.min, b = origin + g.max;
        // Atlas pixels, not fractions: a later label may still grow the atlas this frame.
        const float u0 = static_cast<float>(g.glyph->atlasPosition.x);
        const float v0 = static_cast<float>(g.glyph->atlasPosition.y);
        const float u1 = static_cast<float>(g.glyph->atlasPosition.x + g.glyph->size.x);
        const float v1 = static_cast<float>(g.glyph->atlasPosition.y + g.glyph->size.y);
        // Corners go bottom left, top left, top right, bottom right. The glyph's first atlas row,
        // v0, belongs to its top edge, hence v1 at a.y.
        AddLocalQuad(mesh, {glm::vec2(a.x, a.y), glm::vec2(a.x, b.y), glm::vec2(b.x, b.y), glm::vec2(b.x, a.y)},
                     {glm::vec2(u0, v1), glm::vec2(u0, v0), glm::vec2(u1, v0), glm::vec2(u1, v1)}, c, nullptr, &atlas);
    }
}

}  // namespace engine

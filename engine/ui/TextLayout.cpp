// Line breaking and alignment of glyph runs.
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces between words: a line may break between any two of their characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing marks that must not start a line, and opening ones that must not end it.
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t marks[] = {U'、', U'。', U'，', U'．', U'」', U'』', U'）', U'］', U'｝', U'〉', U'》',
                                         U'！', U'？', U'ー', U'ゃ', U'ゅ', U'ょ', U'っ', U'ャ', U'ュ', U'ョ', U'ッ',
                                         U'!', U'?', U',', U'.', U')', U':', U';'};
    return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}
bool NoBreakAfter(char32_t c) {
    static constexpr char32_t marks[] = {U'「', U'『', U'（', U'［', U'｛', U'〈', U'《', U'('};
    return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}

bool CanBreakBetween(char32_t before, char32_t after) {
    if (IsSpace(after)) return false;  // spaces stay at the end of the line they follow
    if (IsSpace(before)) return true;
    return (IsCjk(before) || IsCjk(after)) && !NoBreakBefore(after) && !NoBreakAfter(before);
}

struct Placed {
    const Font::Glyph* glyph;
    char32_t codepoint;
    float x;  // pen position on the line, pixels
};

float LineWidth(const std::vector<Placed>& line) {
    for (auto it = line.rbegin(); it != line.rend(); ++it) {
        if (!IsSpace(it->codepoint)) return it->x + it->glyph->advance;
    }
    return 0.0f;
}

TextLayout BuildAtSize(Font& font, std::u32string_view text, const TextLayoutSettings& settings) {
    TextLayout layout;
    layout.fontSize = settings.fontSize;
    const float scale = settings.pixelScale > 0.0f ? settings.pixelScale : 1.0f;
    layout.pixelSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(settings.fontSize) * scale)), 1, 512);
    const float maxWidth = settings.size.x * scale;
    if (text.empty()) return layout;

    // 1. Break into lines, in pixels.
    std::vector<std::vector<Placed>> lines(1);
    float pen = 0.0f;
    size_t lastBreak = 0;  // a new line may start at this index of the current line (0: no opportunity yet)
    for (char32_t c : text) {
        std::vector<Placed>* line = &lines.back();
        if (c == U'\n') {
            lines.emplace_back();
            pen = 0.0f;
            lastBreak = 0;
            continue;
        }
        if (c == U'\r') continue;
        const Font::Glyph& glyph = font.GetGlyph(c, layout.pixelSize);
        layout.missingGlyphs += glyph.missing ? 1 : 0;
        if (settings.wrap && !IsSpace(c) && !line->empty() && pen + glyph.advance > maxWidth + 0.01f) {
            // Break before this character when allowed, else at the last opportunity, else inside the word.
            size_t at = line->size();
            if (!CanBreakBetween(line->back().codepoint, c)) {
                if (lastBreak > 0) {
                    at = lastBreak;
                } else {
                    layout.splitWord = true;
                }
            }
            std::vector<Placed> carried(line->begin() + static_cast<std::ptrdiff_t>(at), line->end());
            line->resize(at);
            const float shift = carried.empty() ? pen : carried.front().x;
            for (Placed& p : carried) p.x -= shift;
            pen -= shift;
            lines.push_back(std::move(carried));
            line = &lines.back();
            lastBreak = 0;
        }
        if (!line->empty() && CanBreakBetween(line->back().codepoint, c)) lastBreak = line->size();
        line->push_back({&glyph, c, pen});
        pen += glyph.advance;
    }

    // 2. Align the block and each line, on whole pixels so glyphs sit on the pixel grid.
    const Font::Metrics metrics = font.GetMetrics(layout.pixelSize);
    const float lineStep = metrics.lineHeight * settings.lineSpacing;
    const float blockHeight = (metrics.ascender - metrics.descender) + lineStep * static_cast<float>(lines.size() - 1);
    const float height = settings.size.y * scale;
    const int anchor = static_cast<int>(settings.alignment);
    const int row = anchor / 3, column = anchor % 3;
    const float top = row == 0 ? height : (row == 1 ? (height + blockHeight) * 0.5f : blockHeight);
    float widest = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = LineWidth(lines[i]);
        widest = std::max(widest, width);
        const float left = std::round(column == 0 ? 0.0f : (column == 1 ? (maxWidth - width) * 0.5f : maxWidth - width));
        const float baseline = std::round(top - metrics.ascender - lineStep * static_cast<float>(i));
        TextLine info;
        info.firstGlyph = static_cast<int>(layout.glyphs.size());
        info.glyphCount = static_cast<int>(lines[i].size());
        info.width = width / scale;
        info.baseline = baseline / scale;
        layout.lines.push_back(info);
        for (const Placed& p : lines[i]) {
            LaidOutGlyph out;
            out.glyph = p.glyph;
            out.line = static_cast<int>(i);
            const float x0 = left + std::round(p.x) + static_cast<float>(p.glyph->bearing.x);
            const float y1 = baseline + static_cast<float>(p.glyph->bearing.y);
            out.min = glm::vec2(x0, y1 - static_cast<float>(p.glyph->size.y)) / scale;
            out.max = glm::vec2(x0 + static_cast<float>(p.glyph->size.x), y1) / scale;
            layout.glyphs.push_back(out);
        }
    }
    layout.extent = glm::vec2(widest, blockHeight) / scale;
    return layout;
}

}  // namespace

bool TextLayout::Fits(glm::vec2 size) const {
    // Half a pixel of slack: sizes are rounded to whole pixels.
    constexpr float slack = 0.5f;
    return !splitWord && extent.x <= size.x + slack && extent.y <= size.y + slack;
}

TextLayout TextLayout::Build(Font& font, std::u32string_view text, const TextLayoutSettings& settings) {
    TextLayout full = BuildAtSize(font, text, settings);
    const bool hasRectangle = settings.size.x > 0.0f && settings.size.y > 0.0f;
    if (!settings.bestFit || !hasRectangle || settings.minFontSize >= settings.fontSize || full.Fits(settings.size)) {
        return full;
    }
    // A smaller size never needs more room, so the largest size that fits is found by halving the range.
    TextLayoutSettings trial = settings;
    int low = std::max(1, settings.minFontSize), high = settings.fontSize - 1;
    std::optional<TextLayout> best;
    while (low <= high) {
        trial.fontSize = low + (high - low) / 2;
        TextLayout layout = BuildAtSize(font, text, trial);
        if (layout.Fits(settings.size)) {
            best = std::move(layout);
            low = trial.fontSize + 1;
        } else {
            high = trial.fontSize - 1;
        }
    }
    if (best) return std::move(*best);
    trial.fontSize = std::max(1, settings.minFontSize);
    return BuildAtSize(font, text, trial);
}

}  // namespace engine

// Row packing of glyph images.
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
// Packs glyph bitmaps left to right in rows of one coverage image, starting a new row below the
// tallest glyph when the current one is full. Insert works on the last row alone and does not go
// back to gaps in earlier ones. The counter here gives each constructed atlas its serial.
unsigned long long nextSerial = 1;  // main thread only, like fonts
}  // namespace

GlyphAtlas::GlyphAtlas(int atlasWidth, int atlasHeight)
    : width(std::clamp(atlasWidth, 16, kMaximumSize)), height(std::clamp(atlasHeight, 16, kMaximumSize)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0), serial(nextSerial++) {}

bool GlyphAtlas::Insert(int glyphWidth, int glyphHeight, const std::uint8_t* coverage, int pitch, glm::ivec2& at) {
    const int paddedWidth = glyphWidth + 2 * kPadding, paddedHeight = glyphHeight + 2 * kPadding;
    if (paddedWidth > width) return false;
    if (shelfX + paddedWidth > width) {  // next row
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + paddedHeight > height) {
        int grown = height;
        while (shelfY + paddedHeight > grown && grown < kMaximumSize) grown = std::min(grown * 2, kMaximumSize);
        if (shelfY + paddedHeight > grown) return false;
        // The width stays fixed, so rows added at the end leave stored pixels at their index. With
        // height 128, shelfY 120 and a padded height of 22, the need is 142 and the atlas doubles
        // to 256.
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(grown), 0);
        height = grown;
    }
    at = {shelfX + kPadding, shelfY + kPadding};
    for (int row = 0; row < glyphHeight; ++row) {
        // Source rows step by pitch and atlas rows by width, so filler bytes at the end of a
        // source row are left behind.
        std::memcpy(&pixels[static_cast<size_t>(at.y + row) * static_cast<size_t>(width) + static_cast<size_t>(at.x)],
                    coverage + static_cast<std::ptrdiff_t>(row) * pitch, static_cast<size_t>(glyphWidth));
    }
    shelfX += paddedWidth;
    shelfHeight = std::max(shelfHeight, paddedHeight);
    ++version;
    return true;
}

}  // namespace engine

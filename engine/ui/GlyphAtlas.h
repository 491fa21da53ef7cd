// The glyph images of one font at one pixel size, packed in rows into a single coverage (alpha) image that
// the renderer uploads as one texture, so a whole label draws from one texture.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 512, int height = 128);

    // Copies a width × height coverage image (rows `pitch` bytes apart, top row first) into a free place and
    // returns its top-left pixel; false when the atlas would exceed kMaximumSize. Grows downwards as needed, so
    // places already handed out stay valid (their texture coordinates change with the height).
    bool Insert(int width, int height, const std::uint8_t* coverage, int pitch, glm::ivec2& at);

    [[nodiscard]] int GetWidth() const { return width; }
    [[nodiscard]] int GetHeight() const { return height; }
    // width × height bytes, top row first.
    [[nodiscard]] const std::vector<std::uint8_t>& GetPixels() const { return pixels; }
    // Grows with every change, so a texture copy knows when to refresh.
    [[nodiscard]] unsigned long long GetVersion() const { return version; }
    // Unique in the process, so texture copies are never mistaken for another atlas at a reused address.
    [[nodiscard]] unsigned long long GetSerial() const { return serial; }

    static constexpr int kMaximumSize = 4096;
    static constexpr int kPadding = 1;  // empty pixels around each glyph, so filtering never bleeds

private:
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
    int shelfX = 0;       // where the next glyph goes on the current row
    int shelfY = 0;       // top of the current row
    int shelfHeight = 0;  // tallest glyph on the current row
    unsigned long long version = 1;
    unsigned long long serial;
};

}  // namespace engine

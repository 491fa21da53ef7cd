// An RGBA8 picture read back from a framebuffer: pixel checks in tests and PNG screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top

    // Reads the bound framebuffer's `width` × `height` pixels (flipped so row 0 is the top). Needs a GL context.
    [[nodiscard]] static Image ReadFramebuffer(unsigned framebuffer, int width, int height);

    // The pixel at x from the left, y from the top, as 0..1 channels.
    [[nodiscard]] Color At(int x, int y) const;
    // Mean colour of a rectangle (clipped to the picture): sturdier than one pixel in tests.
    [[nodiscard]] Color Average(int x, int y, int w, int h) const;
    // Writes a PNG (stb_image_write); false with a log line on failure.
    [[nodiscard]] bool SavePng(const std::filesystem::path& file) const;
};

}  // namespace engine

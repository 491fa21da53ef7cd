// Framebuffer read-back and PNG writing.
#include "engine/render/Image.h"

#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

// Copies a GL framebuffer into an RGBA image in memory, samples and averages its colours, and
// writes it as a PNG. Pixels are four bytes each, top row first and without padding between rows,
// and the other methods index or pass on the array on that basis. Reading needs a current GL
// context and leaves the given framebuffer bound; the rest makes no GL calls.
Image Image::ReadFramebuffer(unsigned framebuffer, int width, int height) {
    Image image;
    image.width = std::max(0, width);
    image.height = std::max(0, height);
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<size_t>(image.height));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    // glReadPixels delivers the bottom row first, so rows are copied in reverse: at height 3, row
    // 0 comes from source row 2.
    for (int row = 0; row < image.height; ++row) {
        std::memcpy(&image.rgba[static_cast<size_t>(row) * rowBytes],
                    &bottomUp[static_cast<size_t>(image.height - 1 - row) * rowBytes], rowBytes);
    }
    return image;
}

Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Image::Average(int x, int y, int w, int h) const {
    // Only the part inside the image counts: x -2 with w 5 averages columns 0 to 2. A rectangle
    // with no overlap gives Color::Clear().
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width, x + w), y1 = std::min(height, y + h);
    double sum[4] = {0, 0, 0, 0};
    int count = 0;
    for (int row = y0; row < y1; ++row) {
        for (int column = x0; column < x1; ++column) {
            const Color c = At(column, row);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            sum[3] += c.a;
            ++count;
        }
    }
    if (count == 0) return Color::Clear();
    return {static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count), static_cast<float>(sum[2] / count),
            static_cast<float>(sum[3] / count)};
}

bool Image::SavePng(const std::filesystem::path& file) const {
    // A failure to create the folder is not reported by itself; the PNG write decides the result.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    if (width <= 0 || height <= 0 ||
        !stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("screenshot '" + file.string() + "' could not be written");
        return false;
    }
    return true;
}

}  // namespace engine

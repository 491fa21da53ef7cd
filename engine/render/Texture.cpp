// Texture pixels, decoding through stb_image, and the lazy GL upload.
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/GpuGeneration.h"

namespace engine {

// Holds an image as RGBA8 bytes in memory and mirrors it to GL on demand. Writes to the pixels
// touch only memory and raise `version`; GetGLHandle compares that with `uploadedVersion` and
// sends the whole image again when they differ. The same counter discards the remembered answers
// of IsOpaqueWithin, by which SpriteBatch decides what can be drawn without blending. `filter`,
// `wrap` and `mipmaps` do not raise it and are applied during an upload, so set them before the
// first GetGLHandle.
Texture::Texture(int w, int h, std::vector<std::uint8_t> data) : width(std::max(1, w)), height(std::max(1, h)), pixels(std::move(data)) {
    // Forces the buffer to exactly 4 bytes per pixel, which the index arithmetic elsewhere relies
    // on. Short data is padded with transparent black and long data is cut.
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

Texture::~Texture() {
    // Only delete what belongs to the context that is current; older copies died with their context.
    if (handle && contextGeneration == GpuGeneration::Current()) glDeleteTextures(1, &handle);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image return RGBA whatever the file holds; `channels` receives the
    // file's own count and is not used for the size.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("texture '" + file.string() + "' could not be read: " + stbi_failure_reason());
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    auto texture = std::make_shared<Texture>(w, h, std::move(pixels));
    texture->name = file.filename().string();
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto texture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{r, g, b, a});
    texture->filter = Filter::Nearest;
    return texture;
}

std::uint32_t Texture::GetPixel(int x, int y) const {
    if (!VELMORA_ASSERT(x >= 0 && y >= 0 && x < width && y < height, "pixel outside the texture")) return 0;
    const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    // Red ends up in the highest byte and alpha in the lowest, so opaque red reads as 0xFF0000FF.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

bool Texture::IsOpaqueWithin(float u0, float v0, float u1, float v1) const {
    // One NaN or infinity makes the sum non-finite, so a single test covers all four values before
    // the casts to int, which are undefined for them.
    if (mipmaps || !std::isfinite(u0 + v0 + u1 + v1)) return false;
    // One texel of margin covers what bilinear filtering blends in at the rectangle's edges.
    int x0 = static_cast<int>(std::floor(std::min(u0, u1) * static_cast<float>(width))) - 1;
    // The upper bounds are exclusive. With width 64 and u from 0.25 to 0.5, x0 is 15 and x1 is 33,
    // so columns 15 to 32 are checked.
    int x1 = static_cast<int>(std::ceil(std::max(u0, u1) * static_cast<float>(width))) + 1;
    int y0 = static_cast<int>(std::floor(std::min(v0, v1) * static_cast<float>(height))) - 1;
    int y1 = static_cast<int>(std::ceil(std::max(v0, v1) * static_cast<float>(height))) + 1;
    // A repeating texture reads the opposite edge past its own; a clamped one reads its edge again.
    if (wrap == Wrap::Repeat && (x0 < 0 || y0 < 0 || x1 > width || y1 > height)) return false;
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    // A rectangle far outside the image clamps to nothing: u from 2 to 3 at width 64 gives 64 for
    // both bounds, and the answer is no.
    if (x0 >= x1 || y0 >= y1) return false;
    // Remembered answers hold only for the pixels they were computed from.
    if (answersVersion != version) {
        opaqueAnswers.clear();
        answersVersion = version;
    }
    for (const OpaqueAnswer& answer : opaqueAnswers) {
        if (answer.x0 == x0 && answer.y0 == y0 && answer.x1 == x1 && answer.y1 == y1) return answer.opaque;
    }
    bool opaque = true;
    for (int y = y0; y < y1 && opaque; ++y) {
        const std::uint8_t* row = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width)) * 4];
        for (int x = x0; x < x1; ++x) {
            // Byte 3 of each pixel is its alpha; the first one below 255 settles the answer and
            // ends both loops.
            if (row[static_cast<size_t>(x) * 4 + 3] != 255) {
                opaque = false;
                break;
            }
        }
    }
    constexpr size_t kAnswersKept = 32;  // a texture whose sampled part keeps moving asks anew, within bounds
    if (opaqueAnswers.size() >= kAnswersKept) opaqueAnswers.clear();
    opaqueAnswers.push_back({x0, y0, x1, y1, opaque});
    return opaque;
}

void Texture::SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> newPixels) {
    width = std::max(1, newWidth);
    height = std::max(1, newHeight);
    pixels = std::move(newPixels);
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Without this step GetGLHandle would keep the old image and IsOpaqueWithin its old answers.
    ++version;
}

void Texture::WriteRegion(int x, int y, int regionWidth, int regionHeight, const std::uint8_t* rgba) {
    // Clips the target and skips the same amount in the source. With x = -2 and a region 5 wide,
    // columns 0 to 2 are written, starting at the third pixel of each source row. `rgba` must hold
    // the full unclipped region, with rows tightly packed.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width, x + regionWidth), y1 = std::min(height, y + regionHeight);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* source = rgba + (static_cast<size_t>(row - y) * static_cast<size_t>(regionWidth) + static_cast<size_t>(x0 - x)) * 4;
        std::uint8_t* target = &pixels[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x0)) * 4];
        std::memcpy(target, source, static_cast<size_t>(x1 - x0) * 4);
    }
    ++version;
}

unsigned Texture::GetGLHandle() {
    if (contextGeneration != GpuGeneration::Current()) {
        // The old name went with its context, so it is forgotten rather than deleted, and a new
        // one is made below.
        handle = 0;
        uploadedVersion = 0;
    }
    if (handle && uploadedVersion == version) return handle;
    if (!handle) {
        glGenTextures(1, &handle);
        contextGeneration = GpuGeneration::Current();
    }
    glBindTexture(GL_TEXTURE_2D, handle);
    // Rows are tightly packed, so GL must not expect padding, whatever alignment was set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const bool linear = filter == Filter::Linear;
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // Without mipmaps the filter must be one that ignores them: GL's default minifying filter
    // expects a full chain and would treat the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? (linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrapMode = wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    uploadedVersion = version;
    return handle;
}

void Texture::ForgetGLHandle() {
    // With the handle at 0 the destructor deletes nothing, and the next GetGLHandle creates and
    // fills a new texture from the CPU pixels.
    handle = 0;
    uploadedVersion = 0;
}

}  // namespace engine

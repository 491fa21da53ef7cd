// A 2D texture: RGBA8 pixels kept on the CPU, uploaded to GL lazily on first use and again after each change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { Clamp, Repeat };

    // A width × height texture of RGBA8 pixels, rows from the top of the image; `pixels` holds 4·w·h bytes
    // (empty means transparent black).
    Texture(int width, int height, std::vector<std::uint8_t> pixels = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes a PNG/JPEG/TGA file (stb_image); null with a log line when it cannot be read.
    [[nodiscard]] static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file);
    // A 1×1 texture of one colour (white is what untextured materials sample).
    [[nodiscard]] static std::shared_ptr<Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

    [[nodiscard]] int GetWidth() const { return width; }
    [[nodiscard]] int GetHeight() const { return height; }
    [[nodiscard]] const std::vector<std::uint8_t>& GetPixels() const { return pixels; }
    // RGBA of one pixel (x from the left, y from the top).
    [[nodiscard]] std::uint32_t GetPixel(int x, int y) const;

    // Whether everything filtered sampling can read inside the uv rectangle (u0, v0, u1, v1 in any order; v = 0 is
    // the top row) is fully opaque: the texels it covers and one more on each side. Mipmapped textures answer no,
    // since their smaller levels blend texels from further away.
    [[nodiscard]] bool IsOpaqueWithin(float u0, float v0, float u1, float v1) const;

    // Replaces every pixel (the size may change); the GL copy follows on next use.
    void SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> newPixels);
    // Writes a sub-rectangle of RGBA8 rows (a glyph into an atlas); clipped to the texture.
    void WriteRegion(int x, int y, int regionWidth, int regionHeight, const std::uint8_t* rgba);

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Clamp;
    bool mipmaps = false;  // for textures seen at a slant on the ground (bilinear within the nearest level: cheap on software GL)
    std::string name;      // the resource path, for logs

    // The GL texture name, uploading first if the pixels changed. Needs a current GL context.
    [[nodiscard]] unsigned GetGLHandle();
    // Drops the GL copy without GL calls (after the context that owned it is gone).
    void ForgetGLHandle();

private:
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
    unsigned handle = 0;
    unsigned long long version = 1;
    unsigned long long uploadedVersion = 0;
    unsigned long long contextGeneration = 0;
    // Answers given for the pixels' current version, by texel rectangle: the interface asks about the same few
    // (a sprite, its nine slices) every frame.
    struct OpaqueAnswer {
        int x0, y0, x1, y1;
        bool opaque;
    };
    mutable std::vector<OpaqueAnswer> opaqueAnswers;
    mutable unsigned long long answersVersion = 0;
};

}  // namespace engine

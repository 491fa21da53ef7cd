// A TrueType font chain through FreeType: faces tried in order for each character, so Latin text draws from
// the first face and characters it lacks (Japanese, say) from the next. Glyphs are rendered on first use into
// one GlyphAtlas per pixel size. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/GlyphAtlas.h"

namespace engine {

class Font {
public:
    struct Glyph {
        char32_t codepoint = 0;
        bool missing = false;      // no face has it: the first face's "missing" box is drawn
        int face = 0;              // which face of the chain drew it
        glm::ivec2 size{0};        // bitmap pixels (0 for blanks such as spaces)
        glm::ivec2 bearing{0};     // from the pen to the bitmap's left edge, and up from the baseline to its top
        float advance = 0.0f;      // pixels the pen moves on
        glm::ivec2 atlasPosition{0};  // top-left pixel of the bitmap in the atlas
        bool inAtlas = false;
    };
    struct Metrics {
        float ascender = 0.0f;    // pixels above the baseline
        float descender = 0.0f;   // pixels below it (negative)
        float lineHeight = 0.0f;  // baseline to baseline
    };

    // Opens every face file; null with `error` naming the file when one cannot be opened.
    [[nodiscard]] static std::shared_ptr<Font> Load(const std::vector<std::filesystem::path>& faceFiles, std::string& error);
    // The interface's default chain: the resource "Fonts/Default" when it exists, else the system's DejaVu Sans
    // then VL Gothic (Japanese). Null, with one log line, when neither can be opened.
    [[nodiscard]] static std::shared_ptr<Font> Default();
    // The system faces behind the default chain.
    [[nodiscard]] static std::vector<std::filesystem::path> SystemFaceFiles();
    // Reads a font resource: a ".json" file {"faces": ["file", ...]} (paths relative to the data folder or
    // absolute), or a ".ttf"/".otf" file followed by the system faces as fallbacks.
    [[nodiscard]] static std::shared_ptr<Font> LoadResource(std::string_view path);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The glyph at a pixel size (1..512), rendered into that size's atlas on first use.
    [[nodiscard]] const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    [[nodiscard]] Metrics GetMetrics(int pixelSize);
    [[nodiscard]] const GlyphAtlas& GetAtlas(int pixelSize);
    // Whether some face of the chain has the character.
    [[nodiscard]] bool HasCharacter(char32_t codepoint) const;
    [[nodiscard]] int GetFaceCount() const;
    [[nodiscard]] std::string GetFamilyName(int face) const;

    std::string name;

private:
    struct Impl;
    struct SizeCache {
        explicit SizeCache(int atlasWidth) : atlas(atlasWidth) {}
        GlyphAtlas atlas;
        std::unordered_map<char32_t, Glyph> glyphs;
        Metrics metrics;
        bool metricsKnown = false;
    };
    Font();
    SizeCache& CacheFor(int pixelSize);
    void SetSize(int face, int pixelSize);

    std::unique_ptr<Impl> impl;
    std::map<int, std::unique_ptr<SizeCache>> sizes;
};

}  // namespace engine

// FreeType faces, glyph rendering into atlases, and the default font chain.
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

// Opens a chain of FreeType faces and renders characters on demand, taking each from the first
// face that has it. Every pixel size has its own cache of metrics, glyphs and atlas, filled as
// text asks for them. Sizes are clamped to 1 to 512 before the lookup, so metrics, glyphs and
// atlas of one request share a cache. The faces are shared by all sizes, so SetSize must run
// before a face is measured or rendered.
struct Font::Impl {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
    std::vector<int> faceSizes;  // pixel size each face is set to now
    bool reportedFull = false;

    ~Impl() {
        // Faces go before the library, because closing the library frees the faces it still owns.
        for (FT_Face face : faces) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::Font() : impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::vector<std::filesystem::path>& faceFiles, std::string& error) {
    if (faceFiles.empty()) {
        error = "a font needs at least one face file";
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    if (FT_Init_FreeType(&font->impl->library) != 0) {
        error = "FreeType could not start";
        return nullptr;
    }
    // One file that does not open fails the whole font; the faces opened so far are closed when
    // `font` goes out of scope.
    for (const std::filesystem::path& file : faceFiles) {
        FT_Face face = nullptr;
        if (FT_New_Face(font->impl->library, file.c_str(), 0, &face) != 0) {
            error = file.string() + ": not a font FreeType can open";
            return nullptr;
        }
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        font->impl->faces.push_back(face);
        // Zero means no size set yet. Requests are at least 1, so the first SetSize always reaches
        // FreeType.
        font->impl->faceSizes.push_back(0);
    }
    font->name = faceFiles.front().stem().string();
    return font;
}

std::vector<std::filesystem::path> Font::SystemFaceFiles() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"};
}

std::shared_ptr<Font> Font::LoadResource(std::string_view path) {
    const std::optional<std::filesystem::path> file = Resources::Locate(path, {".json", ".ttf", ".otf"});
    if (!file) return nullptr;
    std::vector<std::filesystem::path> faces;
    if (file->extension() == ".json") {
        std::ifstream stream(*file);
        // With exceptions switched off, broken JSON gives a discarded value, which fails the
        // is_object test below.
        const nlohmann::json document = nlohmann::json::parse(stream, nullptr, false);
        if (!document.is_object() || !document.contains("faces") || !document["faces"].is_array()) {
            Log::Error(file->string() + ": a font file needs \"faces\": [\"file\", ...]");
            return nullptr;
        }
        for (const nlohmann::json& entry : document["faces"]) {
            if (!entry.is_string()) {
                Log::Error(file->string() + ": each face is a file name");
                return nullptr;
            }
            const std::filesystem::path face = entry.get<std::string>();
            // Relative names count from the data root, not from the folder of the JSON file.
            faces.push_back(face.is_absolute() ? face : Resources::GetDataRoot() / face);
        }
    } else {
        faces.push_back(*file);
        // A single font file gets the system faces behind it, for characters it lacks.
        for (const std::filesystem::path& fallback : SystemFaceFiles()) faces.push_back(fallback);
    }
    std::string error;
    std::shared_ptr<Font> font = Load(faces, error);
    if (!font) Log::Error(file->string() + ": " + error);
    // Replaces the file stem set by Load with the resource path that was asked for.
    if (font) font->name = std::string(path);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // Runs once, on first use. A null result is kept as well, so a failed load is not tried again.
    static std::shared_ptr<Font> font = [] {
        if (Resources::Locate("Fonts/Default", {".json", ".ttf", ".otf"})) {
            if (std::shared_ptr<Font> fromData = LoadResource("Fonts/Default")) return fromData;
        }
        std::string error;
        std::shared_ptr<Font> system = Load(SystemFaceFiles(), error);
        if (!system) Log::Error("Font: no default font: " + error);
        return system;
    }();
    return font;
}

int Font::GetFaceCount() const { return static_cast<int>(impl->faces.size()); }

std::string Font::GetFamilyName(int face) const {
    // at() throws for an index outside the chain; a negative one turns into a huge number and
    // throws too.
    const FT_Face f = impl->faces.at(static_cast<size_t>(face));
    return f->family_name ? f->family_name : "";
}

bool Font::HasCharacter(char32_t codepoint) const {
    return std::any_of(impl->faces.begin(), impl->faces.end(),
                       [&](FT_Face face) { return FT_Get_Char_Index(face, codepoint) != 0; });
}

// A face holds one active size at a time, so the last one is remembered and FreeType is called
// only on a change.
void Font::SetSize(int face, int pixelSize) {
    if (impl->faceSizes[static_cast<size_t>(face)] == pixelSize) return;
    FT_Set_Pixel_Sizes(impl->faces[static_cast<size_t>(face)], 0, static_cast<FT_UInt>(pixelSize));
    impl->faceSizes[static_cast<size_t>(face)] = pixelSize;
}

Font::SizeCache& Font::CacheFor(int pixelSize) {
    auto it = sizes.find(pixelSize);
    if (it != sizes.end()) return *it->second;
    // Size 48 still takes 512; 49 is the first to take 1024.
    auto cache = std::make_unique<SizeCache>(pixelSize > 48 ? 1024 : 512);
    // The cache lives on the heap, so this reference stays valid when its owner moves into the
    // map.
    SizeCache& reference = *cache;
    sizes.emplace(pixelSize, std::move(cache));
    return reference;
}

Font::Metrics Font::GetMetrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    SizeCache& cache = CacheFor(pixelSize);
    if (!cache.metricsKnown) {
        SetSize(0, pixelSize);
        const FT_Size_Metrics& m = impl->faces[0]->size->metrics;
        // FreeType gives these in 1/64 pixel, so an ascender of 960 becomes 15 pixels. They come
        // from the first face only, so fallback characters do not change the line height.
        cache.metrics = {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
                         static_cast<float>(m.height) / 64.0f};
        cache.metricsKnown = true;
    }
    return cache.metrics;
}

const GlyphAtlas& Font::GetAtlas(int pixelSize) { return CacheFor(std::clamp(pixelSize, 1, 512)).atlas; }

// Returns the cached glyph or renders it once for this size. A character no face has is drawn as
// the missing glyph and flagged as such.
const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    SizeCache& cache = CacheFor(pixelSize);
    auto found = cache.glyphs.find(codepoint);
    if (found != cache.glyphs.end()) return found->second;

    Glyph glyph;
    glyph.codepoint = codepoint;
    FT_UInt index = 0;
    for (size_t i = 0; i < impl->faces.size() && index == 0; ++i) {
        index = FT_Get_Char_Index(impl->faces[i], codepoint);
        if (index != 0) glyph.face = static_cast<int>(i);
    }
    glyph.missing = index == 0;  // index 0 of the first face is its "missing glyph" box
    SetSize(glyph.face, pixelSize);
    FT_Face face = impl->faces[static_cast<size_t>(glyph.face)];
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
        // The slot belongs to the face and is overwritten by the next glyph loaded from it, so
        // everything needed is read here.
        const FT_GlyphSlot slot = face->glyph;
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.bearing = {slot->bitmap_left, slot->bitmap_top};
        glyph.size = {static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows)};
        // A space has an advance but no bitmap, so it takes no room in the atlas.
        if (glyph.size.x > 0 && glyph.size.y > 0 && slot->bitmap.pitch > 0) {
            glyph.inAtlas = cache.atlas.Insert(glyph.size.x, glyph.size.y, slot->bitmap.buffer, slot->bitmap.pitch,
                                               glyph.atlasPosition);
            // Logged once per font, whichever size fills up first, so a full atlas does not flood
            // the log.
            if (!glyph.inAtlas && !impl->reportedFull) {
                impl->reportedFull = true;
                Log::Error("Font " + name + ": the glyph atlas of size " + std::to_string(pixelSize) + " is full");
            }
        }
    }
    // Stored even if rendering or the atlas insert failed, so that character is not tried again at
    // this size.
    return cache.glyphs.emplace(codepoint, glyph).first->second;
}

}  // namespace engine

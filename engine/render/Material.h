// A material: shader, base colour, main texture and named colour properties. Materials are shared assets:
// Resources::Load<Material>(path) returns one instance, so changing it (a new paint texture) changes every
// renderer that uses it, in every scene. Per-renderer colours go through MaterialPropertyBlock instead.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"

namespace engine {

class Shader;
class Texture;

class Material {
public:
    enum class RenderMode { Opaque, Transparent };

    // Default: the "Standard" lit shader, white, untextured.
    Material();
    explicit Material(std::shared_ptr<Shader> shader);
    // A copy is a separate material with the same values (for a renderer that wants its own).
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // Reads a material file (JSON): {"shader": "Standard", "color": [r,g,b,a] | "#rrggbb", "mainTexture":
    // "resource/path", "mainTextureScale": [x,y], "colors": {"_DiffuseColor": [...]}, "renderMode": "Transparent"}.
    // Null with a log line naming the file and the reason when it does not parse.
    [[nodiscard]] static std::shared_ptr<Material> LoadFile(const std::filesystem::path& file);

    std::string name;

    [[nodiscard]] const std::shared_ptr<Shader>& GetShader() const { return shader; }
    void SetShader(std::shared_ptr<Shader> value) { shader = std::move(value); }

    // The base colour, the colour property "_Color".
    [[nodiscard]] Color GetColor() const { return GetColor(kColorProperty); }
    void SetColor(const Color& color) { SetColor(kColorProperty, color); }
    // A named colour property; white when never set.
    [[nodiscard]] Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& color);
    [[nodiscard]] bool HasColor(std::string_view property) const;

    [[nodiscard]] const std::shared_ptr<Texture>& GetMainTexture() const { return mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture = std::move(texture); }
    glm::vec2 mainTextureScale{1.0f, 1.0f};
    glm::vec2 mainTextureOffset{0.0f, 0.0f};

    RenderMode renderMode = RenderMode::Opaque;

    // The properties the built-in shaders multiply into the surface colour.
    static constexpr std::string_view kColorProperty = "_Color";
    static constexpr std::string_view kDiffuseColorProperty = "_DiffuseColor";

private:
    std::shared_ptr<Shader> shader;
    std::map<std::string, Color, std::less<>> colors;
    std::shared_ptr<Texture> mainTexture;
};

// Colours one renderer overrides without touching its shared material: read the block, set, write it back.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, const Color& color);
    // The colour set in the block, if any.
    [[nodiscard]] std::optional<Color> FindColor(std::string_view property) const;
    // The block's colour, or white when the block has none (as common engines read an unset property).
    [[nodiscard]] Color GetColor(std::string_view property) const { return FindColor(property).value_or(Color::White()); }
    [[nodiscard]] bool IsEmpty() const { return colors.empty(); }
    void Clear() { colors.clear(); }

private:
    std::map<std::string, Color, std::less<>> colors;
};

}  // namespace engine

// Material properties, property blocks and material files.
#include "engine/render/Material.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Colour values in material files use the prefab field syntax; no object context is needed for them.
class NoObjects final : public PrefabContext {
public:
    [[nodiscard]] GameObject* ResolveObject(const std::string&) const override { return nullptr; }
    [[nodiscard]] std::shared_ptr<void> LoadAsset(const std::type_info&, const std::string&) const override { return nullptr; }
};

// On failure the reason is left in `error`, which LoadFile puts after the key's name in its log
// line.
bool ReadColor(const nlohmann::json& value, Color& out, std::string& error) {
    NoObjects context;
    return FieldCodec<Color>::Read(value, out, context, error);
}

}  // namespace

// The lookup runs for each default-constructed material, so LoadFile starts from "Standard" even
// when the file names another shader.
Material::Material() : Material(Shader::Find("Standard")) {}
Material::Material(std::shared_ptr<Shader> value) : shader(std::move(value)) {}

// The map's std::less<> comparator lets find() take the string_view directly, so a lookup builds
// no std::string.
Color Material::GetColor(std::string_view property) const {
    auto it = colors.find(property);
    return it == colors.end() ? Color::White() : it->second;
}

// Only the first write of a property builds a std::string key; later writes change the stored
// colour in place.
void Material::SetColor(std::string_view property, const Color& color) {
    auto it = colors.find(property);
    if (it == colors.end()) colors.emplace(std::string(property), color);
    else it->second = color;
}

bool Material::HasColor(std::string_view property) const { return colors.find(property) != colors.end(); }

void MaterialPropertyBlock::SetColor(std::string_view property, const Color& color) {
    auto it = colors.find(property);
    if (it == colors.end()) colors.emplace(std::string(property), color);
    else it->second = color;
}

// An empty result tells "not overridden" apart from "overridden with white", which GetColor merges
// into one.
std::optional<Color> MaterialPropertyBlock::FindColor(std::string_view property) const {
    auto it = colors.find(property);
    if (it == colors.end()) return std::nullopt;
    return it->second;
}

// Parses the whole file first, then applies each key it finds over the defaults of a new material.
// Every key is optional, and keys not read here are ignored without a log line. The first bad
// value ends the load with null, so a caller gets a complete material or none.
std::shared_ptr<Material> Material::LoadFile(const std::filesystem::path& file) {
    std::ifstream stream(file);
    if (!stream) {
        Log::Error("material '" + file.string() + "' could not be opened");
        return nullptr;
    }
    std::stringstream text;
    text << stream.rdbuf();
    // The last argument turns exceptions off: a syntax error gives a discarded value, which the
    // check below turns into a log line.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    const std::string where = file.string();
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("material '" + where + "': not a JSON object");
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    material->name = file.stem().string();
    std::string error;
    // Logs and returns a nullptr that converts to the method's return type, so each check can end
    // with `return fail(...)`.
    auto fail = [&](const std::string& reason) {
        Log::Error("material '" + where + "': " + reason);
        return nullptr;
    };
    // The contains() test has to come first, because operator[] on a non-const object would insert
    // a null entry for a missing key.
    if (json.contains("shader")) {
        if (!json["shader"].is_string()) return fail("'shader' is not a name");
        auto shader = Shader::Find(json["shader"].get<std::string>());
        if (!shader) return fail("unknown shader '" + json["shader"].get<std::string>() + "'");
        material->SetShader(shader);
    }
    if (json.contains("color")) {
        Color color;
        if (!ReadColor(json["color"], color, error)) return fail("'color': " + error);
        material->SetColor(color);
    }
    // Applied after "color", so a "_Color" entry in here replaces the colour set by that key.
    if (json.contains("colors")) {
        if (!json["colors"].is_object()) return fail("'colors' is not an object");
        for (const auto& [property, value] : json["colors"].items()) {
            Color color;
            if (!ReadColor(value, color, error)) return fail("'colors." + property + "': " + error);
            material->SetColor(property, color);
        }
    }
    if (json.contains("mainTexture")) {
        if (!json["mainTexture"].is_string()) return fail("'mainTexture' is not a resource path");
        auto texture = Resources::Load<Texture>(json["mainTexture"].get<std::string>());
        if (!texture) return fail("texture '" + json["mainTexture"].get<std::string>() + "' could not be loaded");
        material->SetMainTexture(texture);
    }
    for (const char* key : {"mainTextureScale", "mainTextureOffset"}) {
        if (!json.contains(key)) continue;
        glm::vec2 value;
        // Writes two floats starting at value.x, relying on x and y lying next to each other in
        // glm::vec2.
        if (!ReadFloats(json[key], &value.x, 2, error)) return fail(std::string("'") + key + "': " + error);
        (std::string(key) == "mainTextureScale" ? material->mainTextureScale : material->mainTextureOffset) = value;
    }
    if (json.contains("renderMode")) {
        const std::string mode = json["renderMode"].is_string() ? json["renderMode"].get<std::string>() : "";
        // Names must match exactly, case included: "transparent" is refused. Without the key the
        // material stays Opaque.
        if (mode == "Opaque") material->renderMode = RenderMode::Opaque;
        else if (mode == "Transparent") material->renderMode = RenderMode::Transparent;
        else return fail("'renderMode' must be \"Opaque\" or \"Transparent\"");
    }
    return material;
}

}  // namespace engine

// Sprites: texture coordinates of their parts.
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/Texture.h"

namespace engine {

// Builds sprites from a bare texture or a JSON description, and maps points of a sprite to texture
// coordinates. LoadResource looks for a description first and falls back to loading the path as a
// texture. Both routes go through Whole, so a sprite starts out covering its whole texture and the
// description's optional fields then replace parts of it. UvAt depends on the rect and textureSize
// set this way.
std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture> texture, int width, int height) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    // At least one pixel each way, because UvAt divides by these.
    sprite->textureSize = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
    sprite->rect = {0.0f, 0.0f, sprite->textureSize.x, sprite->textureSize.y};
    return sprite;
}

std::shared_ptr<Sprite> Sprite::LoadResource(std::string_view path) {
    const std::optional<std::filesystem::path> description = Resources::Locate(path, {".sprite"});
    if (!description) {
        std::shared_ptr<Texture> texture = Resources::Load<Texture>(path);
        if (!texture) return nullptr;
        std::shared_ptr<Sprite> sprite = Whole(texture, texture->GetWidth(), texture->GetHeight());
        sprite->name = std::string(path);
        return sprite;
    }
    std::ifstream stream(*description);
    // With exceptions turned off, malformed JSON gives a discarded value, which the is_object test
    // below turns into a logged failure.
    const nlohmann::json document = nlohmann::json::parse(stream, nullptr, false);
    auto fail = [&](const std::string& reason) -> std::shared_ptr<Sprite> {
        Log::Error(description->string() + ": " + reason);
        return nullptr;
    };
    if (!document.is_object() || !document.contains("texture") || !document["texture"].is_string()) {
        return fail("a sprite needs \"texture\": \"path\"");
    }
    std::shared_ptr<Texture> texture = Resources::Load<Texture>(document["texture"].get<std::string>());
    if (!texture) return fail("its texture cannot be loaded");
    std::shared_ptr<Sprite> sprite = Whole(texture, texture->GetWidth(), texture->GetHeight());
    sprite->name = std::string(path);
    std::string error;
    // ReadFloats fills x, y, z and w through a pointer to the first of them. A failure returns
    // null, so a half-written rect never reaches the caller.
    if (document.contains("rect") && !ReadFloats(document["rect"], &sprite->rect.x, 4, error)) return fail("rect: " + error);
    if (document.contains("border") && !ReadFloats(document["border"], &sprite->border.x, 4, error)) return fail("border: " + error);
    if (document.contains("pixelsPerUnit")) {
        if (!document["pixelsPerUnit"].is_number()) return fail("pixelsPerUnit: expected a number");
        sprite->pixelsPerUnit = document["pixelsPerUnit"].get<float>();
    }
    return sprite;
}

glm::vec2 Sprite::UvAt(const glm::vec2& fraction) const {
    // Texture rows run from the top; sprite fractions run from the bottom.
    const float x = rect.x + fraction.x * rect.z;
    // With rect.y 10 and height 20, the bottom (0) lands on row 30 and the top (1) on row 10.
    const float yFromTop = rect.y + (1.0f - fraction.y) * rect.w;
    return {x / textureSize.x, yFromTop / textureSize.y};
}

}  // namespace engine

// Sprites: texture coordinates of their parts.
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture> texture, int width, int height) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->textureSize = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
    sprite->rect = {0.0f, 0.0f, sprite->textureSize.x, sprite->textureSize.y};
    return sprite;
}

glm::vec2 Sprite::UvAt(const glm::vec2& fraction) const {
    // Texture rows run from the top; sprite fractions run from the bottom.
    const float x = rect.x + fraction.x * rect.z;
    const float yFromTop = rect.y + (1.0f - fraction.y) * rect.w;
    return {x / textureSize.x, yFromTop / textureSize.y};
}

}  // namespace engine

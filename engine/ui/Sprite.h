// A picture for interface images: a texture, the part of it the sprite covers, and the nine-slice border.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Texture;

struct Sprite {
    std::shared_ptr<Texture> texture;  // null draws the plain colour
    glm::vec2 textureSize{1.0f};       // the texture's pixels
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y (from the top left), width, height in texture pixels
    // Nine-slice border in sprite pixels: left, bottom, right, top; the corners keep their size when sliced.
    glm::vec4 border{0.0f};
    float pixelsPerUnit = 100.0f;
    std::string name;

    // A sprite covering a whole texture of the given size.
    [[nodiscard]] static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture, int width, int height);
    // A sprite resource: "<path>.sprite", JSON {"texture": "UI/Sprites/Panel", "rect": [x, y, w, h],
    // "border": [left, bottom, right, top], "pixelsPerUnit": 100} (all but "texture" optional), or else the
    // whole texture at the path. Null, with one log line, when the texture cannot be loaded or the file is bad.
    [[nodiscard]] static std::shared_ptr<Sprite> LoadResource(std::string_view path);

    // Texture coordinates of a point given as fractions of the sprite (0,0 bottom left .. 1,1 top right).
    [[nodiscard]] glm::vec2 UvAt(const glm::vec2& fraction) const;
    [[nodiscard]] glm::vec2 GetSize() const { return {rect.z, rect.w}; }
};

}  // namespace engine

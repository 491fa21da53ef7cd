// An axis-aligned rectangle in an interface element's local units (y up), as layout and hit-testing use it.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

struct UiRect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] glm::vec2 Min() const { return {x, y}; }
    [[nodiscard]] glm::vec2 Max() const { return {x + width, y + height}; }
    [[nodiscard]] glm::vec2 Size() const { return {width, height}; }
    [[nodiscard]] glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so adjacent widgets leave no gap a touch could fall through.
    [[nodiscard]] bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

}  // namespace engine

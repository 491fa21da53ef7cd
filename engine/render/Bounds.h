// Axis-aligned boxes and view frusta: what culling tests renderers against.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    [[nodiscard]] glm::vec3 Center() const { return (min + max) * 0.5f; }
    [[nodiscard]] glm::vec3 Extents() const { return (max - min) * 0.5f; }
    // False when a corner is at infinity or not a number (a broken transform).
    [[nodiscard]] bool IsFinite() const;
    void Encapsulate(const glm::vec3& point);
    // The world box around this local box placed by `matrix`.
    [[nodiscard]] Bounds Transformed(const glm::mat4& matrix) const;
};

// Six inward-facing planes (a, b, c, d with a·x + b·y + c·z + d ≥ 0 inside) of a view-projection matrix.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the box lies wholly outside one plane (a conservative test).
    [[nodiscard]] bool Intersects(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> planes;
};

}  // namespace engine

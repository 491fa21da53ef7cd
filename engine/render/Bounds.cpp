// Box maths and the plane test of frustum culling.
#include "engine/render/Bounds.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

void Bounds::Encapsulate(const glm::vec3& point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
}

bool Bounds::IsFinite() const {
    return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(min.z) && std::isfinite(max.x) &&
           std::isfinite(max.y) && std::isfinite(max.z);
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    // Centre moves with the matrix; extents grow by the absolute rotation-scale part (Arvo's method).
    const glm::vec3 centre = glm::vec3(matrix * glm::vec4(Center(), 1.0f));
    const glm::vec3 extents = Extents();
    glm::vec3 world{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        world += glm::abs(glm::vec3(matrix[axis])) * extents[axis];
    }
    return {centre - world, centre + world};
}

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix (glm is column-major: m[column][row]).
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
}

bool Frustum::Intersects(const Bounds& box) const {
    const glm::vec3 centre = box.Center();
    const glm::vec3 extents = box.Extents();
    for (const glm::vec4& plane : planes) {
        const glm::vec3 normal(plane);
        const float radius = glm::dot(extents, glm::abs(normal));
        if (glm::dot(normal, centre) + plane.w < -radius) return false;
    }
    return true;
}

}  // namespace engine

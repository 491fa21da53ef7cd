// Fitting the shadow camera: the seen part of the scene, the casters over it, a box on whole texels.
#include "engine/render/ShadowCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Assert.h"

namespace engine {
namespace {

// Box sides come in steps of 2^(1/4): the side, and with it the texel size, holds while the view changes a
// little, so edges do not crawl; the cost is at most a sixth of the resolution.
constexpr float kSideStepsPerDoubling = 4.0f;
constexpr float kSmallestSide = 0.25f;
constexpr float kDepthMargin = 0.1f;  // world boxes are conservative; this only guards rounding

using Polygon = std::vector<glm::vec3>;

float Distance(const glm::vec4& plane, const glm::vec3& point) { return glm::dot(glm::vec3(plane), point) + plane.w; }

// Keeps the part of a convex polygon on the inner side of a plane (distance ≥ 0).
void Clip(Polygon& polygon, const glm::vec4& plane, Polygon& scratch) {
    scratch.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec3& a = polygon[i];
        const glm::vec3& b = polygon[(i + 1) % polygon.size()];
        const float da = Distance(plane, a), db = Distance(plane, b);
        if (da >= 0.0f) scratch.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) scratch.push_back(a + (b - a) * (da / (da - db)));
    }
    polygon.swap(scratch);
}

// The corners of the part of the view volume inside the box: the volume's faces clipped by the box's planes,
// and the box's own corners that lie inside the volume.
std::vector<glm::vec3> CornersInside(const std::array<glm::vec3, 8>& volume, const Bounds& box) {
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}};
    const glm::vec4 boxPlanes[6] = {{1, 0, 0, -box.min.x}, {-1, 0, 0, box.max.x}, {0, 1, 0, -box.min.y},
                                    {0, -1, 0, box.max.y}, {0, 0, 1, -box.min.z}, {0, 0, -1, box.max.z}};
    glm::vec3 centre(0.0f);
    for (const glm::vec3& corner : volume) centre += corner / 8.0f;

    std::vector<glm::vec3> corners;
    std::array<glm::vec4, 6> volumePlanes;
    Polygon polygon, scratch;
    for (size_t f = 0; f < 6; ++f) {
        const glm::vec3& a = volume[kFaces[f][0]];
        const glm::vec3 normal = glm::cross(volume[kFaces[f][1]] - a, volume[kFaces[f][3]] - a);
        // A face shrunk to a line or a point bounds nothing.
        volumePlanes[f] = glm::length(normal) > 1e-12f ? glm::vec4(glm::normalize(normal), 0.0f) : glm::vec4(0.0f);
        volumePlanes[f].w = -glm::dot(glm::vec3(volumePlanes[f]), a);
        if (Distance(volumePlanes[f], centre) < 0.0f) volumePlanes[f] = -volumePlanes[f];
        polygon = {a, volume[kFaces[f][1]], volume[kFaces[f][2]], volume[kFaces[f][3]]};
        for (const glm::vec4& plane : boxPlanes) Clip(polygon, plane, scratch);
        corners.insert(corners.end(), polygon.begin(), polygon.end());
    }
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z);
        const bool inside = std::all_of(volumePlanes.begin(), volumePlanes.end(),
                                        [&](const glm::vec4& plane) { return Distance(plane, corner) >= 0.0f; });
        if (inside) corners.push_back(corner);
    }
    return corners;
}

// The convex hull of points seen along the light (their depth dropped), anticlockwise on its x, y plane.
Polygon Footprint(std::vector<glm::vec3> points) {
    for (glm::vec3& point : points) point.z = 0.0f;
    if (points.size() < 3) return points;
    std::sort(points.begin(), points.end(), [](const glm::vec3& a, const glm::vec3& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    auto turn = [](const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Andrew's monotone chain: the lower hull left to right, then the upper hull back.
    Polygon hull(2 * points.size());
    size_t count = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (count >= 2 && turn(hull[count - 2], hull[count - 1], points[i]) <= 0.0f) --count;
        hull[count++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = count + 1; i-- > 0;) {
        while (count >= lower && turn(hull[count - 2], hull[count - 1], points[i]) <= 0.0f) --count;
        hull[count++] = points[i];
    }
    hull.resize(count > 1 ? count - 1 : count);
    return hull;
}

struct Span {
    float min;
    float max;
};

// The smallest side among the steps that, started on a whole texel, covers `low` to `high` with a texel to
// spare at either end (the 2×2 filter reads one texel beyond a point).
Span SnappedSpan(float low, float high, int mapSize) {
    float step = std::ceil(std::log2(std::max(high - low, kSmallestSide)) * kSideStepsPerDoubling);
    for (;; step += 1.0f) {
        const float side = std::exp2(step / kSideStepsPerDoubling);
        const float texel = side / static_cast<float>(mapSize);
        const float start = std::floor(low / texel) * texel - texel;
        if (start + side >= high + texel) return {start, start + side};
    }
}

}  // namespace

glm::mat4 ShadowCamera::LightOrientation(const glm::vec3& lightDirection) {
    const glm::vec3 direction = glm::normalize(lightDirection);
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::lookAtLH(glm::vec3(0.0f), direction, up);
}

std::optional<ShadowCamera> ShadowCamera::Fit(const std::array<glm::vec3, 8>& viewVolume, const Bounds& scene,
                                              const std::vector<Bounds>& casters, const glm::vec3& lightDirection,
                                              int mapSize) {
    if (!VELMORA_ASSERT(mapSize >= 16, "a shadow map has at least 16 texels a side")) return std::nullopt;
    if (!VELMORA_ASSERT(scene.IsFinite(), "the scene's box is finite")) return std::nullopt;
    const glm::mat4 light = LightOrientation(lightDirection);

    // What the viewer sees of the scene, measured along the light. A flat scene (a lone ground) still has a
    // volume to clip against.
    const Bounds grown{scene.min - glm::vec3(0.01f), scene.max + glm::vec3(0.01f)};
    const std::vector<glm::vec3> corners = CornersInside(viewVolume, grown);
    if (corners.empty()) return std::nullopt;
    auto alongLight = [&](const glm::vec3& point) { return glm::vec3(light * glm::vec4(point, 1.0f)); };
    std::vector<glm::vec3> seenAlongLight;
    for (const glm::vec3& corner : corners) seenAlongLight.push_back(alongLight(corner));
    const Polygon seenFootprint = Footprint(seenAlongLight);
    if (seenFootprint.size() < 3) return std::nullopt;  // seen edge-on, the seen part has no area for shadows
    Bounds seen{seenAlongLight.front(), seenAlongLight.front()};
    for (const glm::vec3& corner : seenAlongLight) seen.Encapsulate(corner);
    std::vector<glm::vec4> seenEdges;
    for (size_t i = 0; i < seenFootprint.size(); ++i) {
        // Anticlockwise: the inside is on the left of each edge.
        const glm::vec3& a = seenFootprint[i];
        const glm::vec3& b = seenFootprint[(i + 1) % seenFootprint.size()];
        const glm::vec3 normal(a.y - b.y, b.x - a.x, 0.0f);
        seenEdges.emplace_back(normal, -glm::dot(normal, a));
    }

    // Seen along the light, a caster darkens exactly what lies behind its own footprint: the map needs only
    // where casters' footprints overlap the seen part's.
    std::optional<Bounds> covered;
    std::vector<glm::vec3> casterCorners(8);
    Polygon overlap, scratch;
    for (const Bounds& caster : casters) {
        if (!VELMORA_ASSERT(caster.IsFinite(), "shadow casters have finite boxes")) continue;
        for (int i = 0; i < 8; ++i) {
            casterCorners[static_cast<size_t>(i)] = alongLight({(i & 1) ? caster.max.x : caster.min.x,
                                                                (i & 2) ? caster.max.y : caster.min.y,
                                                                (i & 4) ? caster.max.z : caster.min.z});
        }
        Bounds box{casterCorners.front(), casterCorners.front()};
        for (const glm::vec3& corner : casterCorners) box.Encapsulate(corner);
        // Most casters are plainly aside from the seen part, or wholly behind it; only the rest pay for an outline.
        if (box.max.x < seen.min.x || box.min.x > seen.max.x || box.max.y < seen.min.y || box.min.y > seen.max.y ||
            box.min.z > seen.max.z) {
            continue;
        }
        overlap = Footprint(casterCorners);
        for (size_t i = 0; i < seenEdges.size() && !overlap.empty(); ++i) Clip(overlap, seenEdges[i], scratch);
        for (const glm::vec3& point : overlap) {
            if (!covered) covered = Bounds{point, point};
            covered->Encapsulate(point);
        }
    }
    if (!covered) return std::nullopt;

    const Span x = SnappedSpan(covered->min.x, covered->max.x, mapSize);
    const Span y = SnappedSpan(covered->min.y, covered->max.y, mapSize);
    // Depth from the scene's side nearest the light, so that no caster over the box is cut off (GL ES has no
    // depth clamp), to the farthest seen receiver; 24-bit depth spares the precision.
    const float nearDepth = scene.Transformed(light).min.z - kDepthMargin, farDepth = seen.max.z + kDepthMargin;
    ShadowCamera camera;
    camera.viewProjection = glm::orthoLH_NO(x.min, x.max, y.min, y.max, nearDepth, farDepth) * light;
    camera.texelSize = glm::vec2(x.max - x.min, y.max - y.min) / static_cast<float>(mapSize);
    return camera;
}

}  // namespace engine

// Building the route's ribbon.
#include "game/autopilot/RibbonMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/planning/RoutePlanner.h"

namespace game::autopilot {
namespace {

constexpr double kRevealFront = 2.5;  // metres over which the drawing's front fades in
constexpr double kDrivenTail = 1.5;   // metres behind the car over which the driven part fades out
constexpr float kArrowRise = 0.005f;  // arrowheads sit just above the band they lie on

struct Builder {
    RibbonMesh mesh;
    std::array<std::vector<std::uint32_t>, kRibbonParts> parts;

    std::uint32_t Vertex(double x, float y, double z, double distance) {
        engine::MeshVertex vertex;
        vertex.position = {static_cast<float>(x), y, static_cast<float>(z)};
        mesh.vertices.push_back(vertex);
        mesh.distances.push_back(static_cast<float>(distance));
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }

    void Triangle(RibbonPart part, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // Either winding: the transparent pass that draws the ribbon shows both faces.
        parts[static_cast<size_t>(part)].insert(parts[static_cast<size_t>(part)].end(), {a, b, c});
    }

    RibbonMesh Finish() {
        for (const std::vector<std::uint32_t>& part : parts) {
            mesh.subMeshes.push_back({static_cast<std::uint32_t>(mesh.indices.size()), static_cast<std::uint32_t>(part.size())});
            mesh.indices.insert(mesh.indices.end(), part.begin(), part.end());
        }
        return std::move(mesh);
    }
};

}  // namespace

RibbonMesh BuildRibbonMesh(const planning::Route& route, const std::vector<float>& ground, const RibbonShape& shape) {
    Builder builder;
    const std::vector<planning::RoutePoint>& points = route.points;
    if (points.size() < 2 || ground.size() != points.size()) return builder.Finish();
    const double half = 0.5 * shape.width;
    const auto edge = [&](size_t i, double side) {
        const planning::Pose2& pose = points[i].pose;
        return builder.Vertex(pose.x - std::sin(pose.heading) * side, ground[i] + shape.lift,
                              pose.y + std::cos(pose.heading) * side, points[i].distance);
    };
    // The band: one strip per run of the same direction (a point's `forward` is how the car reaches it), so
    // each run takes its own colour and the strips meet at the turning points.
    size_t runStart = 0;
    while (runStart + 1 < points.size()) {
        const bool forward = points[runStart + 1].forward;
        size_t runEnd = runStart + 1;
        while (runEnd + 1 < points.size() && points[runEnd + 1].forward == forward) ++runEnd;
        const RibbonPart part = forward ? RibbonPart::Forward : RibbonPart::Reverse;
        std::uint32_t left = edge(runStart, half), right = edge(runStart, -half);
        for (size_t i = runStart + 1; i <= runEnd; ++i) {
            const std::uint32_t nextLeft = edge(i, half), nextRight = edge(i, -half);
            builder.Triangle(part, left, right, nextRight);
            builder.Triangle(part, left, nextRight, nextLeft);
            left = nextLeft;
            right = nextRight;
        }
        runStart = runEnd;
    }
    // Arrowheads along the way, pointing where the car moves (backwards on a reverse run).
    for (double at = shape.arrowSpacing * 0.5; at < route.length - 0.5 * shape.arrowLength; at += shape.arrowSpacing) {
        const auto after = std::lower_bound(points.begin(), points.end(), at,
                                            [](const planning::RoutePoint& p, double d) { return p.distance < d; });
        const size_t i = static_cast<size_t>(std::clamp<std::ptrdiff_t>(after - points.begin(), 1,
                                                                       static_cast<std::ptrdiff_t>(points.size()) - 1));
        const planning::Pose2& pose = points[i].pose;
        const double travel = pose.heading + (points[i].forward ? 0.0 : planning::kPi);
        const double dx = std::cos(travel), dz = std::sin(travel);
        const float y = ground[i] + shape.lift + kArrowRise;
        const double tip = 0.6 * shape.arrowLength, back = 0.4 * shape.arrowLength, wing = 0.5 * shape.arrowWidth;
        const double d = points[i].distance;
        const std::uint32_t front = builder.Vertex(pose.x + dx * tip, y, pose.y + dz * tip, d);
        const std::uint32_t leftWing = builder.Vertex(pose.x - dx * back - dz * wing, y, pose.y - dz * back + dx * wing, d);
        const std::uint32_t rightWing = builder.Vertex(pose.x - dx * back + dz * wing, y, pose.y - dz * back - dx * wing, d);
        builder.Triangle(RibbonPart::Arrows, front, leftWing, rightWing);
    }
    return builder.Finish();
}

float RibbonAlpha(double distance, double driven, double revealed) {
    const double ahead = std::clamp((revealed - distance) / kRevealFront, 0.0, 1.0);
    const double behind = std::clamp(1.0 - (driven - distance) / kDrivenTail, 0.0, 1.0);
    return static_cast<float>(std::min(ahead, behind));
}

void ApplyRibbonFade(RibbonMesh& mesh, double driven, double revealed) {
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        mesh.vertices[i].uv = {RibbonAlpha(mesh.distances[i], driven, revealed), 0.5f};
    }
}

}  // namespace game::autopilot

// The geometry of a route drawn on the ground: a band along it, split into the parts driven forwards and
// backwards, with arrowheads pointing the way the car moves. Each vertex keeps its distance along the route so
// the band can fade in ahead of the car and out behind it without being rebuilt.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace game::planning {
struct Route;
}

namespace game::autopilot {

// The mesh's sub-meshes, one material each.
enum class RibbonPart { Forward = 0, Reverse = 1, Arrows = 2 };
inline constexpr int kRibbonParts = 3;

struct RibbonShape {
    float width = 0.45f;         // of the band, metres
    float lift = 0.04f;          // above the ground: clear of the slot markings lying on it
    float arrowSpacing = 2.0f;   // metres between arrowheads
    float arrowLength = 0.8f;
    float arrowWidth = 1.0f;
};

struct RibbonMesh {
    std::vector<engine::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<engine::SubMesh> subMeshes;  // kRibbonParts of them, in RibbonPart order
    std::vector<float> distances;            // along the route, one per vertex
};

// `ground` holds the ground's height under each route point (world y); the planner's (x, y) is the world's
// (x, z). A route of fewer than two points gives an empty mesh.
[[nodiscard]] RibbonMesh BuildRibbonMesh(const planning::Route& route, const std::vector<float>& ground,
                                         const RibbonShape& shape = {});

// How opaque the route is at `distance` along it (0..1) when the car has driven `driven` metres of it and the
// drawing has reached `revealed` metres: it fades in over a short front ahead and out over a short tail behind.
[[nodiscard]] float RibbonAlpha(double distance, double driven, double revealed);

// Writes each vertex's opacity into its texture coordinate u, which samples the ribbon's alpha ramp.
void ApplyRibbonFade(RibbonMesh& mesh, double driven, double revealed);

}  // namespace game::autopilot

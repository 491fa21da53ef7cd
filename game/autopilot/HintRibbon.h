// Draws a planned route on the ground for the player to follow: the ribbon of RibbonMesh, forward runs in one
// colour and reverse runs in another, fading in from the car along the way and out behind the car as it is
// driven. It needs a MeshRenderer on its object (it adds one) and rebuilds the mesh only when the route changes.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "game/autopilot/RibbonMesh.h"
#include "game/planning/RoutePlanner.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace game::autopilot {

class HintRibbon : public engine::Component {
public:
    float revealSpeed = 14.0f;  // metres per second the drawing runs ahead from the car

    // Draws `route` for the car `car` (its rear axle `rearAxleZ` along its +Z from its root), on the ground
    // found under each of its points.
    void Show(planning::Route route, engine::GameObject& car, double rearAxleZ);
    void Clear();
    [[nodiscard]] bool IsShown() const { return shown; }
    [[nodiscard]] const planning::Route& GetRoute() const { return route; }
    [[nodiscard]] const RibbonMesh& GetRibbon() const { return ribbon; }
    [[nodiscard]] const std::shared_ptr<engine::Mesh>& GetMesh() const { return mesh; }
    // Metres of the route the car has driven so far.
    [[nodiscard]] double Driven() const { return driven; }

    // Creates the renderer's mesh and materials.
    void Awake() override;
    // After the frame's updates: follows the car along the route and advances the fade.
    void LateUpdate() override;

    static void DescribeFields(engine::FieldList<HintRibbon>& fields);

    // The colours of the parts (RibbonPart order), their opacity where fully drawn.
    static const engine::Color kForwardColor, kReverseColor, kArrowColor;

private:
    [[nodiscard]] std::vector<float> GroundUnder(const planning::Route& path, const engine::GameObject& onCar) const;
    void Upload();

    planning::Route route;
    RibbonMesh ribbon;
    engine::Ref<engine::GameObject> car;
    double rearAxleZ = 0.0;
    double driven = 0.0;
    double revealed = 0.0;
    size_t progress = 0;  // nearest route point reached so far
    bool shown = false;
    std::shared_ptr<engine::Mesh> mesh;
    engine::Ref<engine::MeshRenderer> renderer;
};

}  // namespace game::autopilot

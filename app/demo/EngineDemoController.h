// Drives the demo scene: cycles the shared paint material through the paint textures, keeps the
// property-block colour on its box, and turns the turntable.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class Texture;
}  // namespace engine

namespace app {

class EngineDemoController : public engine::Component {
public:
    std::shared_ptr<engine::Material> paint;                // shared by the car and the painted boxes
    std::vector<std::shared_ptr<engine::Texture>> paints;   // the paint textures, in colour-id order
    float paintSeconds = 2.0f;                              // how long each paint shows; 0 keeps the first
    engine::Ref<engine::MeshRenderer> tinted;               // the box recoloured through its property block
    engine::Ref<engine::GameObject> turntable;
    float turntableDegreesPerSecond = 20.0f;

    void Start() override;
    void Update() override;

    // Steps to the next paint at once (a button calls it).
    void NextPaint();
    [[nodiscard]] int GetPaintIndex() const { return paintIndex; }

private:
    void ApplyPaint();
    int paintIndex = 1;  // blue (colour id 2), the paint the material file starts with
    double nextChange = 0.0;
};

}  // namespace app

// The engine's demo scene "EngineDemo": lit ground with shadows, boxes, a painted car whose shared material
// changes paint, a box recoloured through a property block, parking-slot markings and a rear view in a corner.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Material;
class Scene;
class SceneManager;
class Transform;
}  // namespace engine

namespace app {

class EngineDemo {
public:
    static constexpr const char* kSceneName = "EngineDemo";
    static constexpr int kBuildIndex = 100;  // clear of the game's scenes

    static void Register(engine::SceneManager& scenes);
    static void Build(engine::Scene& scene);

    // A car-sized model built from primitives (body, cabin, wheels): about 1.8 × 1.4 × 4.2 units, +Z forward.
    static engine::GameObject* BuildCar(engine::Scene& scene, const char* name, std::shared_ptr<engine::Material> paint,
                                        engine::Transform* parent = nullptr);
    // A box on the ground with its own renderer.
    static engine::GameObject* AddBox(engine::Scene& scene, const char* name, const glm::vec3& position,
                                      const glm::vec3& size, std::shared_ptr<engine::Material> material);
};

}  // namespace app

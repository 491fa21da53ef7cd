// GarageScene: the garage and its menus, where the start-up moves on to and a level's Home leads back.
#pragma once

namespace engine {
class SceneManager;
}

namespace game {

class GarageScene {
public:
    static constexpr const char* ResourcePath = "Scenes/GarageScene";

    // Registers the scene as "GarageScene" (build index 1) and the component types its file uses.
    static void Register(engine::SceneManager& scenes);
    // The component types of the garage's scene files.
    static void RegisterComponents();
};

}  // namespace game

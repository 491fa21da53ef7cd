// The garage scene. Until the garage issue lands it is a placeholder: the scene file "Scenes/GarageScene" holds
// one button (GarageStart) that plays the profile's current level.
#pragma once

namespace engine {
class SceneManager;
}

namespace game {

class GarageScene {
public:
    static constexpr const char* ResourcePath = "Scenes/GarageScene";

    // Registers the scene as "GarageScene" (build index 1), and the core's component types.
    static void Register(engine::SceneManager& scenes);
};

}  // namespace game

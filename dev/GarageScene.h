// The stand-in garage, until the real showroom is built: the scene file "Scenes/GarageScene" holds a button
// (GarageStart) that plays the profile's current level and one that opens the driving lot.
#pragma once

namespace engine {
class SceneManager;
}

namespace dev {

class GarageScene {
public:
    static constexpr const char* ResourcePath = "Scenes/GarageScene";

    // Registers the scene as "GarageScene" (build index 1), where the start-up moves on to, and the component
    // types its file uses.
    static void Register(engine::SceneManager& scenes);
};

}  // namespace dev

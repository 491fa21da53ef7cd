// The start-up scene: the bootstrap and the loading popup, from the scene file "Scenes/SplashScene".
#pragma once

namespace engine {
class SceneManager;
}

namespace game {

class SplashScene {
public:
    static constexpr const char* ResourcePath = "Scenes/SplashScene";

    // Registers the scene as "SplashScene" (build index 0), and the core's component types.
    static void Register(engine::SceneManager& scenes);
};

}  // namespace game

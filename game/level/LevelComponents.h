// Registers the level's component types, MainScene and the control chooser's scene.
#pragma once

namespace engine {
class SceneManager;
}

namespace game {

class LevelComponents {
public:
    // "LevelController", "pupComplete", "pupFail", "pupPause", and the types their scene uses. Once per process.
    static void Register();
};

class MainScene {
public:
    static constexpr const char* ResourcePath = "Scenes/MainScene";

    // Registers the scene as "MainScene" (build index 2), and the first-run control chooser that leads into it
    // ("ControlChooser", 3), with every component type they hold.
    static void Register(engine::SceneManager& scenes);
};

}  // namespace game

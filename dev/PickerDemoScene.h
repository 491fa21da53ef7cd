// A development scene, "PickerDemo": the showroom with the animated paint and steering picker (pupMainMenu)
// in place of the garage's main panel (velmora --scene PickerDemo). Never part of the game's flow.
#pragma once

namespace engine {
class SceneManager;
}

namespace dev {

class PickerDemoScene {
public:
    static constexpr const char* kName = "PickerDemo";
    static constexpr const char* kResourcePath = "Scenes/PickerDemo";
    static constexpr int kBuildIndex = 32;

    // Registers the scene and the component types its file uses (those of the garage).
    static void Register(engine::SceneManager& scenes);
};

}  // namespace dev

// A development scene, "MenusDemo": a stand-in garage menu that opens the level selection, the about popup and
// the rating popup, with the profile and the sound player they work on (velmora --scene MenusDemo). Never part
// of the game's flow.
#pragma once

namespace engine {
class SceneManager;
}

namespace dev {

class MenusDemoScene {
public:
    static constexpr const char* kName = "MenusDemo";
    static constexpr const char* kResourcePath = "Scenes/MenusDemo";
    static constexpr int kBuildIndex = 31;

    // Registers the scene and the component types its file uses (core, audio, interface, its controller).
    static void Register(engine::SceneManager& scenes);
};

}  // namespace dev

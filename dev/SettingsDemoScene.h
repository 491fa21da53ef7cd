// A development scene, "SettingsDemo": the settings popup over a plain backdrop, with the profile and the sound
// player it works on (velmora --scene SettingsDemo). Never part of the game's flow.
#pragma once

namespace engine {
class SceneManager;
}

namespace dev {

class SettingsDemoScene {
public:
    static constexpr const char* kName = "SettingsDemo";
    static constexpr const char* kResourcePath = "Scenes/SettingsDemo";
    static constexpr int kBuildIndex = 30;

    // Registers the scene and the component types its file uses (core, audio, interface, its controller).
    static void Register(engine::SceneManager& scenes);
};

}  // namespace dev

// The test-drive scene "DriveTest": an open lot with a few obstacles, the profile's car, the driving controls
// and a follow camera (velmora --scene DriveTest).
#pragma once

namespace engine {
class SceneManager;
}

namespace game {

class DriveTestScene {
public:
    static constexpr const char* kName = "DriveTest";
    static constexpr const char* kResourcePath = "Scenes/DriveTest";
    static constexpr int kBuildIndex = 20;

    // Registers the scene and every component type it and the car templates use (physics, sound, vehicle,
    // world, core).
    static void Register(engine::SceneManager& scenes);
};

}  // namespace game

// The driving lot "DriveTest": an open lot with a few obstacles, the profile's car, the driving controls and a
// follow camera (velmora --scene DriveTest); and "CarLineup", the ten cars side by side.
#pragma once

namespace engine {
class SceneManager;
}

namespace dev {

class DriveTestScene {
public:
    static constexpr const char* kName = "DriveTest";
    static constexpr const char* kResourcePath = "Scenes/DriveTest";
    static constexpr int kBuildIndex = 20;
    static constexpr const char* kLineupName = "CarLineup";
    static constexpr const char* kLineupPath = "Scenes/CarLineup";
    static constexpr int kLineupBuildIndex = 21;

    // Registers both scenes and every component type they and the car templates use (physics, sound, core,
    // vehicle, world, dev).
    static void Register(engine::SceneManager& scenes);
};

}  // namespace dev

// Registers the level world's component types that come with the car: the orbit camera, lights, gear button.
#pragma once

namespace game {

class WorldComponents {
public:
    // "ob", "LightCarController", "GearButton". Once per process.
    static void Register();
};

}  // namespace game

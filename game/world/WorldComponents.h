// Registers the level world's component types: the orbit camera and the car's pivot, lights, gear button,
// slots, obstacles, hazards and the platforms they start.
#pragma once

namespace game {

class WorldComponents {
public:
    // Each under its class name. Once per process.
    static void Register();
};

}  // namespace game

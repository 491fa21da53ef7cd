// Registers the autopilot's component type.
#pragma once

namespace game::autopilot {

class AutopilotComponents {
public:
    // "Autopilot" and "HintRibbon". Once per process.
    static void Register();
    // Every component type a level layout and a car template name (physics, rendering, sounds, interface,
    // vehicle, world) and the autopilot's, for the tools and benchmarks that load levels outside the game.
    static void RegisterLevelTypes();
};

}  // namespace game::autopilot

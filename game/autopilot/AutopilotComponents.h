// Registers the autopilot's component type.
#pragma once

namespace game::autopilot {

class AutopilotComponents {
public:
    // "Autopilot". Once per process.
    static void Register();
};

}  // namespace game::autopilot

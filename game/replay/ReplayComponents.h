// Registers the replay module's component types.
#pragma once

namespace game::replay {

class ReplayComponents {
public:
    // "AttemptRecorder" and "GhostCar". Once per process.
    static void Register();
};

}  // namespace game::replay

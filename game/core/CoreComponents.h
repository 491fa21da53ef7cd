// Registers the core's component types under the names scene files use.
#pragma once

namespace game {

class CoreComponents {
public:
    // "GameController", "pupLoading", "TextLabel", "GarageStart". Registers once per process, since prefabs
    // that were already read keep pointing at the registered descriptions.
    static void Register();
};

}  // namespace game

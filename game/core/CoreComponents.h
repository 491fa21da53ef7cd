// Registers the core's component types under the names scene files use.
#pragma once

namespace game {

class CoreComponents {
public:
    // "GameController", "pupLoading" and the localisation package's "LocalizedText". Registers once per
    // process, since prefabs that were already read keep pointing at the registered descriptions. The scene
    // files also use the interface module's types (engine::RegisterUiComponents), which the application
    // registers.
    static void Register();
};

}  // namespace game

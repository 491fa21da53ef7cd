// Registers the interface module's component types under the names scene files use.
#pragma once

namespace game {

class UiComponents {
public:
    // "pupSetting", "pupSelectLevel", "LevelItem", "cSelectLevel", "pupRate", "pupAbout", "pupGuide". Registers once
    // per process.
    static void Register();
};

}  // namespace game

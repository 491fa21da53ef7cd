// The interface module's component registrations.
#include "game/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/AccessibilitySettings.h"
#include "game/ui/ControlSettingSlider.h"
#include "game/ui/LevelItem.h"
#include "game/ui/PupSelectLanguage.h"
#include "game/ui/cSelectLevel.h"
#include "game/ui/pupAbout.h"
#include "game/ui/pupGuide.h"
#include "game/ui/pupRate.h"
#include "game/ui/pupSelectLevel.h"
#include "game/ui/pupSetting.h"

namespace game {

// Fills the shared component registry with the interface types, using a static local whose
// initialiser does the work, so later calls fall through.
void UiComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
        // The string is the key and is independent of the C++ name: a class can be renamed freely,
        // but changing its string breaks the scene files that use it. A new interface component
        // needs its own line here.
        registry.Add<pupSetting>("pupSetting");
        registry.Add<AccessibilitySettings>("AccessibilitySettings");
        registry.Add<pupSelectLevel>("pupSelectLevel");
        registry.Add<LevelItem>("LevelItem");
        registry.Add<cSelectLevel>("cSelectLevel");
        registry.Add<pupRate>("pupRate");
        registry.Add<pupAbout>("pupAbout");
        registry.Add<pupGuide>("pupGuide");
        registry.Add<PupSelectLanguage>("PupSelectLanguage");
        registry.Add<ControlSettingSlider>("ControlSettingSlider");
        return true;
    }();
    (void)registered;
}

}  // namespace game

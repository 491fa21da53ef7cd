// The interface module's component registrations.
#include "game/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/PupSelectLanguage.h"
#include "game/ui/pupSetting.h"

namespace game {

void UiComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry::Get().Add<pupSetting>("pupSetting");
        engine::ComponentRegistry::Get().Add<PupSelectLanguage>("PupSelectLanguage");
        return true;
    }();
    (void)registered;
}

}  // namespace game

// The localisation package's component registration.
#include "sdk/localization/LocalizationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "sdk/localization/LocalizedText.h"

namespace sdk {

// Adds LocalizedText to the component registry from a static initialiser, so calls after the first
// add nothing.
void LocalizationComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry::Get().Add<LocalizedText>("LocalizedText");
        return true;
    }();
    (void)registered;
}

}  // namespace sdk

// Registers the localisation package's component under the name scene files use.
#pragma once

namespace sdk {

class LocalizationComponents {
public:
    // "LocalizedText". Once per process; game::CoreComponents::Register calls it, so every game scene has it.
    static void Register();
};

}  // namespace sdk

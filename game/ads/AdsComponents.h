// Registers the advertising module's component types under the names scene files use.
#pragma once

namespace game {

class AdsComponents {
public:
    // "AdsController". Registers once per process.
    static void Register();
};

}  // namespace game

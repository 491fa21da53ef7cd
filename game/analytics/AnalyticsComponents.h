// Registers the analytics module's component types under the names scenes use.
#pragma once

namespace game {

class AnalyticsComponents {
public:
    // "Tracking", "ATTHelper", and the IronSource settings resource's loader. Once per process.
    static void Register();
};

}  // namespace game

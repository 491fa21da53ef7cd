// The analytics SDK as the game calls it: log an event by name with typed parameters, from any thread.
#pragma once

#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsParameter.h"

namespace sdk {

class FirebaseAnalytics {
public:
    static void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);
};

}  // namespace sdk

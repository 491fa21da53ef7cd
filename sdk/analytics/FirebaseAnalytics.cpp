// The analytics SDK stand-in.
#include "sdk/analytics/FirebaseAnalytics.h"

namespace sdk {

void FirebaseAnalytics::LogEvent(const std::string& /*name*/, std::vector<AnalyticsParameter> /*parameters*/) {
    // The event log sink follows.
}

}  // namespace sdk

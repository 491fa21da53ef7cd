// The analytics SDK stand-in: events go to the process's event sink, marked as Firebase's.
#include "sdk/analytics/FirebaseAnalytics.h"

#include "sdk/analytics/EventSink.h"

namespace sdk {

void FirebaseAnalytics::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    CurrentEventSink()->Record({EventOrigin::Analytics, name, std::move(parameters), EventClockNow()});
}

}  // namespace sdk

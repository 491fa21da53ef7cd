// The attribution SDK stand-in: events go to the same sink as analytics, marked as AppsFlyer's.
#include "sdk/analytics/AppsFlyer.h"

#include "sdk/analytics/EventSink.h"

namespace sdk {

void AppsFlyer::SendEvent(const std::string& name, const Values& values) {
    AnalyticsEvent event{EventOrigin::Attribution, name, {}, EventClockNow()};
    event.parameters.reserve(values.size());
    for (const auto& [key, value] : values) event.parameters.push_back({key, value});
    CurrentEventSink()->Record(std::move(event));
}

}  // namespace sdk

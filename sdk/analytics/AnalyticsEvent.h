// One recorded event of an outside service: which SDK it went to, its name, typed parameters and when.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsParameter.h"

namespace sdk {

// The SDK an event was handed to, as the event log marks it.
enum class EventOrigin { Analytics, Attribution, Social };

// "firebase", "appsflyer", "facebook"; and back (false for an unknown text).
const char* ToString(EventOrigin origin);
bool ParseEventOrigin(const std::string& text, EventOrigin& origin);

struct AnalyticsEvent {
    EventOrigin origin = EventOrigin::Analytics;
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    // Microseconds since 1970-01-01 UTC when the event was handed to the SDK.
    std::int64_t timeMicros = 0;

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

// The current time in the events' unit.
std::int64_t EventClockNow();

}  // namespace sdk

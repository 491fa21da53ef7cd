// Event origins and the events' clock.
#include "sdk/analytics/AnalyticsEvent.h"

#include <chrono>

namespace sdk {

// Converts event origins to the texts the log stores and back, and reads the wall clock for event
// times; parsing compares with ToString's results, so a changed text changes both directions.
const char* ToString(EventOrigin origin) {
    switch (origin) {
        case EventOrigin::Analytics: return "firebase";
        case EventOrigin::Attribution: return "appsflyer";
        case EventOrigin::Social: return "facebook";
    }
    return "firebase";
}

bool ParseEventOrigin(const std::string& text, EventOrigin& origin) {
    for (EventOrigin candidate : {EventOrigin::Analytics, EventOrigin::Attribution, EventOrigin::Social}) {
        if (text == ToString(candidate)) {
            origin = candidate;
            return true;
        }
    }
    // The match is exact, letter case included, and a failed one leaves origin as it was.
    return false;
}

std::int64_t EventClockNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace sdk

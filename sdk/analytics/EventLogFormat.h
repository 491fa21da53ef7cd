// The event log's line format: one JSON object per event, parameters in order, their JSON type giving theirs
// (string: text, integer: 64-bit integer, number with a fraction or exponent: double).
//   {"time":1712345678901234,"sdk":"firebase","name":"LevelStart","params":[{"name":"mode_id","value":"0"},...]}
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "sdk/analytics/AnalyticsEvent.h"

namespace sdk {

class EventLogFormat {
public:
    // The event as one line, without the newline.
    [[nodiscard]] static std::string ToLine(const AnalyticsEvent& event);
    // A line back into an event; a torn or foreign line is an error.
    [[nodiscard]] static engine::Result<AnalyticsEvent> FromLine(std::string_view line);
};

}  // namespace sdk

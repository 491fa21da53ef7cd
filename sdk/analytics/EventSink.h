// Where the SDK stand-ins hand their events: the event log by default, a recorder in tests.
#pragma once

#include <memory>

#include "sdk/analytics/AnalyticsEvent.h"

namespace sdk {

class EventSink {
public:
    virtual ~EventSink() = default;
    // From any thread; must return quickly (the main thread logs events during a frame).
    virtual void Record(AnalyticsEvent event) = 0;
};

// The process's sink. Unless one was installed, the event log in the user data directory (with the collector
// upload when the setting "analytics.collectorUrl" is set), opened on first use and reopened when the user data
// directory changes.
[[nodiscard]] std::shared_ptr<EventSink> CurrentEventSink();
// Installs `sink` (null: back to the default, reopened on next use, e.g. after tests changed the data folder).
void SetEventSink(std::shared_ptr<EventSink> sink);

}  // namespace sdk

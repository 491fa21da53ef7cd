// An event sink that keeps what the SDK stand-ins hand it, installed for the life of a test.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/analytics/EventSink.h"

namespace testsupport {

class RecordingSink : public sdk::EventSink {
public:
    void Record(sdk::AnalyticsEvent event) override {
        if (onRecord) onRecord(event);
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(std::move(event));
    }
    [[nodiscard]] std::vector<sdk::AnalyticsEvent> Events() const {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    [[nodiscard]] std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const sdk::AnalyticsEvent& event : Events()) names.push_back(event.name);
        return names;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        events.clear();
    }
    // Runs before an event is kept (a test makes the SDK call fail by throwing here).
    std::function<void(const sdk::AnalyticsEvent&)> onRecord;

private:
    mutable std::mutex mutex;
    std::vector<sdk::AnalyticsEvent> events;
};

// Installs a recording sink for its lifetime and restores the default after.
class InstalledRecorder {
public:
    InstalledRecorder() : sink(std::make_shared<RecordingSink>()) { sdk::SetEventSink(sink); }
    ~InstalledRecorder() { sdk::SetEventSink(nullptr); }
    InstalledRecorder(const InstalledRecorder&) = delete;
    InstalledRecorder& operator=(const InstalledRecorder&) = delete;
    RecordingSink* operator->() const { return sink.get(); }
    RecordingSink& operator*() const { return *sink; }

private:
    std::shared_ptr<RecordingSink> sink;
};

}  // namespace testsupport

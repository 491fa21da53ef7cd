// The process's event sink.
#include "sdk/analytics/EventSink.h"

#include <mutex>

#include "engine/core/UserData.h"
#include "sdk/analytics/EventLog.h"

namespace sdk {

namespace {

struct SinkSlot {
    std::mutex mutex;
    std::shared_ptr<EventSink> sink;
};

SinkSlot& Slot() {
    static SinkSlot slot;
    return slot;
}

}  // namespace

std::shared_ptr<EventSink> CurrentEventSink() {
    SinkSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (!slot.sink) slot.sink = std::make_shared<EventLog>(engine::UserData::Directory() / EventLog::DefaultFileName);
    return slot.sink;
}

void SetEventSink(std::shared_ptr<EventSink> sink) {
    std::shared_ptr<EventSink> previous;
    {
        SinkSlot& slot = Slot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        previous = std::move(slot.sink);
        slot.sink = std::move(sink);
    }
    // The previous sink (an event log drains and joins its writer) goes outside the lock.
}

}  // namespace sdk

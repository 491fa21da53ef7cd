// The process's event sink.
#include "sdk/analytics/EventSink.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/UserData.h"
#include "sdk/analytics/EventLog.h"
#include "sdk/analytics/EventUploader.h"
#include "sdk/core/Threads.h"

namespace sdk {

namespace {

struct SinkSlot {
    std::mutex mutex;
    std::shared_ptr<EventSink> installed;
    // The default log and the folder it was opened in; reopened when the user data folder changes
    // (--data-dir, or tests that each use their own).
    std::shared_ptr<EventLog> defaultLog;
};

SinkSlot& Slot() {
    static SinkSlot slot;
    return slot;
}

// The log in `folder`, uploading to the collector when one is set.
std::shared_ptr<EventLog> OpenDefaultLog(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / EventLog::DefaultFileName;
    EventUploader::Options options;
    options.collectorUrl = engine::Settings::GetString("analytics.collectorUrl");
    if (options.collectorUrl.empty()) return std::make_shared<EventLog>(file);
    if (!VELMORA_WORKER_THREADS) {
        // The uploader is a thread of its own; the browser build has none, so its log stays local.
        engine::Log::Warning("[EventLog] analytics.collectorUrl is not used in this build: events stay in the log");
        return std::make_shared<EventLog>(file);
    }
    // The log's writer tells the uploader of each batch on disk; the uploader lives as long as the log.
    auto uploader = std::make_shared<EventUploader>(file, options);
    return std::make_shared<EventLog>(file, [uploader] { uploader->Notify(); });
}

}  // namespace

std::shared_ptr<EventSink> CurrentEventSink() {
    SinkSlot& slot = Slot();
    std::shared_ptr<EventLog> replaced;  // declared before the lock: closed (drained, joined) after it is released
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (slot.installed) return slot.installed;
    const std::filesystem::path& folder = engine::UserData::Directory();
    if (!slot.defaultLog || slot.defaultLog->File().parent_path() != folder) {
        replaced = std::move(slot.defaultLog);
        slot.defaultLog = OpenDefaultLog(folder);
    }
    return slot.defaultLog;
}

void SetEventSink(std::shared_ptr<EventSink> sink) {
    std::shared_ptr<EventSink> previous;
    std::shared_ptr<EventLog> previousLog;
    {
        SinkSlot& slot = Slot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        previous = std::move(slot.installed);
        slot.installed = std::move(sink);
        // Back to the default: it is reopened on next use.
        if (!slot.installed) previousLog = std::move(slot.defaultLog);
    }
    // The previous sinks (an event log drains and joins its writer) go outside the lock.
}

}  // namespace sdk

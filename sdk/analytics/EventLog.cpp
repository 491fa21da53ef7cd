// The event log's writer thread and reader.
#include "sdk/analytics/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/UserData.h"
#include "sdk/analytics/EventLogFormat.h"

namespace sdk {

EventLog::EventLog(std::filesystem::path path, std::function<void()> listener)
    : file(std::move(path)), onWritten(std::move(listener)) {
    // Opened here, once: the writer never creates folders, so a folder removed meanwhile (a test's) stays gone.
    OpenFile();
#if VELMORA_WORKER_THREADS
    writer = std::thread([this] { Run(); });
#endif
}

EventLog::~EventLog() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
#if VELMORA_WORKER_THREADS
    writer.join();
#endif
    if (descriptor >= 0) ::close(descriptor);
}

void EventLog::Record(AnalyticsEvent event) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(event));
        ++recordedCount;
    }
#if VELMORA_WORKER_THREADS
    wake.notify_one();
#else
    // No writer thread: the line is written now (the caller's one thread does what the writer would).
    std::vector<AnalyticsEvent> batch;
    batch.swap(queue);
    WriteBatch(batch);
    writtenCount += batch.size();
    if (onWritten) onWritten();
#endif
}

void EventLog::Flush() {
    std::unique_lock<std::mutex> lock(mutex);
    const std::uint64_t target = recordedCount;
    written.wait(lock, [&] { return writtenCount >= target; });
}

void EventLog::Run() {
    std::vector<AnalyticsEvent> batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty()) return;
            batch.swap(queue);
        }
        WriteBatch(batch);
        {
            std::lock_guard<std::mutex> lock(mutex);
            writtenCount += batch.size();
        }
        written.notify_all();
        batch.clear();
        if (onWritten) onWritten();
    }
}

void EventLog::OpenFile() {
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    descriptor = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        engine::Log::Error("[EventLog] cannot open " + file.string() + ": " + std::strerror(errno) +
                           "; events are dropped");
        return;
    }
    // A torn line left by a crash gets its newline, so the next event starts a line of its own.
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0) {
        char last = '\n';
        if (::pread(descriptor, &last, 1, status.st_size - 1) == 1 && last != '\n') {
            if (::write(descriptor, "\n", 1) != 1) engine::Log::Warning("[EventLog] cannot end a torn line");
        }
    }
}

void EventLog::WriteBatch(std::vector<AnalyticsEvent>& batch) {
    if (descriptor < 0) return;
    std::string line;
    for (const AnalyticsEvent& event : batch) {
        line = EventLogFormat::ToLine(event);
        line.push_back('\n');
        struct stat status {};
        const bool sized = ::fstat(descriptor, &status) == 0;
        const ssize_t count = ::write(descriptor, line.data(), line.size());
        if (count == static_cast<ssize_t>(line.size())) continue;
        const int reason = errno;
        // A part of a line would merge with the next one: cut it back off so the line is absent instead.
        if (count > 0 && sized && ::ftruncate(descriptor, status.st_size) != 0) {
            engine::Log::Warning("[EventLog] cannot remove a partly written line");
        }
        engine::Log::Error("[EventLog] cannot write an event to " + file.string() + ": " +
                           (count < 0 ? std::strerror(reason) : "short write"));
    }
    // Once per batch: the lines survive a crash of the machine, not only of the game.
    ::fdatasync(descriptor);
    engine::UserData::NotifyChanged();
}

engine::Result<EventLog::Contents> EventLog::Read(const std::filesystem::path& path) {
    Contents contents;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return contents;
    std::ifstream stream(path, std::ios::binary);
    if (!stream || !std::filesystem::is_regular_file(path, error)) {
        return engine::Error{"cannot read " + path.string(), std::nullopt};
    }
    std::string line;
    while (std::getline(stream, line)) {
        if (line.empty()) continue;
        engine::Result<AnalyticsEvent> event = EventLogFormat::FromLine(line);
        if (event) {
            contents.events.push_back(event.Take());
        } else {
            ++contents.skippedLines;
        }
    }
    return contents;
}

}  // namespace sdk

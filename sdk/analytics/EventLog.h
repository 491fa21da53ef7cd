// The analytics stand-in's event log: every event appended as one JSON line to a file, by a writer thread fed
// through a queue so the main thread only enqueues (without threads, the browser build, Record writes the line). Each line reaches the file with one write() of the whole
// line and its newline (a short write is cut back off), so after a crash a line is either whole or absent.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Result.h"
#include "sdk/analytics/EventSink.h"
#include "sdk/core/Threads.h"

namespace sdk {

class EventLog : public EventSink {
public:
    // Opens (or creates) the file now; one that cannot be opened is one error line and events are dropped.
    // `onWritten` runs on the writer thread after each batch is on disk (the collector upload listens to it).
    explicit EventLog(std::filesystem::path file, std::function<void()> onWritten = {});
    // Writes everything recorded so far, then stops the writer.
    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Any thread: queues the event; it costs the caller a lock and a move.
    void Record(AnalyticsEvent event) override;
    // Blocks until every event recorded before the call has been written (or dropped on a write error).
    void Flush();

    [[nodiscard]] const std::filesystem::path& File() const { return file; }
    // The name of the log in the user data directory.
    static constexpr const char* DefaultFileName = "events.jsonl";

    struct Contents {
        std::vector<AnalyticsEvent> events;
        // Lines that were not whole events: a torn last line after a crash, or a foreign line.
        int skippedLines = 0;
    };
    // Reads a log; a missing file reads as empty. Only a file that exists but cannot be read is an error.
    [[nodiscard]] static engine::Result<Contents> Read(const std::filesystem::path& file);

private:
    void Run();
    void WriteBatch(std::vector<AnalyticsEvent>& batch);
    void OpenFile();

    const std::filesystem::path file;
    const std::function<void()> onWritten;
    int descriptor = -1;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable written;
    std::vector<AnalyticsEvent> queue;
    std::uint64_t recordedCount = 0;
    std::uint64_t writtenCount = 0;
    bool stopping = false;
#if VELMORA_WORKER_THREADS
    std::thread writer;
#endif
};

}  // namespace sdk

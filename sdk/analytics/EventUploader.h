// Sends the event log to a collector over HTTP(S) in batches, from a persistent queue that is the log itself:
// a cursor file beside it ("<log>.sent") holds how many bytes the collector has acknowledged. A batch that fails
// is retried with a growing delay; while offline, or between runs, nothing is lost — the next upload resumes at
// the cursor. Lines go as they are in the log (JSON lines, "application/x-ndjson"); a line not yet whole waits.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "sdk/net/HttpClient.h"

namespace sdk {

class EventUploader {
public:
    struct Options {
        std::string collectorUrl;
        std::size_t maxBatchLines = 200;
        std::chrono::milliseconds timeout{10000};
        std::chrono::milliseconds firstRetryDelay{1000};
        std::chrono::milliseconds maxRetryDelay{60000};
    };

    // Starts uploading what the log holds past the cursor. `http` is a libcurl client when null.
    EventUploader(std::filesystem::path logFile, Options options, std::unique_ptr<HttpClient> http = nullptr);
    // Stops after the batch in flight is answered or cancelled; what was not acknowledged stays queued.
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    // New lines are in the log (the log's writer calls it): upload now rather than at the next retry.
    void Notify();
    // Bytes of the log the collector has acknowledged.
    [[nodiscard]] std::uint64_t AcknowledgedBytes() const;

    [[nodiscard]] static std::filesystem::path CursorFileOf(const std::filesystem::path& logFile);

private:
    struct Batch {
        std::string body;
        std::uint64_t end = 0;
    };
    void Run();
    [[nodiscard]] std::optional<Batch> NextBatch() const;
    [[nodiscard]] bool Send(const Batch& batch);
    void StoreCursor(std::uint64_t offset);

    const std::filesystem::path logFile;
    const std::filesystem::path cursorFile;
    const Options options;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool notified = false;
    std::uint64_t acknowledged = 0;
    // The answer of the batch in flight.
    std::optional<bool> answer;

    std::thread thread;
    // Last: destroyed first, after the thread stopped, cancelling a batch still in flight.
    std::unique_ptr<HttpClient> http;
};

}  // namespace sdk

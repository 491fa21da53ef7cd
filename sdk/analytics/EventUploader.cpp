// Batches from the event log to the collector, with a cursor and retries.
#include "sdk/analytics/EventUploader.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "sdk/net/HttpClient.h"

namespace sdk {

namespace {

// Posts the log's lines to the collector from a thread of its own, resuming at a byte offset kept
// in a file beside the log; a missing or unreadable offset counts as 0. Run takes whole lines past
// the offset from NextBatch, and Send blocks until the answer is in. Only an accepted batch moves
// the offset, first in memory and then on disk, so a batch without an answer is sent again later.
// The mutex guards the flags, the offset and the answer, and one condition variable serves every
// wait.
std::uint64_t ReadCursor(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::uint64_t offset = 0;
    if (stream >> offset) return offset;
    return 0;
}

}  // namespace

std::filesystem::path EventUploader::CursorFileOf(const std::filesystem::path& log) {
    return std::filesystem::path(log.string() + ".sent");
}

EventUploader::EventUploader(std::filesystem::path log, Options settings, std::unique_ptr<HttpClient> client)
    : logFile(std::move(log)),
      cursorFile(CursorFileOf(logFile)),
      options(std::move(settings)),
      acknowledged(ReadCursor(cursorFile)),
      http(client ? std::move(client) : CreateHttpClient()) {
    // Started in the body, once the members are initialised, because Run uses them at once.
    thread = std::thread([this] { Run(); });
}

EventUploader::~EventUploader() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Ends whichever wait the thread is in: the retry delay, the answer or new lines. Lines
        // not yet acknowledged stay in the log for the next run.
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void EventUploader::Notify() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        notified = true;
    }
    wake.notify_all();
}

std::uint64_t EventUploader::AcknowledgedBytes() const {
    std::lock_guard<std::mutex> lock(mutex);
    return acknowledged;
}

std::optional<EventUploader::Batch> EventUploader::NextBatch() const {
    std::ifstream stream(logFile, std::ios::binary);
    if (!stream) return std::nullopt;
    stream.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(stream.tellg());
    std::uint64_t start = AcknowledgedBytes();
    // A log that shrank was replaced: start it from its beginning.
    if (start > size) start = 0;
    if (start == size) return std::nullopt;
    stream.seekg(static_cast<std::streamoff>(start));
    Batch batch;
    batch.end = start;
    std::string line;
    for (std::size_t lines = 0; lines < options.maxBatchLines && std::getline(stream, line);) {
        // A line without its newline is still being written (or torn): it waits.
        if (stream.eof()) break;
        // The 1 is the newline getline removed, so end is where the next line starts: from offset
        // 100, a 49-byte line gives 150. Blank lines move the offset too but are neither sent nor
        // counted.
        batch.end += line.size() + 1;
        if (line.empty()) continue;
        batch.body += line;
        batch.body += '\n';
        ++lines;
    }
    // Only an unfinished line is left, so there is nothing to send yet.
    if (batch.end == start) return std::nullopt;
    return batch;
}

bool EventUploader::Send(const Batch& batch) {
    HttpRequest request;
    request.method = "POST";
    request.url = options.collectorUrl;
    request.headers = {"Content-Type: application/x-ndjson"};
    request.body = batch.body;
    request.timeout = options.timeout;
    request.maxResponseBytes = 64 * 1024;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Cleared before sending, or the wait below would take the previous batch's answer for
        // this one. The lock is released before the send because the callback takes it.
        answer.reset();
    }
    http->Send(std::move(request), [this](engine::Result<HttpResponse> result) {
        const bool accepted = result.Ok() && result.Get().status >= 200 && result.Get().status <= 299;
        if (!accepted) {
            engine::Log::Warning("[EventUploader] collector did not take a batch: " +
                                 (result.Ok() ? "HTTP " + std::to_string(result.Get().status) : result.Failure().message));
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            answer = accepted;
        }
        wake.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    wake.wait(lock, [this] { return answer.has_value() || stopping; });
    // Without an answer, when stopping, the batch counts as refused and the offset stays.
    return answer.value_or(false);
}

void EventUploader::StoreCursor(std::uint64_t offset) {
    // Written beside and renamed over, so the cursor is always a whole number.
    const std::filesystem::path temporary = cursorFile.string() + ".tmp";
    {
        std::ofstream stream(temporary, std::ios::trunc);
        stream << offset << '\n';
        if (!stream) return;
    }
    std::error_code error;
    std::filesystem::rename(temporary, cursorFile, error);
    if (error) engine::Log::Warning("[EventUploader] cannot store the upload cursor: " + error.message());
}

void EventUploader::Run() {
    std::chrono::milliseconds delay{0};
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (delay.count() > 0) {
                // Only stopping cuts the delay short; a Notify does not, so new events cannot
                // hurry a retry.
                wake.wait_for(lock, delay, [this] { return stopping; });
            }
            if (stopping) return;
            // Cleared before the log is read: a Notify arriving during the read sets it again and
            // the wait below returns at once. Cleared afterwards, that news would be lost.
            notified = false;
        }
        std::optional<Batch> batch = NextBatch();
        if (!batch) {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || notified; });
            delay = std::chrono::milliseconds(0);
            continue;
        }
        if (!Send(*batch)) {
            // With a first delay of 1 s and a maximum of 5 s, the waits are 1, 2, 4, 5, 5. The
            // batch is not kept; the next round reads again from the same offset and may pick up
            // newer lines.
            delay = delay.count() == 0 ? options.firstRetryDelay : std::min(delay * 2, options.maxRetryDelay);
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            acknowledged = batch->end;
        }
        StoreCursor(batch->end);
        delay = std::chrono::milliseconds(0);
    }
}

}  // namespace sdk

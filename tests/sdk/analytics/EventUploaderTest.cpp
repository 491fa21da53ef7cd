// The collector upload: every event arrives once and in order, failed batches are retried, and events logged
// while the collector is unreachable are sent by a later uploader from the cursor.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "sdk/analytics/EventLog.h"
#include "sdk/analytics/EventLogFormat.h"
#include "sdk/analytics/EventUploader.h"
#include "tests/sdk/support/LocalHttpServer.h"
#include "tests/support/TempDirectory.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;

// Runs an uploader against a local HTTP collector and checks that events arrive once and in order
// despite refusals, a restart or a half-written line. The log writes to a file and notifies the
// uploader, which posts whole lines in batches and moves a byte cursor on when a batch is
// accepted. When the acknowledged bytes equal the file size, everything has been delivered, and
// the tests poll for that with WaitFor. The collector parses the batches and keeps their indexes,
// which are then compared with a plain range.
AnalyticsEvent Numbered(int index) {
    return {EventOrigin::Analytics, "event", {{"index", std::int64_t{index}}}, index};
}

// A collector that takes batches and can be told to refuse the next few.
class Collector {
public:
    // Adds its route at construction, so the tests make the collector before they start the
    // server.
    explicit Collector(testsupport::LocalHttpServer& server) {
        server.Routes().Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
            // The handler runs on a server thread while the test reads the lists, hence the lock
            // here and in the accessors.
            std::lock_guard<std::mutex> lock(mutex);
            ++requests;
            // A refused request is counted but its events are not kept, so the retry does not make
            // them appear twice.
            if (refusals > 0) {
                --refusals;
                response.status = 503;
                return;
            }
            EXPECT_EQ(request.get_header_value("Content-Type"), "application/x-ndjson");
            std::string line;
            for (char c : request.body) {
                if (c != '\n') {
                    line += c;
                    continue;
                }
                engine::Result<AnalyticsEvent> event = EventLogFormat::FromLine(line);
                EXPECT_TRUE(event.Ok()) << line;
                // EXPECT_TRUE does not stop the handler, so an unreadable line must be kept away
                // from Get.
                if (event) indexes.push_back(std::get<std::int64_t>(event.Get().parameters[0].value));
                line.clear();
            }
            // Text left over here means that the batch was cut in the middle of a line.
            EXPECT_TRUE(line.empty()) << "a batch ends with a whole line";
        });
    }
    std::vector<std::int64_t> Indexes() {
        std::lock_guard<std::mutex> lock(mutex);
        return indexes;
    }
    int Requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    void Refuse(int count) {
        std::lock_guard<std::mutex> lock(mutex);
        refusals = count;
    }

private:
    std::mutex mutex;
    std::vector<std::int64_t> indexes;
    int requests = 0;
    int refusals = 0;
};

class EventUploaderTest : public ::testing::Test {
protected:
    EventUploader::Options Options(const std::string& url) const {
        EventUploader::Options options;
        options.collectorUrl = url;
        // Small enough that 50 events need at least eight batches, so order across requests is
        // tested too.
        options.maxBatchLines = 7;
        options.timeout = 2000ms;
        // Retries start after 5 ms and wait 20 ms at most, so refused batches do not slow the
        // tests down.
        options.firstRetryDelay = 5ms;
        options.maxRetryDelay = 20ms;
        return options;
    }
    // Gives up after ten seconds, so an uploader that stalls fails the test instead of hanging it.
    static bool WaitFor(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::yield();
        }
        return true;
    }
    static std::vector<std::int64_t> Range(int count) {
        std::vector<std::int64_t> all;
        for (int i = 0; i < count; ++i) all.push_back(i);
        return all;
    }
    // file_size throws when the file is missing, so call this once the log has been written.
    std::uint64_t LogSize() const { return std::filesystem::file_size(file); }

    testsupport::TempDirectory temp{"velmora-upload"};
    std::filesystem::path file = temp / "events.jsonl";
};

TEST_F(EventUploaderTest, EveryEventArrivesOnceInOrderAcrossRefusedBatches) {
    testsupport::LocalHttpServer server;
    Collector collector(server);
    ASSERT_TRUE(server.Start());
    collector.Refuse(2);
    engine::LogCapture capture;  // the refusals' lines
    {
        // Made before the log and so destroyed after it, because the log's callback uses the
        // uploader.
        EventUploader uploader(file, Options(server.Url("/collect")));
        EventLog log(file, [&uploader] { uploader.Notify(); });
        for (int i = 0; i < 50; ++i) log.Record(Numbered(i));
        log.Flush();
        // Bytes are acknowledged only when the collector accepts them, so equality also means that
        // both refusals are over.
        ASSERT_TRUE(WaitFor([&] { return uploader.AcknowledgedBytes() == LogSize(); }));
    }
    EXPECT_EQ(collector.Indexes(), Range(50));
    // Integer division gives 2 + 7 = 9. It is a lower bound, as batches sent while the log is
    // still growing may hold fewer than seven lines.
    EXPECT_GE(collector.Requests(), 2 + 50 / 7);
    EXPECT_EQ(capture.Count("[EventUploader] collector did not take a batch: HTTP 503"), 2);
    std::ifstream cursor(EventUploader::CursorFileOf(file));
    // Starts at zero so that a missing or unreadable cursor file fails the comparison below.
    std::uint64_t stored = 0;
    cursor >> stored;
    EXPECT_EQ(stored, LogSize());
}

TEST_F(EventUploaderTest, EventsLoggedWhileOfflineAreSentByTheNextRun) {
    testsupport::LocalHttpServer server;
    Collector collector(server);
    ASSERT_TRUE(server.Start());
    const std::string url = server.Url("/collect");
    // Started only to get a real address, then stopped, so that nobody answers there.
    server.Stop();
    {
        engine::LogCapture capture;
        EventUploader uploader(file, Options(url));
        EventLog log(file, [&uploader] { uploader.Notify(); });
        for (int i = 0; i < 20; ++i) log.Record(Numbered(i));
        log.Flush();
        // Two failures show that the uploader tried again after the first one.
        ASSERT_TRUE(WaitFor([&] { return capture.Count("collector did not take a batch") >= 2; }));
        // Failed attempts must not move the cursor, or the next run would skip these events.
        EXPECT_EQ(uploader.AcknowledgedBytes(), 0u);
    }
    // A later run with the collector reachable resumes from the stored cursor.
    testsupport::LocalHttpServer again;
    Collector back(again);
    ASSERT_TRUE(again.Start());
    EventUploader::Options options = Options(again.Url("/collect"));
    {
        EventLog log(file);
        // This log has no uploader to notify; the one made below has to find the event in the file
        // by itself.
        log.Record(Numbered(20));
    }
    EventUploader uploader(file, options);
    ASSERT_TRUE(WaitFor([&] { return uploader.AcknowledgedBytes() == LogSize(); }));
    // Events 0 to 19 from the offline run and 20 from this one, each sent once.
    EXPECT_EQ(back.Indexes(), Range(21));
}

TEST_F(EventUploaderTest, ALineNotYetWholeWaitsForItsNewline) {
    testsupport::LocalHttpServer server;
    Collector collector(server);
    ASSERT_TRUE(server.Start());
    const std::string whole = EventLogFormat::ToLine(Numbered(0)) + "\n";
    const std::string second = EventLogFormat::ToLine(Numbered(1));
    std::ofstream(file, std::ios::binary) << whole << second.substr(0, 10);
    EventUploader uploader(file, Options(server.Url("/collect")));
    // The cursor stops right after the first newline; the ten characters behind it are not sent.
    ASSERT_TRUE(WaitFor([&] { return uploader.AcknowledgedBytes() == whole.size(); }));
    EXPECT_EQ(collector.Indexes(), Range(1));
    std::ofstream(file, std::ios::binary | std::ios::app) << second.substr(10) << "\n";
    // The test writes the file itself, so no log callback tells the uploader about the new bytes.
    uploader.Notify();
    ASSERT_TRUE(WaitFor([&] { return uploader.AcknowledgedBytes() == LogSize(); }));
    EXPECT_EQ(collector.Indexes(), Range(2));
}

}  // namespace
}  // namespace sdk

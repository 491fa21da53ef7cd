// The event log's writer thread under load from several threads at once, and the process's sink swapped while
// events are logged.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "sdk/analytics/EventLog.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "tests/sdk/support/RecordingSink.h"
#include "tests/support/TempDirectory.h"

namespace sdk {
namespace {

// Calls the event log and the process-wide sink from several threads and checks that no event is
// lost or doubled. In the first test six threads share one log, which is flushed once they have
// joined and read back after it closes. In the second a logger thread keeps sending while the main
// thread swaps the sink. Order is asked for only within a thread, since threads interleave freely.
TEST(EventLogThreadTest, EventsFromManyThreadsAreAllWrittenWholeAndInEachThreadsOrder) {
    testsupport::TempDirectory temp("velmora-eventlog-threads");
    const std::filesystem::path file = temp / "events.jsonl";
    constexpr int threads = 6;
    constexpr int perThread = 500;
    // Declared before the log, whose callback counts into it and may run until the log is
    // destroyed.
    std::atomic<int> batches{0};
    {
        EventLog log(file, [&] { ++batches; });
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&log, t] {
                for (int i = 0; i < perThread; ++i) {
                    log.Record({EventOrigin::Analytics, "thread_" + std::to_string(t), {{"i", std::int64_t{i}}}, i});
                }
            });
        }
        for (std::thread& worker : workers) worker.join();
        log.Flush();
        // How many events the writer joins into a batch depends on timing, so only a lower bound
        // holds.
        EXPECT_GE(batches.load(), 1);
    }
    engine::Result<EventLog::Contents> contents = EventLog::Read(file);
    ASSERT_TRUE(contents.Ok());
    EXPECT_EQ(contents.Get().skippedLines, 0);
    ASSERT_EQ(contents.Get().events.size(), size_t(threads * perThread));
    std::map<std::string, std::int64_t> next;
    for (const AnalyticsEvent& event : contents.Get().events) {
        // Each name's counter starts at 0 and must match the next index, so a gap, a repeat or a
        // swap within a thread fails.
        EXPECT_EQ(std::get<std::int64_t>(event.parameters[0].value), next[event.name]++) << event.name;
    }
}

TEST(EventLogThreadTest, TheSinkCanBeReplacedWhileOtherThreadsLog) {
    auto first = std::make_shared<testsupport::RecordingSink>();
    auto second = std::make_shared<testsupport::RecordingSink>();
    SetEventSink(first);
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread logger([&] {
        while (!stop) {
            FirebaseAnalytics::LogEvent("tick", {});
            ++sent;
        }
    });
    while (first->Events().size() < 10) std::this_thread::yield();
    // Swapped only after ten events reached the first sink, so the logger is surely running.
    SetEventSink(second);
    while (second->Events().size() < 10) std::this_thread::yield();
    stop = true;
    // Joined before counting; an event under way could be in a sink but not yet in `sent`.
    logger.join();
    // The sink belongs to the process, so it is reset for the tests that run later.
    SetEventSink(nullptr);
    EXPECT_EQ(first->Events().size() + second->Events().size(), size_t(sent.load()));
}

}  // namespace
}  // namespace sdk

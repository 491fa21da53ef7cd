// The event log: its line format keeps names, order and parameter types; lines are whole or absent after a
// crash; a torn tail is skipped on reading and does not swallow the next event.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "sdk/analytics/EventLog.h"
#include "sdk/analytics/EventLogFormat.h"
#include "tests/support/TempDirectory.h"

namespace sdk {
namespace {

// Writes events, reads them back and compares them, first as single lines through ToLine and
// FromLine, then as files through EventLog. Record hands an event over, Flush or the log's
// destructor gets it into the file, and Read returns the parsed events with a count of the lines
// it had to skip. Numbered derives the whole event from its index, so a test can rebuild what any
// line should hold, even one written by a child process that was killed.
AnalyticsEvent Numbered(int index) {
    return {EventOrigin::Analytics, "event_" + std::to_string(index), {{"index", std::int64_t{index}}}, 1000 + index};
}

// Binary mode keeps each byte as stored, so the result can be compared with text built from
// ToLine.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST(EventLogFormatTest, ALineReadsBackAsTheSameEventWithItsParameterTypes) {
    // Each parameter guards one loss: "0.05" must stay text, 5.0 must not come back as an integer,
    // and the largest 64-bit integer would lose digits if it passed through a double.
    const AnalyticsEvent event{EventOrigin::Attribution,
                               "ad_impression",
                               {{"text", "0.05"},
                                {"empty", ""},
                                {"quote", "say \"hi\"\n\\"},
                                {"big", std::numeric_limits<std::int64_t>::max()},
                                {"negative", std::int64_t{-1}},
                                {"whole double", 5.0},
                                {"sum", 0.012000000104308128}},
                               1712345678901234};
    const std::string line = EventLogFormat::ToLine(event);
    // One event is one line, so the newline inside the "quote" value has to be escaped.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    engine::Result<AnalyticsEvent> back = EventLogFormat::FromLine(line);
    ASSERT_TRUE(back.Ok()) << back.Failure().ToString();
    EXPECT_EQ(back.Get(), event);
}

TEST(EventLogFormatTest, TornAndForeignLinesAreRefused) {
    const std::string line = EventLogFormat::ToLine(Numbered(1));
    // The last cut lacks just one character, the tear that is easiest to mistake for a whole line.
    for (size_t cut : {size_t{1}, line.size() / 2, line.size() - 1}) {
        EXPECT_FALSE(EventLogFormat::FromLine(line.substr(0, cut)).Ok()) << line.substr(0, cut);
    }
    // These are all valid JSON, refused for their content: not an object, no fields, an unknown
    // sdk, a fractional time and a null value.
    for (const char* foreign : {"[]", "{}", R"({"time":1,"sdk":"other","name":"x","params":[]})",
                                R"({"time":1.5,"sdk":"firebase","name":"x","params":[]})",
                                R"({"time":1,"sdk":"firebase","name":"x","params":[{"name":"a","value":null}]})"}) {
        EXPECT_FALSE(EventLogFormat::FromLine(foreign).Ok()) << foreign;
    }
}

class EventLogTest : public ::testing::Test {
protected:
    // Must stay above `file`, whose initializer uses it.
    testsupport::TempDirectory temp{"velmora-eventlog"};
    std::filesystem::path file = temp / "events.jsonl";
};

TEST_F(EventLogTest, EventsAreAppendedInOrderAcrossOpenings) {
    {
        EventLog log(file);
        // No Flush here: closing the log has to write what is still queued.
        for (int i = 0; i < 3; ++i) log.Record(Numbered(i));
    }
    {
        EventLog log(file);
        log.Record(Numbered(3));
        log.Flush();
        // Read while the log is still open, so the preceding Flush is what guarantees the fourth
        // event.
        engine::Result<EventLog::Contents> contents = EventLog::Read(file);
        ASSERT_TRUE(contents.Ok());
        ASSERT_EQ(contents.Get().events.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(contents.Get().events[size_t(i)], Numbered(i));
        EXPECT_EQ(contents.Get().skippedLines, 0);
    }
}

TEST_F(EventLogTest, ATornLastLineIsSkippedAndTheNextEventStartsItsOwnLine) {
    const std::string whole = EventLogFormat::ToLine(Numbered(0)) + "\n";
    // Twenty characters and no newline, as a crash in mid-write would leave it.
    const std::string torn = EventLogFormat::ToLine(Numbered(1)).substr(0, 20);
    std::ofstream(file, std::ios::binary) << whole << torn;
    {
        engine::Result<EventLog::Contents> contents = EventLog::Read(file);
        ASSERT_TRUE(contents.Ok());
        EXPECT_EQ(contents.Get().events.size(), 1u);
        EXPECT_EQ(contents.Get().skippedLines, 1);
    }
    {
        // Opening a log with a torn tail must end that line first. Otherwise event 2 would be
        // glued to the fragment and both would be unreadable.
        EventLog log(file);
        log.Record(Numbered(2));
    }
    engine::Result<EventLog::Contents> contents = EventLog::Read(file);
    ASSERT_TRUE(contents.Ok());
    ASSERT_EQ(contents.Get().events.size(), 2u);
    EXPECT_EQ(contents.Get().events[1], Numbered(2));
    EXPECT_EQ(contents.Get().skippedLines, 1);
    // The fragment is kept and closed with a newline, not cut away, so it still counts as one
    // skipped line.
    EXPECT_EQ(FileText(file), whole + torn + "\n" + EventLogFormat::ToLine(Numbered(2)) + "\n");
}

TEST_F(EventLogTest, AGameKilledWhileLoggingLeavesOnlyWholeLinesInOrder) {
    const int total = 20000;
    // The log is made after the fork, inside the child, because threads started before a fork do
    // not exist in the child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child logs as fast as it can and is killed midway: no flush, no destructor.
        EventLog* log = new EventLog(file);
        for (int i = 0; i < total; ++i) {
            log->Record(Numbered(i));
            if (i == total / 4) log->Flush();  // so the writer is surely busy when the kill comes
            if (i == total / 2) ::kill(::getpid(), SIGKILL);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells the kill apart from a normal _exit(0), which would mean that the loop ran to its end.
    ASSERT_TRUE(WIFSIGNALED(status));
    engine::Result<EventLog::Contents> contents = EventLog::Read(file);
    ASSERT_TRUE(contents.Ok());
    EXPECT_EQ(contents.Get().skippedLines, 0);
    const std::vector<AnalyticsEvent>& events = contents.Get().events;
    // The flush after event 5000 guarantees events 0 to 5000, so at least 5001 lines. The kill
    // follows the recording of event 10000, so there are at most 10001.
    EXPECT_GT(events.size(), size_t(total / 4));
    EXPECT_LE(events.size(), size_t(total / 2 + 1));
    // What survives is an unbroken run from event 0: only the newest events may be missing.
    for (size_t i = 0; i < events.size(); ++i) ASSERT_EQ(events[i], Numbered(int(i))) << "line " << i;
}

TEST_F(EventLogTest, ALogThatCannotBeOpenedSaysSoOnceAndDropsEvents) {
    std::filesystem::create_directories(file);  // a folder where the file should be
    engine::LogCapture capture;
    {
        EventLog log(file);
        log.Record(Numbered(0));
        log.Flush();
        // The second round would log the message again if the log did not remember its failure;
        // Flush must also return although nothing can be written.
        log.Record(Numbered(1));
        log.Flush();
    }
    EXPECT_EQ(capture.Count("[EventLog] cannot open"), 1) << capture.Text();
}

TEST_F(EventLogTest, AMissingLogReadsAsEmpty) {
    // A file that does not exist is a success with no events, not an error.
    engine::Result<EventLog::Contents> contents = EventLog::Read(temp / "none.jsonl");
    ASSERT_TRUE(contents.Ok());
    EXPECT_TRUE(contents.Get().events.empty());
}

}  // namespace
}  // namespace sdk

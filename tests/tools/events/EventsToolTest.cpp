// velmora-events: the table, filters by event name and SDK, a torn line, and wrong usage.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "sdk/analytics/EventLog.h"
#include "sdk/analytics/EventLogFormat.h"
#include "tools/events/EventsTool.h"
#include "tests/support/TempDirectory.h"

namespace tools {
namespace {

// Runs the event-listing tool in process against a log written anew for a test and checks its exit
// code, table and error text. SetUp writes four whole events, one millisecond apart and from three
// SDKs, then a line cut off midway; Run collects what the tool prints. The tests read the table by
// the header's column positions, narrow it by name and SDK, and tell usage errors (2) from an
// unreadable log (1) and a missing one (0).
class EventsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 2024-03-05 06:07:08.009 UTC
        const std::int64_t at = 1709618828009000;
        std::ofstream stream(file, std::ios::binary);
        for (const sdk::AnalyticsEvent& event : std::vector<sdk::AnalyticsEvent>{
                 {sdk::EventOrigin::Analytics, "LevelStart", {{"mode_id", "0"}, {"timeStamp", std::int64_t{17}}}, at},
                 {sdk::EventOrigin::Attribution, "ad_impression", {{"value", "0.05"}}, at + 1000},
                 {sdk::EventOrigin::Analytics, "Daily_Ads_Revenue", {{"value", 0.012000000104308128}}, at + 2000},
                 {sdk::EventOrigin::Social, "fb_mobile_activate_app", {}, at + 3000}}) {
            stream << sdk::EventLogFormat::ToLine(event) << "\n";
        }
        // No newline follows, as when writing stopped mid-line. The stream closes at the end of
        // SetUp, so the tool reads a fully flushed file.
        stream << "{\"time\":1,\"sdk\":";  // torn by a crash
    }
    int Run(std::vector<std::string> arguments) {
        // Emptied first, so checks after a call see that call's output alone.
        out.str("");
        err.str("");
        return EventsTool::Run(arguments, out, err);
    }

    testsupport::TempDirectory temp{"velmora-events-tool"};
    // Built from temp, so it must be declared after it. The default file name lets --data-dir find
    // the same log that --log names outright.
    std::filesystem::path file = temp / sdk::EventLog::DefaultFileName;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(EventsToolTest, PrintsEveryEventAsARowInOrder) {
    ASSERT_EQ(Run({"--data-dir", temp.Path().string()}), 0) << err.str();
    std::vector<std::string> rows;
    std::istringstream lines(out.str());
    for (std::string row; std::getline(lines, row);) rows.push_back(row);
    // The header and four events; the torn line gets no row.
    ASSERT_EQ(rows.size(), 5u) << out.str();
    EXPECT_EQ(rows[0].rfind("time (UTC)", 0), 0u);
    // String parameters print in quotes and numbers bare, so "0" and 17 stay distinguishable.
    // Times rise by 1000 microseconds, one unit of the last digit shown.
    const std::vector<std::vector<std::string>> expected = {
        {"2024-03-05 06:07:08.009", "firebase", "LevelStart", "mode_id=\"0\", timeStamp=17"},
        {"2024-03-05 06:07:08.010", "appsflyer", "ad_impression", "value=\"0.05\""},
        {"2024-03-05 06:07:08.011", "firebase", "Daily_Ads_Revenue", "value=0.012000000104308128"},
        {"2024-03-05 06:07:08.012", "facebook", "fb_mobile_activate_app"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        // Columns in order, each starting where the header's does.
        size_t at = 0;
        for (const std::string& column : expected[i]) {
            // The search resumes where the previous column's text ended, so swapped columns fail
            // even if both are present.
            const size_t found = rows[i + 1].find(column, at);
            ASSERT_NE(found, std::string::npos) << rows[i + 1] << " lacks " << column;
            at = found + column.size();
        }
        EXPECT_EQ(rows[i + 1].find(expected[i][1]), rows[0].find("sdk")) << rows[i + 1];
        EXPECT_EQ(rows[i + 1].find(expected[i][2]), rows[0].find("event")) << rows[i + 1];
    }
    EXPECT_EQ(err.str(), "velmora-events: skipped 1 line(s) that are not whole events\n");
}

TEST_F(EventsToolTest, FiltersByEventNameAndSdk) {
    // Repeated --event options add up: an event matching either name stays.
    ASSERT_EQ(Run({"--log", file.string(), "--event", "LevelStart", "--event", "ad_impression"}), 0);
    EXPECT_NE(out.str().find("LevelStart"), std::string::npos);
    EXPECT_NE(out.str().find("ad_impression"), std::string::npos);
    EXPECT_EQ(out.str().find("Daily_Ads_Revenue"), std::string::npos);
    EXPECT_EQ(out.str().find("fb_mobile_activate_app"), std::string::npos);

    ASSERT_EQ(Run({"--log", file.string(), "--sdk", "appsflyer"}), 0);
    EXPECT_NE(out.str().find("ad_impression"), std::string::npos);
    EXPECT_EQ(out.str().find("LevelStart"), std::string::npos);

    ASSERT_EQ(Run({"--log", file.string(), "--event", "Nothing"}), 0);
    const std::string table = out.str();
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1) << "only the header";
}

TEST_F(EventsToolTest, WrongUsageAndAnUnreadableLogSaySo) {
    EXPECT_EQ(Run({"--event"}), 2);
    EXPECT_NE(err.str().find("--event needs a value"), std::string::npos);
    EXPECT_EQ(Run({"--sdk", "myspace"}), 2);
    EXPECT_NE(err.str().find("unknown SDK 'myspace'"), std::string::npos);
    EXPECT_EQ(Run({"show"}), 2);
    EXPECT_EQ(Run({"--log", temp.Path().string()}), 1) << "a folder is not a readable log";
    EXPECT_EQ(Run({"--log", (temp / "none.jsonl").string()}), 0) << "no log yet: an empty table";
}

}  // namespace
}  // namespace tools

// The event vocabulary: each front operation's event name, own parameters in order and formats, the common
// parameters, the per-level detail events, the attribution purchase event and the front's debug lines.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/analytics/LogController.h"
#include "game/core/GameController.h"
#include "tests/game/analytics/AnalyticsFixture.h"

namespace game::test {
namespace {

// Runs LogController against the fixture's recorder and compares what reaches it. The main table
// calls each operation once on a fresh controller and checks its analytics event, with numbers
// expected as text. Later tests add a bootstrap, because the detail events depend on
// LogLevelDetail in its profile's record, or make the recorder throw to see that the caller
// carries on. Debug lines are read through a log capture instead, by calling a quiet and a verbose
// controller in turn.
struct VocabularyCase {
    // Label for the failure trace. It tells rows apart when they call the same operation, such as
    // the two DayRetention rows.
    const char* what;
    // Wrapping the call in a function lets operations with different argument lists share one
    // table.
    std::function<void(LogController&)> call;
    // The event name as sent, which need not match the operation: BuyItem sends BuyItem_Character.
    std::string name;
    // Own parameters only, in sending order. An empty list still expects the common parameters,
    // because ExpectEvent checks them for each row.
    TextParameters parameters;
};

// Adds nothing to the fixture and only gives these tests their own suite name. Each test still
// gets a new fixture object with its own SetUp and TearDown.
class LogControllerTest : public AnalyticsFixture {};

// No bootstrap is added here, so the detail limit reads 0 and the level rows send no second
// analytics event. With a higher limit, a row such as LevelStart at level 12 could send two events
// and fail the check for exactly one.
TEST_F(LogControllerTest, EveryOperationSendsItsEventWithItsParametersInOrder) {
    // Argument order differs between the groups. Level operations take mode before level, so
    // LevelStart(1, 12, 3) gives mode_id 1 and level_id 12. Ad show operations take level before
    // mode, so InterShow with 12, 1 gives level_id 12 and mode_id 1.
    const std::vector<VocabularyCase> cases = {
        {"LevelStart", [](LogController& log) { log.LevelStart(1, 12, 3); }, "LevelStart",
         {{"mode_id", "1"}, {"level_id", "12"}, {"car_id", "3"}}},
        {"LevelSuccess", [](LogController& log) { log.LevelSuccess(1, 12, 3, 3); }, "LevelSuccess",
         {{"mode_id", "1"}, {"level_id", "12"}, {"car_id", "3"}, {"star", "3"}}},
        {"LevelFail", [](LogController& log) { log.LevelFail(0, 4, 2, "crash"); }, "LevelFail",
         {{"mode_id", "0"}, {"level_id", "4"}, {"car_id", "2"}, {"fail_type", "crash"}}},
        {"LevelRestart", [](LogController& log) { log.LevelRestart(2, 9, 1); }, "LevelRestart",
         {{"mode_id", "2"}, {"level_id", "9"}, {"car_id", "1"}}},
        {"LevelRevive", [](LogController& log) { log.LevelRevive(2, 9, 1, "bomb"); }, "LevelRevive",
         {{"mode_id", "2"}, {"level_id", "9"}, {"car_id", "1"}, {"fail_type", "bomb"}}},
        {"BuyItem", [](LogController& log) { log.BuyItem("Car5", "ads", 7); }, "BuyItem_Character",
         {{"name_item", "Car5"}, {"type_buy", "ads"}, {"level_id", "7"}}},
        {"InitIrsSuccess", [](LogController& log) { log.InitIrsSuccess(); }, "Init_irons_success", {}},
        {"InitIrsFail", [](LogController& log) { log.InitIrsFail(508); }, "Init_irons_failed", {{"Error", "508"}}},
        {"BannerCall", [](LogController& log) { log.BannerCall("admob"); }, "Banner_call", {{"TypeAds", "admob"}}},
        {"BannerReady", [](LogController& log) { log.BannerReady("ironsrc"); }, "Banner_ready",
         {{"TypeAds", "ironsrc"}}},
        {"BannerCallFail", [](LogController& log) { log.BannerCallFail("admob", 3); }, "Banner_call_fail",
         {{"TypeAds", "admob"}, {"Error", "3"}}},
        {"OpenadsCall", [](LogController& log) { log.OpenadsCall(); }, "Openad_call", {}},
        {"OpenadsReady", [](LogController& log) { log.OpenadsReady(); }, "Openad_ready", {}},
        {"OpenadsFail", [](LogController& log) { log.OpenadsFail(9); }, "Openad_call_fail", {{"Error", "9"}}},
        {"OpenadsShow", [](LogController& log) { log.OpenadsShow(); }, "Openad_show", {}},
        {"OpenadsShowFail", [](LogController& log) { log.OpenadsShowFail(-2); }, "Openad_show_fail",
         {{"Error", "-2"}}},
        {"OpenadsShowSuccess", [](LogController& log) { log.OpenadsShowSuccess(); }, "Openad_show_success", {}},
        {"OpenadsNotReady", [](LogController& log) { log.OpenadsNotReady(); }, "Openad_not_ready", {}},
        {"InterCall", [](LogController& log) { log.InterCall("ironsrc"); }, "Ad_inters_call", {{"TypeAds", "ironsrc"}}},
        {"InterReady", [](LogController& log) { log.InterReady("admob"); }, "Ad_inters_call_available",
         {{"TypeAds", "admob"}}},
        {"InterCallFail", [](LogController& log) { log.InterCallFail("admob", 2); }, "Ad_inters_call_failed",
         {{"TypeAds", "admob"}, {"Error", "2"}}},
        {"InterShow", [](LogController& log) { log.InterShow("ironsrc", "Level_complete", 12, 1); },
         "Ad_inters_show_Active",
         {{"TypeAds", "ironsrc"}, {"Placement", "Level_complete"}, {"level_id", "12"}, {"mode_id", "1"}}},
        {"InterShowSuccess", [](LogController& log) { log.InterShowSuccess("admob", "Pause_home", 5, 0); },
         "Ad_inters_show_Success",
         {{"TypeAds", "admob"}, {"Placement", "Pause_home"}, {"level_id", "5"}, {"mode_id", "0"}}},
        {"InterShowFail", [](LogController& log) { log.InterShowFail("ironsrc", "open_inter", 5, 0, 1022); },
         "Ad_inters_show_Failed",
         {{"TypeAds", "ironsrc"}, {"Placement", "open_inter"}, {"level_id", "5"}, {"mode_id", "0"}, {"Error", "1022"}}},
        {"InterShowNotReady", [](LogController& log) { log.InterShowNotReady("ironsrc", "Level_fail", 8, 2); },
         "Ad_inters_show_unavailable",
         {{"TypeAds", "ironsrc"}, {"Placement", "Level_fail"}, {"level_id", "8"}, {"mode_id", "2"}}},
        {"RewardCall", [](LogController& log) { log.RewardCall("admob"); }, "Ad_reward_call", {{"TypeAds", "admob"}}},
        {"RewardReady", [](LogController& log) { log.RewardReady("ironsrc"); }, "Ad_reward_call_available",
         {{"TypeAds", "ironsrc"}}},
        {"RewardCallFail", [](LogController& log) { log.RewardCallFail("ironsrc", -1); }, "Ad_reward_call_failed",
         {{"TypeAds", "ironsrc"}, {"Error", "-1"}}},
        {"RewardShow", [](LogController& log) { log.RewardShow("ironsrc", "Skip_level", 3, 1); },
         "Ad_reward_show_Active",
         {{"TypeAds", "ironsrc"}, {"Placement", "Skip_level"}, {"level_id", "3"}, {"mode_id", "1"}}},
        {"RewardShowSuccess", [](LogController& log) { log.RewardShowSuccess("admob", "Buy_car", 3, 1); },
         "Ad_reward_show_Success",
         {{"TypeAds", "admob"}, {"Placement", "Buy_car"}, {"level_id", "3"}, {"mode_id", "1"}}},
        {"RewardShowFail", [](LogController& log) { log.RewardShowFail("admob", "Buy_color", 3, 1, 4); },
         "Ad_reward_show_Failed",
         {{"TypeAds", "admob"}, {"Placement", "Buy_color"}, {"level_id", "3"}, {"mode_id", "1"}, {"Error", "4"}}},
        // The one sibling that sends mode_id before level_id.
        {"RewardShowNotReady", [](LogController& log) { log.RewardShowNotReady("ironsrc", "Buy_steer", 3, 1); },
         "Ad_reward_show_unavailable",
         {{"TypeAds", "ironsrc"}, {"Placement", "Buy_steer"}, {"mode_id", "1"}, {"level_id", "3"}}},
        {"AdIngameActive", [](LogController& log) { log.AdIngameActive(4, "board", 6); }, "Ad_ingame_active",
         {{"ad_ingame_id", "4"}, {"ad_ingame_name", "board"}, {"level_id", "6"}}},
        {"AdIngameActiveFail", [](LogController& log) { log.AdIngameActiveFail(4, "board", 6); },
         "Ad_ingame_active_fail", {{"ad_ingame_id", "4"}, {"ad_ingame_name", "board"}, {"level_id", "6"}}},
        {"AdIngameDeactive", [](LogController& log) { log.AdIngameDeactive(4, "board", 6); }, "Ad_ingame_deactive",
         {{"ad_ingame_id", "4"}, {"ad_ingame_name", "board"}, {"level_id", "6"}}},
        {"AdIngameViewed", [](LogController& log) { log.AdIngameViewed(4, "board", 6); }, "Ad_ingame_viewed",
         {{"ad_ingame_id", "4"}, {"ad_ingame_name", "board"}, {"level_id", "6"}}},
        {"DayRetention", [](LogController& log) { log.DayRetention(1, 5); }, "D1Retention", {{"level_id", "5"}}},
        {"DayRetention 30", [](LogController& log) { log.DayRetention(30, 0); }, "D30Retention", {{"level_id", "0"}}},
        {"InappPurchase", [](LogController& log) { log.InappPurchase("remove_ads", "1.99"); }, "InappPurchase",
         {{"sku", "remove_ads"}, {"name", "1.99"}}},
        {"ClickButton", [](LogController& log) { log.ClickButton("Play", 2); }, "ClickButton",
         {{"name", "Play"}, {"level_id", "2"}}},
        {"RegularEvent", [](LogController& log) { log.RegularEvent("fetch_remote_success"); }, "fetch_remote_success",
         {}},
    };
    for (const VocabularyCase& c : cases) {
        // Names the row in a failure message, since all rows fail at the same source lines.
        SCOPED_TRACE(c.what);
        // The recorder lives for the whole test. Without this the second row would also count the
        // first row's event.
        recorder->Clear();
        // A new controller for each row keeps one operation from influencing the next.
        LogController log;
        c.call(log);
        std::vector<sdk::AnalyticsEvent> events;
        for (const sdk::AnalyticsEvent& event : recorder->Events()) {
            // InappPurchase also sends an attribution event. Dropping that origin leaves one event
            // for this row as for the others; the attribution event has its own test below.
            if (event.origin == sdk::EventOrigin::Analytics) events.push_back(event);
        }
        // An ASSERT, because events[0] is read next and must exist. A failure here leaves the
        // test, so the later rows are not run.
        ASSERT_EQ(events.size(), 1u);
        ExpectEvent(events[0], c.name, c.parameters);
    }
}

// A level event is followed by a detail event when its level is at most LogLevelDetail. The rows
// cover a level below the limit, equal to it and above it.
TEST_F(LogControllerTest, LevelEventsUpToLogLevelDetailAlsoSendTheirDetailEvent) {
    struct Case {
        // The limit written into the profile's record before the row's call.
        int logLevelDetail;
        std::function<void(LogController&)> call;
        // Expected event names in sending order. A second name, where there is one, is the detail
        // event.
        std::vector<std::string> names;
    };
    // With level 7, a limit of 10 sends the detail event, 7 still sends it and 6 does not. The
    // level is padded with zeros to three digits, so 7 becomes 007 and 49 becomes 049, while 1234
    // keeps its four digits.
    const std::vector<Case> cases = {
        {10, [](LogController& log) { log.LevelStart(0, 7, 2); }, {"LevelStart", "Level_007_Start"}},
        {6, [](LogController& log) { log.LevelStart(0, 7, 2); }, {"LevelStart"}},
        {7, [](LogController& log) { log.LevelSuccess(0, 7, 2, 3); }, {"LevelSuccess", "Level_007_Sucess"}},
        {49, [](LogController& log) { log.LevelFail(0, 49, 2, "crash"); }, {"LevelFail", "Level_049_Fail"}},
        {12, [](LogController& log) { log.LevelRestart(1, 12, 2); }, {"LevelRestart", "Level_012_Restart"}},
        {12, [](LogController& log) { log.LevelRevive(1, 12, 2, "crash"); }, {"LevelRevive", "Level_012_Revive"}},
        {2000, [](LogController& log) { log.LevelStart(0, 1234, 2); }, {"LevelStart", "Level_1234_Start"}},
        // The default 0 records no funnel; other events never send a detail event.
        {0, [](LogController& log) { log.LevelStart(0, 1, 2); }, {"LevelStart"}},
        {10, [](LogController& log) { log.BuyItem("Car2", "ads", 3); }, {"BuyItem_Character"}},
    };
    // One bootstrap serves all rows. Only the limit in its profile's record changes between them.
    GameController& bootstrap = AddGameController();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "LogLevelDetail " << c.logLevelDetail << " then " << c.names[0]);
        // Set before the controller is made, so the row holds whether the limit is read at
        // construction or at the call.
        bootstrap._player->remoteConfig->LogLevelDetail = c.logLevelDetail;
        recorder->Clear();
        LogController log;
        c.call(log);
        // Compares the whole list, so an additional event or a detail event sent before its level
        // event fails too. It is an ASSERT because the next line reads the second event.
        ASSERT_EQ(recorder->Names(), c.names);
        // The detail event carries its level and outcome in its name, so it has no parameters of
        // its own and only the common ones are expected.
        if (c.names.size() == 2) ExpectEvent(recorder->Events()[1], c.names[1], {});
    }
}

// The front must work before any bootstrap exists, for instance when an event is sent early in the
// start-up.
TEST_F(LogControllerTest, WithoutABootstrapNoDetailEventIsSent) {
    LogController log;
    // With no profile to read, the limit falls back to 0 instead of failing.
    EXPECT_EQ(log.firebaseLog.LogLevelDetail(), 0);
    // Level 1 is already above the limit of 0, so only the plain event goes out.
    log.LevelStart(0, 1, 1);
    EXPECT_EQ(recorder->Names(), std::vector<std::string>{"LevelStart"});
}

// Here both origins are kept, so the order of the two sends is checked as well as their content.
TEST_F(LogControllerTest, APurchaseAlsoSendsTheAttributionEventAfterTheAnalyticsOne) {
    LogController log;
    log.InappPurchase("remove_ads", "1.99");
    const std::vector<sdk::AnalyticsEvent> events = recorder->Events();
    // An ASSERT, because both events are read by index below.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].origin, sdk::EventOrigin::Analytics);
    EXPECT_EQ(events[1].origin, sdk::EventOrigin::Attribution);
    EXPECT_EQ(events[1].name, "af_purchase");
    // The price goes out under both af_price and af_revenue, and the sku under af_content_id. The
    // full parameter list is compared, so the common parameters must not follow on an attribution
    // event.
    const std::vector<sdk::AnalyticsParameter> expected = {
        {"af_price", "1.99"}, {"af_revenue", "1.99"}, {"af_content_id", "remove_ads"}};
    EXPECT_EQ(events[1].parameters, expected);
}

// An exception from one send must neither reach the game nor stop the sends that come after it in
// the same operation.
TEST_F(LogControllerTest, AFailingSdkCallIsLoggedAndTheCallerGoesOn) {
    // Throws only for the level event. The detail event has a different name and gets through,
    // which shows that each send is guarded on its own.
    recorder->onRecord = [](const sdk::AnalyticsEvent& event) {
        if (event.name == "LevelStart") throw std::runtime_error("sdk refused");
    };
    // A limit of 10 makes level 7 send a detail event, so there is a second send to observe after
    // the failed one.
    AddGameController(10);
    LogController log;
    // The capture must exist before the call, since the error line is written during it.
    engine::LogCapture capture;
    log.LevelStart(0, 7, 2);
    // The logged line joins the event's name with the exception's text, so it says which event was
    // lost and why.
    EXPECT_TRUE(capture.Contains("LevelStart: sdk refused")) << capture.Text();
    // The event is lost; what follows it still goes out.
    EXPECT_EQ(recorder->Names(), std::vector<std::string>{"Level_007_Start"});
}

// Each row runs once with logDebug off and once with it on, against the same expected line.
TEST_F(LogControllerTest, DebugLinesFollowTheFrontsFormatOnlyWhenSwitchedOn) {
    struct Case {
        std::function<void(LogController&)> call;
        std::string line;
    };
    // Shared start of the lines; each row adds the name and the parameter text.
    const std::string prefix = "===[Firebase Log] Send event: ";
    // The lines are compared character by character, so the uneven spacing after commas is part of
    // the expected format. They are not a dump of the event: LevelSuccess leaves out star,
    // LevelRevive leaves out fail_type, and BuyItem shows the operation's name where the event is
    // called BuyItem_Character.
    const std::vector<Case> cases = {
        {[](LogController& log) { log.LevelStart(1, 7, 2); },
         prefix + "LevelStart, Parameter (mode_id: 1,level_id: 7, car_id: 2)"},
        {[](LogController& log) { log.LevelRestart(1, 7, 2); },
         prefix + "LevelRestart, Parameter (mode_id: 1,level_id: 7, car_id: 2)"},
        {[](LogController& log) { log.LevelSuccess(1, 7, 2, 3); },
         prefix + "LevelSuccess, Parameter (mode_id: 1,level_id: 7, car_id: 2)"},
        {[](LogController& log) { log.LevelRevive(1, 7, 2, "crash"); },
         prefix + "LevelRevive, Parameter (mode_id: 1,level_id: 7, car_id: 2)"},
        {[](LogController& log) { log.LevelFail(1, 7, 2, "crash"); },
         prefix + "LevelFail, Parameter (mode_id: 1,level_id: 7, car_id: 2,fail_type: crash)"},
        {[](LogController& log) { log.BuyItem("Car2", "ads", 3); },
         prefix + "BuyItem, Parameter (name: Car2,type: ads, level_id: 3)"},
        {[](LogController& log) { log.InappPurchase("sku1", "0.99"); },
         prefix + "InappPurchase, Parameter (sku: sku1,name: 0.99)"},
        {[](LogController& log) { log.ClickButton("Play", 4); }, prefix + "ClickButton, Parameter (name: Play,level_id: 4)"},
        {[](LogController& log) { log.RegularEvent("init_irs_success"); }, prefix + "init_irs_success, Parameter ()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Keeps the default for logDebug, which must be off for the empty capture below to hold.
        LogController quiet;
        LogController verbose;
        verbose.logDebug = true;
        // A new capture for each row starts empty, so lines of earlier rows cannot satisfy or
        // spoil the comparison.
        engine::LogCapture capture;
        c.call(quiet);
        // Checked before the verbose call because both share one capture. Once this holds, the
        // text compared below comes from the verbose controller alone.
        EXPECT_EQ(capture.Text(), "");
        c.call(verbose);
        // Equality with one trailing newline means exactly one line was written.
        EXPECT_EQ(capture.Text(), c.line + "\n");
    }
    // The opposite case: logDebug is on, yet an ad operation such as InterCall stays silent. Only
    // operations with a row above are expected to write.
    LogController verbose;
    verbose.logDebug = true;
    engine::LogCapture capture;
    verbose.InterCall("admob");
    EXPECT_EQ(capture.Text(), "") << "operations outside the table write no line";
}

}  // namespace
}  // namespace game::test

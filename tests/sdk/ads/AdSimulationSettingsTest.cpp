// The ads settings: what a document sets, what it refuses, the override file over the resource, and the seeded
// answers the settings lead to.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "sdk/ads/AdSimulationSettings.h"
#include "sdk/ads/FormatSimulator.h"
#include "tests/support/TempDirectory.h"

namespace sdk::ads {
namespace {

// Checks the path from a JSON document to the answers a simulated ad network gives. FromJson
// returns either settings, with defaults for keys left out, or a failure whose message names the
// offending path. Load reads the resource under the data root, lays the override file over it and
// falls back to the defaults when a value is refused. FormatSimulator then turns one format's
// settings into a stream of load and show results fixed by seed and name. The data root and the
// override file outlive a single test, so the fixture puts them back.
TEST(AdSimulationSettings, AnEmptyDocumentFillsEveryRequestAfterASecond) {
    auto settings = AdSimulationSettings::FromJson(nlohmann::json::object());
    ASSERT_TRUE(settings.Ok());
    for (const AdNetworkSimulation* network : {&settings.Get().admob, &settings.Get().ironSource}) {
        for (const AdFormatSimulation* format :
             {&network->interstitial, &network->rewarded, &network->appOpen, &network->banner}) {
            EXPECT_TRUE(format->fill);
            EXPECT_EQ(format->loadLatency, 1.0);
            EXPECT_EQ(format->loadFailureRate, 0.0);
            EXPECT_EQ(format->showFailureRate, 0.0);
        }
        EXPECT_EQ(network->initLatency, 1.0);
    }
    EXPECT_TRUE(settings.Get().admobWorkerThread);
}

// Values differ from the defaults checked above, such as 0.25 against a load latency of 1, so a
// key that was skipped would show.
TEST(AdSimulationSettings, ReadsEveryKeyOfAFormat) {
    auto settings = AdSimulationSettings::FromJson(nlohmann::json::parse(R"({
        "seed": 42, "interstitialCloseDelay": 0.5, "rewardedDuration": 2, "admobWorkerThread": false,
        "admob": {"initLatency": 0, "interstitial": {"fill": false, "loadLatency": 0.25, "loadFailureRate": 0.5,
                  "loadFailureCodes": [3, 9], "showFailureRate": 1, "showFailureCode": 7, "revenue": null}},
        "ironSource": {"banner": {"revenue": 0.004}}})"));
    ASSERT_TRUE(settings.Ok()) << settings.Failure().message;
    const AdSimulationSettings& s = settings.Get();
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.interstitialCloseDelay, 0.5);
    EXPECT_EQ(s.rewardedDuration, 2.0);
    EXPECT_FALSE(s.admobWorkerThread);
    EXPECT_EQ(s.admob.initLatency, 0.0);
    const AdFormatSimulation& inter = s.admob.interstitial;
    EXPECT_FALSE(inter.fill);
    EXPECT_EQ(inter.loadLatency, 0.25);
    EXPECT_EQ(inter.loadFailureRate, 0.5);
    EXPECT_EQ(inter.loadFailureCodes, (std::vector<int>{3, 9}));
    EXPECT_EQ(inter.showFailureRate, 1.0);
    EXPECT_EQ(inter.showFailureCode, 7);
    EXPECT_FALSE(inter.revenue.has_value());
    // An optional equals a number only when it holds one, so this also proves that a revenue was
    // read.
    EXPECT_EQ(s.ironSource.banner.revenue, 0.004);
    EXPECT_TRUE(s.ironSource.interstitial.fill) << "formats not named keep their defaults";
}

TEST(AdSimulationSettings, RefusesWhatItDoesNotKnowWithThePath) {
    struct Case {
        const char* document;
        const char* path;
    };
    // Each text is valid JSON, so the refusal comes from the settings reader and not from the
    // parser. The expected part is searched as a substring: some cases spell the path out from its
    // root, others give only its tail. A wrong type is not converted, as the string "1" for a
    // latency shows.
    const Case cases[] = {
        {R"({"admob": {"interstitial": {"fil": true}}})", "ads settings.admob.interstitial.fil is not a setting"},
        {R"({"admob": {"native": {}}})", "ads settings.admob.native is not a setting"},
        {R"({"ironSource": {"rewarded": {"loadLatency": "1"}}})", "ironSource.rewarded.loadLatency must be a number"},
        {R"({"admob": {"banner": {"loadFailureRate": 1.5}}})", "admob.banner.loadFailureRate is out of range"},
        {R"({"admob": {"banner": {"loadFailureCodes": [3, "9"]}}})", "loadFailureCodes must be a list of integers"},
        {R"({"seed": -1})", "seed must be a whole number"},
        {R"({"admob": []})", "ads settings.admob must be an object"},
        {R"([])", "ads settings must be an object"},
    };
    for (const Case& c : cases) {
        auto settings = AdSimulationSettings::FromJson(nlohmann::json::parse(c.document));
        ASSERT_FALSE(settings.Ok()) << c.document;
        EXPECT_NE(settings.Failure().message.find(c.path), std::string::npos)
            << c.document << " gave: " << settings.Failure().message;
    }
}

class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // A file stream does not create missing folders, so Ads has to exist before a test writes
        // its resource.
        std::filesystem::create_directories(temp.Path() / "Ads");
        engine::Resources::SetDataRoot(temp.Path());
    }
    // Without this, later tests would go on looking for resources and the override in this test's
    // temporary folder.
    void TearDown() override {
        AdSimulationSettings::SetOverrideFile({});
        engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // following Load reads it.
    void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

    testsupport::TempDirectory temp{"velmora-ads-settings"};
};

// The merge goes key by key down into the nested objects: the override holds only fill, so seed 5
// and the latency of 2 survive beside it.
TEST_F(SettingsFiles, TheOverrideFileIsMergedOverTheResource) {
    Write(temp / "Ads/AdsSimulation.json",
          R"({"seed": 5, "admob": {"interstitial": {"loadLatency": 2, "fill": true}}})");
    Write(temp / "override.json", R"({"admob": {"interstitial": {"fill": false}}})");
    AdSimulationSettings::SetOverrideFile(temp / "override.json");
    const AdSimulationSettings settings = AdSimulationSettings::Load();
    EXPECT_EQ(settings.seed, 5u);
    EXPECT_EQ(settings.admob.interstitial.loadLatency, 2.0) << "what the override does not name stays";
    EXPECT_FALSE(settings.admob.interstitial.fill);
}

TEST_F(SettingsFiles, AnUnreadableOverrideIsReportedAndLeftOut) {
    Write(temp / "Ads/AdsSimulation.json", R"({"seed": 5})");
    Write(temp / "override.json", "{ not json");
    AdSimulationSettings::SetOverrideFile(temp / "override.json");
    engine::LogCapture log;
    const AdSimulationSettings settings = AdSimulationSettings::Load();
    EXPECT_TRUE(log.Contains("override.json is not valid JSON; it is not used")) << log.Text();
    EXPECT_EQ(settings.seed, 5u);
}

TEST_F(SettingsFiles, ABadValueLeavesTheDefaultsWithOneLine) {
    Write(temp / "Ads/AdsSimulation.json", R"({"seed": 5, "admob": {"banner": {"revenue": "lots"}}})");
    engine::LogCapture log;
    const AdSimulationSettings settings = AdSimulationSettings::Load();
    EXPECT_EQ(log.Count("admob.banner.revenue must be a sum of dollars or null"), 1) << log.Text();
    // The seed of 5 was valid, yet the default 1 comes back: one refused value drops the whole
    // document, not just its own key.
    EXPECT_EQ(settings.seed, 1u);
}

TEST(AdSimulationSettings, TheShippedResourceReads) {
    engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
    // Asserted first because the absent log line below would say little about a resource that was
    // not found.
    ASSERT_TRUE(engine::Resources::Locate(AdSimulationSettings::ResourcePath, {".json"}).has_value());
    engine::LogCapture log;
    (void)AdSimulationSettings::Load();
    EXPECT_FALSE(log.Contains("ads settings")) << log.Text();
}

// Draws a number of loads in a row and keeps their codes, with 0 standing for a fill, which
// NextLoad reports as an empty optional. Drawing advances the simulator, so a sequence to be
// compared twice has to be stored.
std::vector<int> Codes(FormatSimulator& draws, int count) {
    std::vector<int> codes;
    for (int i = 0; i < count; ++i) codes.push_back(draws.NextLoad().value_or(AdError{0, ""}).code);
    return codes;
}

// Against the first simulator, the others change nothing, only the seed, or only the name. With a
// rate of 0.5 the 64 draws mix fills and failures, which gives the sequences room to differ.
TEST(FormatSimulator, ASeedReplaysTheSameAnswersAndEachFormatHasItsOwnStream) {
    AdFormatSimulation settings;
    settings.loadFailureRate = 0.5;
    settings.loadFailureCodes = {3, 9, 2};
    FormatSimulator first(settings, 7, "admob.interstitial", kAdMobNoFill);
    FormatSimulator again(settings, 7, "admob.interstitial", kAdMobNoFill);
    FormatSimulator otherSeed(settings, 8, "admob.interstitial", kAdMobNoFill);
    FormatSimulator otherFormat(settings, 7, "admob.rewarded", kAdMobNoFill);
    const std::vector<int> answers = Codes(first, 64);
    EXPECT_EQ(Codes(again, 64), answers);
    EXPECT_NE(Codes(otherSeed, 64), answers);
    EXPECT_NE(Codes(otherFormat, 64), answers);
    const std::set<int> seen(answers.begin(), answers.end());
    EXPECT_EQ(seen, (std::set<int>{0, 2, 3, 9})) << "fills and every listed code turn up";
}

TEST(FormatSimulator, RatesAtTheirEndsAndNoFill) {
    AdFormatSimulation never;
    AdFormatSimulation always;
    always.loadFailureRate = 1.0;
    always.showFailureRate = 1.0;
    always.showFailureCode = 4;
    AdFormatSimulation empty;
    empty.fill = false;
    // The failure rate stays at its default of 0, so these failures come from fill alone, and the
    // listed 9 must not appear.
    empty.loadFailureCodes = {9};
    FormatSimulator n(never, 1, "n", kAdMobNoFill);
    FormatSimulator a(always, 1, "a", kIronSourceNoFill);
    FormatSimulator e(empty, 1, "e", kAdMobNoFill);
    for (int i = 0; i < 32; ++i) {
        EXPECT_FALSE(n.NextLoad().has_value());
        EXPECT_FALSE(n.NextShow().has_value());
        EXPECT_EQ(a.NextLoad()->code, kIronSourceNoFill) << "no codes listed: the network's no-fill";
        EXPECT_EQ(a.NextShow()->code, 4);
        EXPECT_EQ(e.NextLoad()->code, kAdMobNoFill) << "fill off is the no-fill code, whatever is listed";
    }
}

}  // namespace
}  // namespace sdk::ads

// Ad revenue: the impression events for analytics and attribution, and the single-precision accumulator in the
// key/value store that sends "Daily_Ads_Revenue" each time it reaches one cent.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/analytics/LogController.h"
#include "tests/game/analytics/AnalyticsFixture.h"

namespace game::test {
namespace {

// Feeds impressions to LogController and follows the revenue along two paths: the events the
// recorder receives and the running sum kept in the key/value store. Each impression with revenue
// sends an analytics and an attribution event, then adds to the sum; above the threshold the sum
// is sent as Daily_Ads_Revenue and set back to 0. The sum is a float while the threshold is a
// double, so the expected values are built from float arithmetic.
class RevenueTest : public AnalyticsFixture {
protected:
    // Only the revenue varies between tests. An empty optional stands for an impression reported
    // without one, which is different from a revenue of 0.
    static ImpressionData Impression(std::optional<double> revenue) {
        return {"unityads", "interstitial", "Unity Ads Inter", revenue};
    }
    // The fallback of -1 tells a key that was never written from a sum that was set back to 0.
    static float Stored() { return engine::KeyValueStore::Default().GetFloat("RE19_TroasCache", -1.0f); }
    // The "value" of every "Daily_Ads_Revenue" sent so far.
    std::vector<double> DailyValues() const {
        std::vector<double> values;
        for (const sdk::AnalyticsEvent& event : recorder->Events()) {
            if (event.name != "Daily_Ads_Revenue") continue;
            EXPECT_EQ(event.parameters[0], (sdk::AnalyticsParameter{"currency", "USD"}));
            EXPECT_EQ(event.parameters[1].name, "value");
            // Throws if the parameter holds text, so this also checks that the value was sent as a
            // double.
            values.push_back(std::get<double>(event.parameters[1].value));
        }
        return values;
    }
};

TEST_F(RevenueTest, AnImpressionSendsBothRevenueEventsWithTheirOwnKeyOrder) {
    LogController log;
    log.OnImpressAds(Impression(0.05));
    const std::vector<sdk::AnalyticsEvent> events = recorder->Events();
    ASSERT_EQ(events.size(), 3u);
    // Analytics: ad unit under "ad_format", instance under "ad_unit_name", value a double.
    EXPECT_EQ(events[0].name, "paid_ad_impression");
    // Six own parameters and the three common ones.
    ASSERT_EQ(events[0].parameters.size(), 9u);
    // Cuts off the common parameters, so that the six own ones can be compared as a list.
    const std::vector<sdk::AnalyticsParameter> own(events[0].parameters.begin(), events[0].parameters.begin() + 6);
    const std::vector<sdk::AnalyticsParameter> expected = {
        {"ad_platform", "ironSource"}, {"ad_source", "unityads"}, {"ad_format", "interstitial"},
        {"ad_unit_name", "Unity Ads Inter"}, {"currency", "USD"}, {"value", 0.05}};
    EXPECT_EQ(own, expected);
    EXPECT_EQ(events[0].parameters[6].name, "deviceUniqueIdentifier");
    // Attribution: the two swapped, and every value text.
    EXPECT_EQ(events[1].origin, sdk::EventOrigin::Attribution);
    EXPECT_EQ(events[1].name, "ad_impression");
    const std::vector<sdk::AnalyticsParameter> attribution = {
        {"ad_platform", "ironSource"}, {"ad_source", "unityads"}, {"ad_unit_name", "interstitial"},
        {"ad_format", "Unity Ads Inter"}, {"currency", "USD"}, {"value", "0.05"}};
    EXPECT_EQ(events[1].parameters, attribution);
    // Over a cent at once: the sum goes out and the accumulator starts again.
    EXPECT_EQ(events[2].name, "Daily_Ads_Revenue");
    // The expected value is 0.05f widened to double, which is not equal to the literal 0.05,
    // because the sum passed through a float.
    EXPECT_EQ(DailyValues(), std::vector<double>{static_cast<double>(0.05f)});
    EXPECT_EQ(Stored(), 0.0f);
}

// 0.004 and 0.008 stay below one cent; the third impression brings the sum to about 0.012, which
// is sent.
TEST_F(RevenueTest, ThreeSmallImpressionsSendTheSinglePrecisionSumOnTheThird) {
    LogController log;
    log.OnImpressAds(Impression(0.004));
    EXPECT_EQ(Stored(), 0.004f);
    log.OnImpressAds(Impression(0.004));
    EXPECT_EQ(Stored(), 0.008f);
    EXPECT_TRUE(DailyValues().empty());
    log.OnImpressAds(Impression(0.004));
    // The exact double of the float sum. An accumulator kept in double precision would give a
    // different number and fail here.
    EXPECT_EQ(DailyValues(), std::vector<double>{0.012000000104308128});
    EXPECT_EQ(Stored(), 0.0f);
}

TEST_F(RevenueTest, ExactlyOneCentWaitsForTheNextImpression) {
    LogController log;
    log.OnImpressAds(Impression(0.01));
    // 0.01f is 0.009999999776482582, below the double 0.01.
    EXPECT_TRUE(DailyValues().empty());
    EXPECT_EQ(Stored(), 0.01f);
    log.OnImpressAds(Impression(0.000001));
    ASSERT_EQ(DailyValues().size(), 1u);
    // The second impression lifts the sum to about 0.010001, over the threshold, and the whole sum
    // goes out, not just the part above one cent.
    EXPECT_EQ(DailyValues()[0], static_cast<double>(0.01f + 0.000001f));
    EXPECT_EQ(Stored(), 0.0f);
}

TEST_F(RevenueTest, TheAccumulatorSurvivesARestartAndIsCountedOn) {
    ASSERT_TRUE(engine::KeyValueStore::Default().SetFloat("RE19_TroasCache", 0.006f));
    // Drops the store object, so the next Default() has to read the value back as a new run would.
    engine::KeyValueStore::ResetDefault();
    EXPECT_EQ(Stored(), 0.006f);
    LogController log;
    log.OnImpressAds(Impression(0.003));
    EXPECT_EQ(Stored(), 0.006f + 0.003f);
    log.OnImpressAds(Impression(0.003));
    // 0.006 plus 0.003 is 0.009 and waits; the next 0.003 makes about 0.012. The expected sum is
    // added in the same order, since float rounding depends on it.
    EXPECT_EQ(DailyValues(), std::vector<double>{static_cast<double>(0.006f + 0.003f + 0.003f)});
}

TEST_F(RevenueTest, AnImpressionWithoutRevenueIsIgnoredEntirely) {
    // Just under the threshold, so that even a small amount wrongly added would show in the stored
    // value.
    ASSERT_TRUE(engine::KeyValueStore::Default().SetFloat("RE19_TroasCache", 0.009f));
    LogController log;
    log.OnImpressAds(Impression(std::nullopt));
    EXPECT_TRUE(recorder->Events().empty());
    EXPECT_EQ(Stored(), 0.009f);
}

TEST_F(RevenueTest, AFailedAnalyticsSendStillAccumulates) {
    // Refuses analytics events only; attribution events are still recorded.
    recorder->onRecord = [](const sdk::AnalyticsEvent& event) {
        if (event.origin == sdk::EventOrigin::Analytics) throw std::runtime_error("offline");
    };
    LogController log;
    engine::LogCapture capture;
    log.OnImpressAds(Impression(0.004));
    EXPECT_TRUE(capture.Contains("paid_ad_impression: offline")) << capture.Text();
    // The sum does not depend on the impression event having been delivered, so its revenue still
    // counts towards the next daily event.
    EXPECT_EQ(Stored(), 0.004f);
    EXPECT_EQ(recorder->Names(), std::vector<std::string>{"ad_impression"});
}

}  // namespace
}  // namespace game::test

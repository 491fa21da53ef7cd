// The second network's side: its start-up's events and first loads, load failures without retry, the banner it
// keeps displayed, and impressions that reach revenue tracking only once analytics is up.
#include <gtest/gtest.h>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/core/GameController.h"
#include "game/core/RemoteConfig.h"
#include "tests/game/ads/AdsFixture.h"

namespace game::test {
namespace {

using Names = std::vector<std::string>;

// Covers what IronSource does without being asked by the game: start-up, first loads, their
// failures and paid impressions. The first two tests start the network directly and let simulated
// time pass in steps, comparing the events reported so far. The last one shows ads before and
// after the analytics front exists, to tell which impressions are counted.
class IronSourceSide : public AdsFixture {};

TEST_F(IronSourceSide, StartUpReportsThenLoadsTheInterstitialAndTheBanner) {
    StartAds();
    ads->logDebug = true;
    engine::LogCapture log;
    IronSource().Init("key");
    // One second covers the start-up and the load requests, and the next one below lets the loads
    // finish.
    Run(1.0);
    EXPECT_EQ(Events(), (Names{"Init_irons_success", "Ad_inters_call", "Banner_call"}));
    EXPECT_EQ(LastParameters("Ad_inters_call"), (TextParameters{{"TypeAds", "ironsrc"}}));
    EXPECT_EQ(LastParameters("Banner_call"), (TextParameters{{"TypeAds", "ironsrc"}}));
    EXPECT_TRUE(log.Contains("[AdsController] Ironsource sdk init complete"));
    Run(1.0);
    EXPECT_TRUE(Screen().GetBanner(sdk::ads::BannerSlot::IronSource).visible) << "displayed once loaded";
    EXPECT_TRUE(log.Contains("[AdsController] Ironsource banner loaded successful"));
    EXPECT_TRUE(log.Contains("[AdsController] Ironsource inter ready: 1"));
    ads->DisplayBanner(false);
    EXPECT_FALSE(Screen().GetBanner(sdk::ads::BannerSlot::IronSource).visible);
    ads->DisplayBanner(true);
    EXPECT_TRUE(Screen().GetBanner(sdk::ads::BannerSlot::IronSource).visible);
}

TEST_F(IronSourceSide, LoadFailuresAreReportedWithoutARetry) {
    settings.ironSource.interstitial.loadFailureRate = 1.0;
    // The interstitial fails with a chosen code, while the banner simply has no stock, which the
    // simulation reports as 509.
    settings.ironSource.interstitial.loadFailureCodes = {510};
    settings.ironSource.banner.fill = false;
    StartAds();
    ads->logDebug = true;
    engine::LogCapture log;
    IronSource().Init("key");
    // Long enough for a retry to appear, so a count of one call shows that none was made.
    Run(4.0);
    EXPECT_EQ(Count("Ad_inters_call"), 1);
    EXPECT_EQ(LastParameters("Ad_inters_call_failed"), (TextParameters{{"TypeAds", "ironsrc"}, {"Error", "510"}}));
    EXPECT_EQ(LastParameters("Banner_call_fail"), (TextParameters{{"TypeAds", "ironsrc"}, {"Error", "509"}}));
    EXPECT_TRUE(log.Contains("[AdsController] Ironsource inter load fail: 510, message: Simulated failure 510"));
    EXPECT_TRUE(log.Contains("[AdsController] Ironsource banner load fail: 509, message:No ads to show"));
}

TEST_F(IronSourceSide, ImpressionsReachRevenueTrackingOnlyOnceAnalyticsIsUp) {
    settings.ironSource.interstitial.revenue = 0.004;
    AddUnpacedGameController();
    StartAds(false);
    StartNetworks();
    for (int i = 0; i < 4; ++i) {
        // The first pass runs without the front, and the other three are tracked.
        if (i == 1) ads->InitLog();
        ads->ShowInter("Level_complete", [] {});
        CloseTestAd();
        // Gives the network time to load the next ad before the following pass.
        Run(1.0);
    }
    EXPECT_EQ(Count("paid_ad_impression"), 3) << "the first came before the front existed";
    EXPECT_EQ(Count("Daily_Ads_Revenue"), 1);
    // Three tracked impressions of 0.004 add up to 0.012. One revenue event and a zero cache mean
    // that the third set it off and emptied the sum. The default of -1 tells a stored zero from a
    // missing key.
    EXPECT_EQ(engine::KeyValueStore::Default().GetFloat("RE19_TroasCache", -1.0f), 0.0f);
    EXPECT_EQ(Count("Ad_inters_show_Active"), 3) << "and no ad event before it either";
}

}  // namespace
}  // namespace game::test

// The simulated second network: events on the main thread, in the order the real one raises them; loads only
// after start-up; rewarded videos it keeps loaded by itself; impressions with the settings' revenue.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "sdk/ads/SimulatedIronSource.h"
#include "tests/sdk/ads/SimulationFixture.h"

namespace sdk::ads::test {
namespace {

// Drives the simulated network through its public calls and compares the events it raises with an
// expected list. A test first changes `settings`, because Network() builds the network from them
// at first use. Listen then sends the events into one shared record, Init begins start-up and Run
// moves the engine on in quarter-second frames. Start bundles these steps and clears the record,
// so what follows holds just the events of the action under test. Lists are mostly compared whole,
// so an extra, missing or reordered event fails.
class SimulatedIronSourceTest : public SimulationFixture {
protected:
    using Calls = std::vector<std::string>;

    // Call it once per network: subscriptions pile up in the vector, so a second call would record
    // each event twice. Start already calls it.
    void Listen(SimulatedIronSource& network) {
        // The handlers keep only the pointer, so `what` must be a literal or other text that
        // outlives the subscriptions.
        auto note = [this](const char* what) { return [this, what] { record.Add(what); }; };
        auto noteError = [this](const char* what) {
            return [this, what](const AdError& e) { record.Add(std::string(what) + " " + std::to_string(e.code)); };
        };
        subscriptions.emplace_back(network.onSdkInitializationCompleted, note("init"));
        // to_string prints six decimals, so 0.004 becomes "0.004000" and a missing revenue becomes
        // "-1.000000".
        subscriptions.emplace_back(network.onImpressionSuccess, [this](const ImpressionData& data) {
            record.Add("impression " + data.adUnit + " " + std::to_string(data.revenue.value_or(-1.0)));
        });
        subscriptions.emplace_back(network.onRewardedVideoAvailabilityChanged,
                                   [this](bool available) { record.Add(available ? "available" : "unavailable"); });
        subscriptions.emplace_back(network.onRewardedVideoAdClosed, note("reward closed"));
        subscriptions.emplace_back(network.onRewardedVideoAdShowFailed, noteError("reward show failed"));
        subscriptions.emplace_back(network.onRewardedVideoAdOpened, note("reward opened"));
        subscriptions.emplace_back(network.onRewardedVideoAdRewarded,
                                   [this](const std::optional<IronSourcePlacement>& placement) {
                                       record.Add("rewarded " + (placement ? placement->placementName : "?"));
                                   });
        subscriptions.emplace_back(network.onRewardedVideoAdStarted, note("reward started"));
        subscriptions.emplace_back(network.onInterstitialAdClosed, note("inter closed"));
        subscriptions.emplace_back(network.onInterstitialAdOpened, note("inter opened"));
        subscriptions.emplace_back(network.onInterstitialAdReady, note("inter ready"));
        subscriptions.emplace_back(network.onInterstitialAdLoadFailed, noteError("inter load failed"));
        subscriptions.emplace_back(network.onInterstitialAdShowFailed, noteError("inter show failed"));
        subscriptions.emplace_back(network.onInterstitialAdShowSucceeded, note("inter shown"));
        subscriptions.emplace_back(network.onBannerAdLoaded, note("banner loaded"));
        subscriptions.emplace_back(network.onBannerAdLoadFailed, noteError("banner failed"));
    }
    // Started, with the first rewarded video loaded; the record cleared.
    void Start(SimulatedIronSource& network) {
        // Subscribed before Init, or "init" could be raised with nobody noting it.
        Listen(network);
        network.Init("key");
        // Eight frames: enough for start-up, which takes one second, and for the first rewarded
        // video after it.
        Run(2.0);
        // A failed ASSERT leaves only this helper, not the test that called it; the record then
        // stays uncleared.
        ASSERT_EQ(record.Calls(), (Calls{"init", "available"}));
        record.Clear();
    }

    // The network, made from `settings` at first use; it outlives the subscriptions to its events.
    SimulatedIronSource& Network() {
        if (!made) made = std::make_unique<SimulatedIronSource>(settings);
        return *made;
    }

    AdSimulationSettings settings;
    // Members go in reverse order: subscriptions first, then the network, then the record, so no
    // handler is left that could write to a destroyed record.
    CallRecord record;
    std::unique_ptr<SimulatedIronSource> made;
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(SimulatedIronSourceTest, NothingLoadsBeforeStartUpAndEventsComeOnTheMainThread) {
    SimulatedIronSource& network = Network();
    Listen(network);
    network.LoadInterstitial();
    network.LoadBanner(IronSourceBannerPosition::Bottom);
    // A load asked too early is not dropped in silence: its failure event comes by the next frame,
    // with code 508 for both formats.
    Run(0.25);
    EXPECT_EQ(record.Calls(), (Calls{"inter load failed 508", "banner failed 508"}));
    network.Init("key");
    // Three frames after Init there is still nothing new; the fourth completes the second and
    // brings "init".
    Run(0.75);
    EXPECT_EQ(record.Calls().size(), 2u) << "start-up takes its latency";
    Run(0.25);
    EXPECT_EQ(record.Calls().back(), "init");
    EXPECT_TRUE(record.AllOn(true));
}

TEST_F(SimulatedIronSourceTest, AnInterstitialShowsWithItsImpressionAndClosesOnTheScreen) {
    settings.ironSource.interstitial.revenue = 0.004;
    SimulatedIronSource& network = Network();
    Start(network);
    network.LoadInterstitial();
    network.LoadInterstitial();  // a second request while one loads changes nothing
    Run(1.0);
    EXPECT_TRUE(network.IsInterstitialReady());
    network.ShowInterstitial("Level_fail");
    // Readiness ends with the show call itself, before a frame has run, so the same ad cannot be
    // shown twice.
    EXPECT_FALSE(network.IsInterstitialReady());
    Run(3.0);
    ASSERT_NE(Screen().Current(), nullptr);
    EXPECT_EQ(Screen().Current()->network, "IronSource");
    ASSERT_TRUE(Screen().Close());
    // The closing event is delivered by a frame, so one must run after Close before the record is
    // compared.
    Run(0.25);
    // The single "inter ready" proves that the two load requests became one.
    EXPECT_EQ(record.Calls(), (Calls{"inter ready", "inter opened", "inter shown", "impression interstitial 0.004000",
                                     "inter closed"}));
}

TEST_F(SimulatedIronSourceTest, ShowFailuresAndEmptyShows) {
    settings.ironSource.interstitial.showFailureRate = 1.0;
    settings.ironSource.interstitial.showFailureCode = 520;
    SimulatedIronSource& network = Network();
    Start(network);
    // Nothing is loaded yet, so this fails with 509 although every show is set to fail with 520:
    // the check for a loaded ad comes before the configured failure.
    network.ShowInterstitial("Level_fail");
    network.LoadInterstitial();
    Run(1.0);
    network.ShowInterstitial("Level_fail");
    Run(0.25);
    EXPECT_EQ(record.Calls(), (Calls{"inter show failed 509", "inter ready", "inter show failed 520"}));
    EXPECT_EQ(Screen().Current(), nullptr);
}

TEST_F(SimulatedIronSourceTest, RewardedVideosAreEarnedAtTheEndOfTheCountdownAndLoadedAgainByTheNetwork) {
    // Without revenue the impression is still raised; the record shows it as -1.000000.
    settings.ironSource.rewarded.revenue = std::nullopt;
    SimulatedIronSource& network = Network();
    Start(network);
    // The second pass loads nothing itself: it needs the video that the network fetched on its own
    // at the end of the first pass.
    for (bool watch : {true, false}) {
        record.Clear();
        ASSERT_TRUE(network.IsRewardedVideoAvailable());
        network.ShowRewardedVideo("Skip_level");
        EXPECT_FALSE(network.IsRewardedVideoAvailable());
        // Five seconds reach the end of the countdown and earn the reward; after one second the ad
        // can be closed but earns nothing.
        Run(watch ? 5.0 : 1.0);
        ASSERT_TRUE(Screen().Close());
        // Five frames leave room for both the closing events and the next video's load, which ends
        // in "available".
        Run(1.25);
        Calls expected{"unavailable", "reward opened", "reward started", "impression rewarded_video -1.000000"};
        if (watch) expected.push_back("rewarded Skip_level");
        expected.push_back("reward closed");
        expected.push_back("available");
        EXPECT_EQ(record.Calls(), expected) << (watch ? "watched" : "closed early");
    }
}

TEST_F(SimulatedIronSourceTest, TheBottomBannerShowsWhenLoadedAndDisplayed) {
    SimulatedIronSource& network = Network();
    Start(network);
    network.LoadBanner(IronSourceBannerPosition::Bottom);
    // Asked for before the load is done; the banner appears once it is both loaded and displayed.
    network.DisplayBanner();
    Run(1.0);
    const BannerView& view = Screen().GetBanner(BannerSlot::IronSource);
    EXPECT_TRUE(view.visible);
    // Density scales from 160 dots per inch: 320 x 420 / 160 = 840 pixels.
    EXPECT_EQ(view.width, 840.0f) << "320 units at 420 dots per inch";
    EXPECT_EQ(view.height, 131.0f);
    // Positions count from the top left: y is 1080 - 131 = 949, which rests the banner on the
    // lower edge, and x is (1920 - 840) / 2 = 540, which centres it.
    EXPECT_EQ(view.y, 1080.0f - 131.0f);
    EXPECT_EQ(view.x, (1920.0f - 840.0f) / 2.0f);
    network.HideBanner();
    EXPECT_FALSE(Screen().GetBanner(BannerSlot::IronSource).visible);
    EXPECT_EQ(record.Calls().front(), "banner loaded");
}

}  // namespace
}  // namespace sdk::ads::test

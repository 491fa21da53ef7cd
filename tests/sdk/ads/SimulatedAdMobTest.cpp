// The simulated first network: answers after its latency, on its worker thread, with the settings' failures;
// test ads on screen that close, reward and dismiss as the player acts; banners sized and placed in pixels.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "sdk/ads/SimulatedAdMob.h"
#include "tests/sdk/ads/SimulationFixture.h"

namespace sdk::ads::test {
namespace {

// Drives SimulatedAdMob through simulated time and compares the callbacks it makes, in order, with
// an expected list. A test adjusts the settings, builds the network from them, attaches handlers
// that write into the shared record, then loads, runs the clock and shows. It plays the player's
// part by closing the ad on the fixture's screen. Settings are changed before the network is
// built, and time has to run before a load can be expected to finish.
class SimulatedAdMobTest : public SimulationFixture {
protected:
    // The members are filled by position: loaded, failed, opening, closed. A failure records its
    // code too, so a test can tell which one came.
    AdMobInterstitial::Handlers InterstitialHandlers() {
        return {[this] { record.Add("loaded"); }, [this](const AdError& e) { record.Add("failed " + std::to_string(e.code)); },
                [this] { record.Add("opening"); }, [this] { record.Add("closed"); }};
    }
    // Filled by position as well, with the show failure fourth and the reward ahead of the close.
    // Swapping two entries of the same signature would still compile and record the wrong word.
    AdMobRewarded::Handlers RewardedHandlers() {
        return {[this] { record.Add("loaded"); },
                [this](const AdError& e) { record.Add("failed " + std::to_string(e.code)); },
                [this] { record.Add("opening"); },
                [this](const AdError& e) { record.Add("show failed " + std::to_string(e.code)); },
                [this] { record.Add("reward"); },
                [this] { record.Add("closed"); }};
    }
    using Calls = std::vector<std::string>;

    AdSimulationSettings settings;
    CallRecord record;
};

TEST_F(SimulatedAdMobTest, AnInterstitialLoadsAfterItsLatencyOnTheWorkerThread) {
    SimulatedAdMob admob(settings);
    auto inter = admob.CreateInterstitial("unit");
    inter->SetHandlers(InterstitialHandlers());
    inter->Load();
    // The default load latency is one second: at 0.75 nothing has come, and at 0.75 + 0.25 = 1.0
    // the load is done.
    Run(0.75);
    EXPECT_TRUE(record.Calls().empty());
    EXPECT_FALSE(inter->IsLoaded());
    Run(0.25);
    EXPECT_EQ(record.Calls(), Calls{"loaded"});
    EXPECT_TRUE(inter->IsLoaded());
    EXPECT_TRUE(record.AllOn(false)) << "AdMob calls back off the main thread";
}

TEST_F(SimulatedAdMobTest, WithoutTheWorkerItCallsBackOnTheMainThread) {
    settings.admobWorkerThread = false;
    SimulatedAdMob admob(settings);
    auto inter = admob.CreateInterstitial("unit");
    inter->SetHandlers(InterstitialHandlers());
    inter->Load();
    Run(1.0);
    EXPECT_EQ(record.Calls(), Calls{"loaded"});
    EXPECT_TRUE(record.AllOn(true));
}

TEST_F(SimulatedAdMobTest, TheTestInterstitialClosesOnlyAfterItsCountdown) {
    SimulatedAdMob admob(settings);
    auto inter = admob.CreateInterstitial("unit");
    inter->SetHandlers(InterstitialHandlers());
    inter->Load();
    Run(1.0);
    inter->Show("Level_complete");
    EXPECT_FALSE(inter->IsLoaded()) << "a shown interstitial is used up";
    ASSERT_NE(Screen().Current(), nullptr);
    EXPECT_EQ(Screen().Current()->network, "AdMob");
    EXPECT_EQ(Screen().Current()->format, "Interstitial");
    EXPECT_EQ(Screen().Current()->placement, "Level_complete");
    // With default settings 2.75 s is still inside the countdown and 3.0 s is past it, so the
    // refused and the accepted close lie a quarter of a second apart.
    Run(2.75);
    EXPECT_FALSE(Screen().Close()) << "no close before the countdown ends";
    Run(0.25);
    EXPECT_TRUE(Screen().Close());
    // Gives the closed callback time to arrive before the record is compared.
    Run(0.25);
    EXPECT_EQ(record.Calls(), (Calls{"loaded", "opening", "closed"}));
    EXPECT_EQ(Screen().Current(), nullptr);
}

TEST_F(SimulatedAdMobTest, DetachedOrDestroyedAdsFallSilent) {
    SimulatedAdMob admob(settings);
    auto detached = admob.CreateInterstitial("a");
    auto destroyed = admob.CreateInterstitial("b");
    detached->SetHandlers(InterstitialHandlers());
    destroyed->SetHandlers(InterstitialHandlers());
    detached->Load();
    destroyed->Load();
    // Both loads are already under way here. One ad loses its handlers, the other is destroyed,
    // and twice the latency passes without a call from either.
    detached->SetHandlers({});
    destroyed->Destroy();
    Run(2.0);
    EXPECT_TRUE(record.Calls().empty());
    EXPECT_FALSE(destroyed->IsLoaded());
}

TEST_F(SimulatedAdMobTest, LoadFailuresFollowTheSettingsCodes) {
    settings.admob.interstitial.loadFailureRate = 1.0;
    settings.admob.interstitial.loadFailureCodes = {9};
    settings.admob.rewarded.fill = false;
    SimulatedAdMob admob(settings);
    auto inter = admob.CreateInterstitial("unit");
    inter->SetHandlers(InterstitialHandlers());
    auto reward = admob.CreateRewarded("unit");
    reward->SetHandlers(RewardedHandlers());
    inter->Load();
    reward->Load();
    Run(1.0);
    // Both loads take one second and the answers come in the order of the Load calls. The 9 is the
    // only listed code, drawn at rate 1; the 3 is the no-fill code, given because rewarded has its
    // fill off.
    EXPECT_EQ(record.Calls(), (Calls{"failed 9", "failed 3"}));
    EXPECT_FALSE(inter->IsLoaded());
}

TEST_F(SimulatedAdMobTest, ARewardIsEarnedWhenTheCountdownEndsAndLostWhenClosedEarly) {
    SimulatedAdMob admob(settings);
    for (bool waitForReward : {true, false}) {
        // Both passes share the record; without this the second would still hold the calls of the
        // first.
        record.Clear();
        auto reward = admob.CreateRewarded("unit");
        reward->SetHandlers(RewardedHandlers());
        reward->Load();
        Run(1.0);
        reward->Show("Skip_level");
        // The reward has been earned by 5.0 s. Closing at 4.75 s is accepted as well, but then the
        // reward entry is missing while opening and closed stay.
        Run(waitForReward ? 5.0 : 4.75);
        ASSERT_TRUE(Screen().Close()) << "a rewarded ad can always be closed";
        Run(0.25);
        const Calls expected = waitForReward ? Calls{"loaded", "opening", "reward", "closed"}
                                             : Calls{"loaded", "opening", "closed"};
        EXPECT_EQ(record.Calls(), expected) << (waitForReward ? "watched" : "closed early");
    }
}

TEST_F(SimulatedAdMobTest, ARewardedShowFailureComesInsteadOfTheAd) {
    settings.admob.rewarded.showFailureRate = 1.0;
    settings.admob.rewarded.showFailureCode = 4;
    SimulatedAdMob admob(settings);
    auto reward = admob.CreateRewarded("unit");
    reward->SetHandlers(RewardedHandlers());
    reward->Load();
    Run(1.0);
    reward->Show("Buy_car");
    Run(0.25);
    // The load itself succeeds; the failure stands where opening would, and no closed follows.
    EXPECT_EQ(record.Calls(), (Calls{"loaded", "show failed 4"}));
    EXPECT_EQ(Screen().Current(), nullptr);
}

TEST_F(SimulatedAdMobTest, AnAppOpenAdPresentsOnceAndIsDismissedByThePlayer) {
    SimulatedAdMob admob(settings);
    std::shared_ptr<AdMobAppOpen> ad;
    admob.LoadAppOpen("unit", ScreenOrientation::Landscape,
                      [&](std::shared_ptr<AdMobAppOpen> loaded, std::optional<AdError> error) {
                          record.Add(error ? "load failed" : "load done");
                          ad = std::move(loaded);
                      });
    Run(1.0);
    ASSERT_EQ(record.Calls(), Calls{"load done"});
    ASSERT_NE(ad, nullptr);
    // Filled by position again: dismissed, present failed, presented, impression, paid. That is
    // not the order of events, which the list below gives.
    ad->SetHandlers({[this] { record.Add("dismissed"); },
                     [this](const AdError&) { record.Add("present failed"); },
                     [this] { record.Add("presented"); },
                     [this] { record.Add("impression"); },
                     [this](const AdValue& value) { record.Add("paid " + std::to_string(value.valueMicros)); }});
    record.Clear();
    ad->Show();
    ASSERT_NE(Screen().Current(), nullptr);
    EXPECT_EQ(Screen().Current()->format, "App open");
    EXPECT_TRUE(Screen().Close()) << "the card can be left at once";
    Run(0.25);
    // The first Show used the ad up, so this one ends in present failed instead of a second card.
    ad->Show();
    Run(0.25);
    EXPECT_EQ(record.Calls(), (Calls{"presented", "impression", "paid 0", "dismissed", "present failed"}));
    EXPECT_TRUE(record.AllOn(false));
}

TEST_F(SimulatedAdMobTest, AFailedAppOpenLoadGivesNoAd) {
    settings.admob.appOpen.fill = false;
    SimulatedAdMob admob(settings);
    std::optional<AdError> failure;
    // Starts as true so that a callback that never runs fails the test, rather than passing for a
    // load without an ad.
    bool gotAd = true;
    admob.LoadAppOpen("unit", ScreenOrientation::Landscape,
                      [&](std::shared_ptr<AdMobAppOpen> loaded, std::optional<AdError> error) {
                          gotAd = loaded != nullptr;
                          failure = error;
                      });
    Run(1.0);
    EXPECT_FALSE(gotAd);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kAdMobNoFill);
}

TEST_F(SimulatedAdMobTest, TheBannerIsSizedAndPlacedInPixelsAndShowsOnceLoaded) {
    SimulatedAdMob admob(settings);
    auto banner = admob.CreateBanner("unit", AdSize::MediumRectangle(), AdPosition::TopLeft);
    banner->SetHandlers({[this] { record.Add("loaded"); }, [this](const AdError&) { record.Add("failed"); }});
    // A unit is 1/160 inch, which makes it 420 / 160 = 2.625 pixels: 300 units give 787.5, rounded
    // to 788, and 250 give 656.25, rounded to 656.
    EXPECT_EQ(banner->WidthInPixels(), 788.0f) << "300 units at 420 dots per inch";
    EXPECT_EQ(banner->HeightInPixels(), 656.0f);
    banner->Load();
    Run(0.5);
    EXPECT_FALSE(Screen().GetBanner(BannerSlot::AdMob).visible) << "nothing shows before the load completes";
    Run(0.5);
    const BannerView& loaded = Screen().GetBanner(BannerSlot::AdMob);
    EXPECT_TRUE(loaded.visible);
    EXPECT_EQ(loaded.x, 0.0f);
    EXPECT_EQ(loaded.y, 0.0f);

    struct Case {
        AdPosition position;
        float x, y;
    };
    // The numbers fit a screen of 1920 x 1080: right is 1920 - 788 = 1132, bottom is 1080 - 656 =
    // 424, and the centre is half of each, 566 and 212.
    for (const Case& c : {Case{AdPosition::BottomRight, 1132, 424}, Case{AdPosition::Center, 566, 212},
                          Case{AdPosition::Top, 566, 0}, Case{AdPosition::BottomLeft, 0, 424}}) {
        banner->SetPosition(c.position);
        EXPECT_EQ(Screen().GetBanner(BannerSlot::AdMob).x, c.x);
        EXPECT_EQ(Screen().GetBanner(BannerSlot::AdMob).y, c.y);
    }
    // 431 x 2.625 = 1131.375 becomes 1131, and 80 x 2.625 is exactly 210.
    banner->SetPosition(431, 80);
    EXPECT_EQ(Screen().GetBanner(BannerSlot::AdMob).x, 1131.0f) << "units turn into pixels";
    EXPECT_EQ(Screen().GetBanner(BannerSlot::AdMob).y, 210.0f);
    banner->Hide();
    EXPECT_FALSE(Screen().GetBanner(BannerSlot::AdMob).visible);
    banner->Show();
    EXPECT_TRUE(Screen().GetBanner(BannerSlot::AdMob).visible);
    banner->Destroy();
    EXPECT_FALSE(Screen().GetBanner(BannerSlot::AdMob).visible);
    // A single loaded entry after the moves, Hide and Show: none of them reported another load.
    EXPECT_EQ(record.Calls(), Calls{"loaded"});
}

TEST_F(SimulatedAdMobTest, TheTestAdNamesItselfOnScreenAndItsCloseButtonIsForScripts) {
    SimulatedAdMob admob(settings);
    auto inter = admob.CreateInterstitial("unit");
    inter->SetHandlers(InterstitialHandlers());
    inter->Load();
    Run(1.0);
    inter->Show("Pause_home");
    Run(0.25);
    engine::Scene& persistent = engine.GetSceneManager().GetPersistentScene();
    engine::GameObject* close = persistent.Find("TestAds/FullScreen/Close");
    ASSERT_NE(close, nullptr);
    // Find returns the button although it is inactive, so existence and visibility are checked
    // apart.
    EXPECT_FALSE(close->IsActiveInHierarchy()) << "hidden during the countdown";
    Run(3.0);
    EXPECT_TRUE(close->IsActiveInHierarchy());
    engine::GameObject* detail = persistent.Find("TestAds/FullScreen/Panel/Detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetComponent<engine::Text>()->text, "AdMob · Interstitial\nPlacement: Pause_home");
    EXPECT_EQ(persistent.Find("TestAds/FullScreen/Panel/Title")->GetComponent<engine::Text>()->text, "Test ad");
}

}  // namespace
}  // namespace sdk::ads::test

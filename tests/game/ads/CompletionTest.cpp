// The shared steps when a full-screen ad of either network closes or fails to show, one row per moment: what
// runs, what is reset, and whether the game's time comes back.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/core/RemoteConfig.h"
#include "tests/game/ads/AdsFixture.h"

namespace game::test {
namespace {

// Plays out a table of ad endings against the controller. Each row adjusts the simulated networks
// and remote values, starts both, asks for one ad, ends it in the given way, and compares what ran
// and what the controller's fields hold with the row's expectations. The subscriptions and the
// continuation only count or record; the test body does the comparing after the ending, apart from
// one order check made inside the reward handler.
enum class Ending { Close, Watch, Nothing };

// Rows fill these fields by position, so a field inserted in the middle shifts the meaning of what
// follows it in each row.
struct Moment {
    const char* name;
    // Runs after the game controller is added and before the ads start, so the start-up already
    // sees the row's fill and failure values.
    std::function<void(sdk::ads::AdSimulationSettings&, RemoteConfig&)> configure;
    // Asks for the ad; a rewarded ad comes as an interstitial's stand-in.
    bool startGameAd;
    Ending ending;
    // Expected after it.
    int continuations;
    bool interComplete;
    // Tested as a difference from the value before the request, so it tells that the time changed,
    // not by how much.
    bool lastAdTimeReset;
    // True in the show-failure rows: the flag stays set there, while a close clears it.
    bool showingAfter;
    // Three states: empty when the event was never raised, false when it was raised without a
    // reward, true when the reward was earned.
    std::optional<bool> rewardComplete;
    float timeScaleAfter;
};

void Nothing(sdk::ads::AdSimulationSettings&, RemoteConfig&) {}

// Both lines are needed: IronSource is asked first, so AdMob gets its turn only when IronSource
// has nothing and the switch is on.
void AdMobOnly(sdk::ads::AdSimulationSettings& s, RemoteConfig& r) {
    s.ironSource.interstitial.fill = false;
    r.UseAdmobInter = true;
}

// An interval of 1 makes the first passing opportunity a rewarded one.
void RewardedStandIn(sdk::ads::AdSimulationSettings&, RemoteConfig& r) { r.InterInteval = 1; }

void AdMobRewardedStandIn(sdk::ads::AdSimulationSettings& s, RemoteConfig& r) {
    s.ironSource.rewarded.fill = false;
    r.UseAdmobReward = true;
    r.InterInteval = 1;
}

class Completion : public AdsFixture, public ::testing::WithParamInterface<Moment> {};

TEST_P(Completion, RunsTheSharedSteps) {
    const Moment& moment = GetParam();
    AddUnpacedGameController();
    moment.configure(settings, Remote());
    StartAds();
    StartNetworks();

    int continued = 0;
    int interCompletes = 0;
    std::optional<bool> rewarded;
    engine::Subscription complete(AdsController::OnInterComplete, [&] { ++interCompletes; });
    engine::Subscription reward(AdsController::OnRewardComplete, [&](bool earned) {
        EXPECT_EQ(continued, 0) << "the reward's result comes before the interstitial's continuation";
        rewarded = earned;
    });
    // Read after both start-ups, so a difference can only come from the request or the ending.
    const auto before = ads->lastAdTime;
    if (moment.startGameAd) {
        // This path takes no continuation, which is why its row expects zero runs.
        ASSERT_TRUE(ads->OpenAdsReady());
        ads->ShowStartGameAds();
    } else {
        ads->ShowInter("Level_complete", [&] { ++continued; });
    }
    Run(kFrame);
    switch (moment.ending) {
        case Ending::Close: CloseTestAd(); break;
        case Ending::Watch: WatchTestAd(); break;
        // A failed show leaves no ad to close, so extra frames only give a repeated continuation
        // the chance to show itself.
        case Ending::Nothing: Run(2 * kFrame); break;
    }
    EXPECT_EQ(continued, moment.continuations);
    EXPECT_EQ(interCompletes, moment.interComplete ? 1 : 0);
    EXPECT_EQ(ads->lastAdTime != before, moment.lastAdTimeReset);
    EXPECT_EQ(ads->isShowingAds, moment.showingAfter);
    EXPECT_EQ(rewarded, moment.rewardComplete);
    // These three hold for each row: a leftover continuation or reward flag would leak into the
    // next ad.
    EXPECT_FALSE(ads->showRewardAddition);
    EXPECT_FALSE(ads->grantReward);
    EXPECT_FALSE(ads->OnInterSuccess);
    EXPECT_EQ(engine::Time::TimeScale(), moment.timeScaleAfter);
}

// The test framework accepts only letters, digits and underscores here, and each name must be
// unique.
std::string NameOf(const ::testing::TestParamInfo<Moment>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    EveryMoment, Completion,
    ::testing::Values(
        Moment{"AdMobInterstitialCloses", AdMobOnly, false, Ending::Close, 1, true, true, false, std::nullopt, 1.0f},
        Moment{"IronSourceInterstitialCloses", Nothing, false, Ending::Close, 1, true, true, false, std::nullopt, 1.0f},
        Moment{"IronSourceInterstitialFailsToShow",
               [](sdk::ads::AdSimulationSettings& s, RemoteConfig&) { s.ironSource.interstitial.showFailureRate = 1; },
               false, Ending::Nothing, 1, false, true, true, std::nullopt, 1.0f},
        Moment{"AdMobOpenInterstitialCloses",
               [](sdk::ads::AdSimulationSettings&, RemoteConfig& r) { r.UseOpenInter = true; }, true, Ending::Close,
               0, false, false, false, std::nullopt, 1.0f},
        Moment{"AdMobRewardedCloses", AdMobRewardedStandIn, false, Ending::Watch, 1, false, true, false, true, 1.0f},
        Moment{"IronSourceRewardedCloses", RewardedStandIn, false, Ending::Watch, 1, false, true, false, true, 1.0f},
        Moment{"IronSourceRewardedClosedEarly", RewardedStandIn, false, Ending::Close, 1, false, true, false, false,
               1.0f},
        Moment{"AdMobRewardedFailsToShow",
               [](sdk::ads::AdSimulationSettings& s, RemoteConfig& r) {
                   AdMobRewardedStandIn(s, r);
                   s.admob.rewarded.showFailureRate = 1;
               },
               false, Ending::Nothing, 1, false, true, true, std::nullopt, 1.0f},
        Moment{"IronSourceRewardedFailsToShow",
               [](sdk::ads::AdSimulationSettings& s, RemoteConfig& r) {
                   RewardedStandIn(s, r);
                   s.ironSource.rewarded.showFailureRate = 1;
               },
               false, Ending::Nothing, 1, false, true, true, std::nullopt, 1.0f}),
    NameOf);

}  // namespace
}  // namespace game::test

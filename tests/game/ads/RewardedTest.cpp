// Rewarded ads asked for directly: the result through OnRewardComplete, the order of IronSource's events deciding
// the reward, AdMob's objects each with their own handlers, and the rewarded stand-in for an interstitial.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "game/core/GameController.h"
#include "game/core/RemoteConfig.h"
#include "tests/game/ads/AdsFixture.h"

namespace game::test {
namespace {

using Names = std::vector<std::string>;

// Covers rewarded ads from the request to the result. Listen records each raised result in order,
// so a missing result shows as a shorter list and a repeated one as a longer list. Most tests run
// the simulated networks and watch or close the ad; two raise IronSource's events by hand to reach
// orders or changes that a normal run would not give. The last two count opportunities to find
// when a rewarded ad takes an interstitial's place.
class Rewarded : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        AddUnpacedGameController();
    }
    void Listen() {
        // Kept in a member, so listening lasts beyond this call.
        results = engine::Subscription(AdsController::OnRewardComplete, [this](bool earned) { outcomes.push_back(earned); });
    }
    engine::Subscription results;
    std::vector<bool> outcomes;
};

TEST_F(Rewarded, WatchedToTheEndEarnsAndClosedEarlyDoesNot) {
    StartAds();
    StartNetworks();
    Listen();
    ads->ShowReward("Skip_level");
    EXPECT_TRUE(ads->isShowingAds);
    WatchTestAd();
    Run(1.0);  // the network loads the next one by itself
    ASSERT_TRUE(ads->IsRewardReady());
    ads->ShowReward("Buy_car");
    // The ad is up for a second but not watched to its end, so the close reports false.
    Run(1.0);
    CloseTestAd();
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ads->isShowingAds);
    EXPECT_EQ(LastParameters("Ad_reward_show_Success"),
              (TextParameters{{"TypeAds", "ironsrc"}, {"Placement", "Buy_car"}, {"level_id", "7"}, {"mode_id", "2"}}));
}

// The events are raised directly, with no ad on screen. A grant counts only when it carries a
// placement and comes between the opening or start and the close. A start wipes an earlier grant,
// and a grant after the close is too late, since the result has already gone out as false.
TEST_F(Rewarded, TheOrderOfIronSourceEventsDecidesTheReward) {
    StartAds();
    Listen();
    ads->logDebug = true;
    struct Case {
        const char* name;
        std::vector<const char*> events;
        bool earned;
    };
    const Case cases[] = {
        {"granted between open and close", {"open", "grant", "close"}, true},
        {"no grant", {"open", "close"}, false},
        {"grant without a placement", {"open", "grant-empty", "close"}, false},
        {"grant before the start", {"grant", "start", "close"}, false},
        {"grant after the close", {"open", "close", "grant"}, false},
    };
    sdk::ads::IronSource& network = IronSource();
    for (const Case& c : cases) {
        // Each case must give exactly one result of its own.
        outcomes.clear();
        for (const char* event : c.events) {
            const std::string name = event;
            if (name == "open") network.onRewardedVideoAdOpened.Raise();
            if (name == "start") network.onRewardedVideoAdStarted.Raise();
            if (name == "grant") network.onRewardedVideoAdRewarded.Raise(sdk::ads::IronSourcePlacement{"p", "r", 1});
            // Stands for a reward event that arrives without its placement.
            if (name == "grant-empty") network.onRewardedVideoAdRewarded.Raise(std::nullopt);
            if (name == "close") network.onRewardedVideoAdClosed.Raise();
        }
        EXPECT_EQ(outcomes, std::vector<bool>{c.earned}) << c.name;
        // The late grant may leave this set, and it must not decide the next case.
        ads->grantReward = false;
    }
}

TEST_F(Rewarded, NothingToShowGivesNoResultAndAsksAdMobForOne) {
    settings.ironSource.rewarded.fill = false;
    settings.admob.rewarded.fill = false;
    Remote().UseAdmobReward = true;
    StartAds();
    StartNetworks();
    Listen();
    // Set to a non-zero value so that the check below proves a rewarded request clears the count,
    // even when there is nothing to show.
    ads->adCount = 2;
    ads->ShowReward("Buy_color");
    EXPECT_EQ(ads->adCount, 0);
    EXPECT_FALSE(ads->isShowingAds);
    // Time for the load request to fail; that failure adds the last event of the list below and
    // still gives the caller no result.
    Run(2.0);
    EXPECT_TRUE(outcomes.empty()) << "the caller hears nothing; nothing is granted";
    EXPECT_EQ(Events(), (Names{"Ad_reward_show_Active", "Ad_reward_show_unavailable", "Ad_reward_show_Active",
                               "Ad_reward_show_unavailable", "Ad_reward_call", "Ad_reward_call_failed"}));
    // mode before level, unlike its siblings
    EXPECT_EQ(LastParameters("Ad_reward_show_unavailable"),
              (TextParameters{{"TypeAds", "admob"}, {"Placement", "Buy_color"}, {"mode_id", "2"}, {"level_id", "7"}}));
}

TEST_F(Rewarded, EachAdMobRewardedAdReportsItsOwnOpeningRewardAndClose) {
    settings.ironSource.rewarded.fill = false;
    Remote().UseAdmobReward = true;
    StartAds();
    StartNetworks();
    Listen();
    ads->logDebug = true;
    engine::LogCapture log;
    // Two rounds, because the second ad is a new object: if handlers were attached only to the
    // first, the second round would report nothing.
    for (const char* place : {"Buy_steer", "Buy_car"}) {
        ASSERT_TRUE(ads->IsRewardReady()) << place;
        ads->ShowReward(place);
        Run(2 * kFrame);
        EXPECT_TRUE(ads->hideApp);
        WatchTestAd();
        // The next round needs a loaded ad, so this waits for the load that the close began.
        Run(1.5);  // the close loaded a new object
    }
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
    EXPECT_EQ(Count("Ad_reward_show_Success"), 2);
    EXPECT_EQ(log.Count("[AdsController] Admob reward close: "), 2);
    EXPECT_TRUE(log.Contains("[AdsController] Admob reward open: Buy_car"));
    // One for the load after each close; the start-up's own load is not in the list.
    EXPECT_EQ(Count("Ad_reward_call_available"), 2);
}

TEST_F(Rewarded, AvailabilityLostIsReportedWithCodeMinusOne) {
    StartAds();
    std::vector<bool> loaded;
    engine::Subscription listen(AdsController::OnRewardLoaded, [&](bool available) { loaded.push_back(available); });
    ads->logDebug = true;
    engine::LogCapture log;
    // Raised by hand, since the simulation is not running here; losing availability carries no
    // code of its own.
    IronSource().onRewardedVideoAvailabilityChanged.Raise(false);
    EXPECT_EQ(loaded, std::vector<bool>{false});
    EXPECT_EQ(LastParameters("Ad_reward_call_failed"), (TextParameters{{"TypeAds", "ironsrc"}, {"Error", "-1"}}));
    EXPECT_TRUE(log.Contains("[AdsController] Ironsource reward change: False"));
}

// With an interval of 3 the count goes 1, 2, 3: the third request shows a rewarded ad and sets the
// count back to 0. Requests four and five bring it to 1 and 2, so they show interstitials again.
TEST_F(Rewarded, EveryThirdPassingOpportunityShowsARewardedAdInstead) {
    Remote().InterInteval = 3;
    StartAds();
    StartNetworks();
    Listen();
    ads->logDebug = true;
    engine::LogCapture log;
    std::vector<std::string> shown;
    int continued = 0;
    for (int opportunity = 1; opportunity <= 5; ++opportunity) {
        ads->ShowInter("Level_complete", [&] { ++continued; });
        Run(kFrame);
        ASSERT_NE(Screen().Current(), nullptr) << opportunity;
        shown.push_back(Screen().Current()->format);
        // The current request is still waiting for its ad to close, so only the earlier ones have
        // continued.
        EXPECT_EQ(continued, opportunity - 1);
        if (opportunity == 3) {
            EXPECT_EQ(ads->adCount, 0);
            EXPECT_TRUE(ads->showRewardAddition);
            WatchTestAd();
            // The player still gets the reward's result although the game asked for an
            // interstitial.
            EXPECT_EQ(outcomes, std::vector<bool>{true}) << "the result is raised first";
        } else {
            CloseTestAd();
        }
        EXPECT_EQ(continued, opportunity);
        // Both networks' stock must be back before the next round, or the format shown would
        // depend on what had loaded.
        Run(1.0);  // the next ads load
    }
    EXPECT_EQ(shown, (Names{"Interstitial", "Interstitial", "Rewarded video", "Interstitial", "Interstitial"}));
    EXPECT_TRUE(log.Contains("[AdsController] Ironsource reward close, show by inter True"));
}

TEST_F(Rewarded, NoIntervalOrANegativeOneNeverSubstitutes) {
    // Zero must not be used as a divisor or matched by the count, and a negative value must not
    // act by its size: four requests go past 3, so -3 treated as 3 would show up.
    for (int interval : {0, -3}) {
        Remote().InterInteval = interval;
        // Started once only; the second interval takes effect without a restart because it is read
        // at each request.
        if (!ads) {
            StartAds();
            StartNetworks();
        }
        for (int opportunity = 0; opportunity < 4; ++opportunity) {
            ads->ShowInter("Level_complete", [] {});
            Run(kFrame);
            ASSERT_NE(Screen().Current(), nullptr);
            EXPECT_EQ(Screen().Current()->format, "Interstitial") << "interval " << interval;
            CloseTestAd();
            Run(1.0);
        }
    }
}

}  // namespace
}  // namespace game::test

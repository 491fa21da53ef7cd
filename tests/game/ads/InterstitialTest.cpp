// Interstitial requests: IronSource first, AdMob as the fallback, a rewarded stand-in, and every path without
// an ad running the continuation once.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/core/RemoteConfig.h"
#include "tests/game/ads/AdsFixture.h"

namespace game::test {
namespace {

using Names = std::vector<std::string>;

// Follows an interstitial request down its chain of sources. Pacing is taken out of the way in the
// set-up, so each test only chooses which networks have stock and which switches are on, then
// starts the ads and the networks. The main measure is how often the continuation ran: zero while
// an ad is up, one after it closes, and one at once when nothing can be shown.
class Interstitials : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        AddUnpacedGameController();
    }
    // A request whose continuation counts its runs.
    void Request(const std::string& place = "Level_complete") {
        // Adds to the fixture's counter, which outlives the test body, so a late second run is
        // still counted.
        ads->ShowInter(place, [this] { ++continued; });
    }
    int continued = 0;
};

TEST_F(Interstitials, IronSourceServesFirstAndTheContinuationWaitsForTheClose) {
    StartAds();
    StartNetworks();
    // Both handlers write to one list, so the order of the event and the continuation can be
    // compared, not just their counts.
    std::vector<std::string> order;
    engine::Subscription complete(AdsController::OnInterComplete, [&] { order.push_back("complete"); });
    ads->ShowInter("Level_complete", [&] {
        order.push_back("continue");
        ++continued;
    });
    // Set inside the request itself, before any frame has run.
    EXPECT_TRUE(ads->isShowingAds);
    Run(kFrame);
    EXPECT_EQ(continued, 0) << "not before the ad closes";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the game stops while the ad is up";
    ASSERT_NE(Screen().Current(), nullptr);
    EXPECT_EQ(Screen().Current()->network, "IronSource");
    EXPECT_EQ(Screen().Current()->placement, "Level_complete");
    // Read while the ad is up, so the later value can only be greater if the close wrote it again.
    const auto shownAt = ads->lastAdTime;
    CloseTestAd();
    EXPECT_EQ(order, (Names{"complete", "continue"}));
    EXPECT_GT(ads->lastAdTime, shownAt) << "the interval counts from the close";
    EXPECT_FALSE(ads->isShowingAds);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(AdsController::OnInterComplete.Count(), 0) << "cleared after raising";
    EXPECT_EQ(Events(), (Names{"Ad_inters_show_Active", "Ad_inters_show_Success", "paid_ad_impression",
                               "Ad_inters_call"}))
        << "the close asks for the next one";
    // Level 7 and mode 2 come from the fixture's game controller and are sent as text.
    EXPECT_EQ(LastParameters("Ad_inters_show_Active"),
              (TextParameters{{"TypeAds", "ironsrc"}, {"Placement", "Level_complete"}, {"level_id", "7"},
                              {"mode_id", "2"}}));
}

TEST_F(Interstitials, IronSourceNotReadyAndAdMobOffContinuesAtOnce) {
    settings.ironSource.interstitial.fill = false;
    StartAds();
    StartNetworks();
    ads->logDebug = true;
    // Begun after the start-up, so it holds only the lines of this request.
    engine::LogCapture log;
    Request("Level_fail");
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(ads->isShowingAds);
    EXPECT_TRUE(log.Contains("[AdsController] Don't have interstitial, don't use admob inter"));
    EXPECT_EQ(Events(), (Names{"Ad_inters_show_Active", "Ad_inters_show_unavailable", "Ad_inters_call"}));
    for (const char* name : {"Ad_inters_show_Active", "Ad_inters_show_unavailable"}) {
        EXPECT_EQ(LastParameters(name).front(), (std::pair<std::string, std::string>{"TypeAds", "ironsrc"}));
    }
    EXPECT_EQ(LastParameters("Ad_inters_call"), (TextParameters{{"TypeAds", "ironsrc"}}));
    // The request also asked for a new load; its late result must not run the continuation again.
    Run(2.0);
    EXPECT_EQ(continued, 1) << "once";
}

TEST_F(Interstitials, NothingAnywhereWithTheRewardedStandInReleasesTheContinuationAtOnce) {
    settings.ironSource.interstitial.fill = false;
    settings.ironSource.rewarded.fill = false;
    settings.admob.interstitial.fill = false;
    settings.admob.rewarded.fill = false;
    // With all four stocks empty and each switch on, the request falls through the whole chain
    // before it gives up.
    Remote().UseAdmobInter = true;
    Remote().UseAdmobReward = true;
    Remote().AdditionInter = true;
    StartAds();
    StartNetworks();
    Request("Pause_restart");
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(ads->showRewardAddition);
    EXPECT_FALSE(ads->OnInterSuccess);
    // The eleven events trace that chain: shown, unavailable and a new load for an interstitial,
    // twice; then shown and unavailable for a rewarded ad, twice; and last a single rewarded load,
    // sent to AdMob.
    EXPECT_EQ(Events(), (Names{"Ad_inters_show_Active", "Ad_inters_show_unavailable", "Ad_inters_call",
                               "Ad_inters_show_Active", "Ad_inters_show_unavailable", "Ad_inters_call",
                               "Ad_reward_show_Active", "Ad_reward_show_unavailable", "Ad_reward_show_Active",
                               "Ad_reward_show_unavailable", "Ad_reward_call"}));
    EXPECT_EQ(LastParameters("Ad_reward_call"), (TextParameters{{"TypeAds", "admob"}}));
    Run(3.0);
    EXPECT_EQ(continued, 1);
}

TEST_F(Interstitials, NoRewardedStandInContinuesAtOnceWithItsLine) {
    settings.ironSource.interstitial.fill = false;
    settings.admob.interstitial.fill = false;
    Remote().UseAdmobInter = true;
    // Stops the chain after the second interstitial, so no rewarded ad is tried.
    Remote().AdditionInter = false;
    StartAds();
    StartNetworks();
    ads->logDebug = true;
    engine::LogCapture log;
    Request();
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(log.Contains("[AdsController] Don't have interstitial, use admob - don't use reward"));
}

TEST_F(Interstitials, AdMobServesWhenIronSourceHasNothing) {
    settings.ironSource.interstitial.fill = false;
    Remote().UseAdmobInter = true;
    StartAds();
    StartNetworks();
    // Without a loaded AdMob ad the request would continue at once and the checks below would test
    // another path.
    ASSERT_TRUE(ads->inter && ads->inter->IsLoaded());
    ads->logDebug = true;
    engine::LogCapture log;
    Request("Pause_home");
    // AdMob's opening reaches the controller through the main thread's next frame, so one frame
    // more is allowed than for IronSource.
    Run(2 * kFrame);
    ASSERT_NE(Screen().Current(), nullptr);
    EXPECT_EQ(Screen().Current()->network, "AdMob");
    EXPECT_TRUE(ads->hideApp) << "an AdMob opening skips the next app-open ad";
    EXPECT_EQ(continued, 0);
    CloseTestAd();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(ads->isShowingAds);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(log.Contains("[AdsController] Admob inter close"));
    EXPECT_TRUE(log.Contains("[AdsController] Admob inter load , backup: False")) << "the next one follows";
    EXPECT_EQ(LastParameters("Ad_inters_show_Success"),
              (TextParameters{{"TypeAds", "admob"}, {"Placement", "Pause_home"}, {"level_id", "7"},
                              {"mode_id", "2"}}));
}

TEST_F(Interstitials, AnIronSourceShowFailureReleasesTheContinuation) {
    settings.ironSource.interstitial.showFailureRate = 1.0;
    // The code comes back as the text of the Error parameter below.
    settings.ironSource.interstitial.showFailureCode = 520;
    StartAds();
    StartNetworks();
    const auto before = ads->lastAdTime;
    Request();
    // The failure is reported in a later frame, not inside the call, so the continuation is still
    // pending here.
    EXPECT_EQ(continued, 0);
    Run(kFrame);
    EXPECT_EQ(continued, 1);
    // A failed show restarts the interval as a close does.
    EXPECT_GT(ads->lastAdTime, before);
    EXPECT_TRUE(ads->isShowingAds) << "a show failure leaves it set until the next close";
    EXPECT_EQ(LastParameters("Ad_inters_show_Failed"),
              (TextParameters{{"TypeAds", "ironsrc"}, {"Placement", "Level_complete"}, {"level_id", "7"},
                              {"mode_id", "2"}, {"Error", "520"}}));
}

// The controller holds one pending continuation, so the second request overwrites the first
// although both ads are shown. The first close, of IronSource's ad, therefore runs the second
// continuation, and the close of AdMob's ad finds nothing left to run.
TEST_F(Interstitials, ASecondRequestBeforeTheCloseReplacesTheFirstContinuation) {
    Remote().UseAdmobInter = true;
    StartAds();
    StartNetworks();
    int first = 0;
    int second = 0;
    ads->ShowInter("Level_complete", [&] { ++first; });  // IronSource's ad
    Run(kFrame);
    ads->ShowInter("Level_fail", [&] { ++second; });  // IronSource has no second one: AdMob's, behind it
    CloseTestAd();
    EXPECT_EQ(first, 0) << "replaced";
    EXPECT_EQ(second, 1);
    CloseTestAd();
    EXPECT_EQ(second, 1) << "the pending continuation ran and was cleared";
    EXPECT_EQ(first, 0);
}

TEST_F(Interstitials, AnAdOnScreenWhenItsFieldGetsANewAdStillClosesWithItsContinuation) {
    // The timing carries this test. The start-up needs 5 seconds; the first request loads an ad by
    // about 1.5 seconds, the second shows it, and 4 more seconds pass the 5-second mark while it
    // is up. The start-up then puts a new ad in the field that held the visible one.
    settings.ironSource.interstitial.fill = false;
    settings.admob.initLatency = 5.0;  // AdMob's start-up completes late, and loads a new interstitial then
    Remote().UseAdmobInter = true;
    StartAds();
    ads->InitGoogleAds();
    Run(kFrame);
    Request();  // nothing ready: asks AdMob for one
    // This run belongs to the first request, so the close below has to bring the count to 2.
    ASSERT_EQ(continued, 1);
    Run(1.5);
    ASSERT_TRUE(ads->inter && ads->inter->IsLoaded());
    Request();
    Run(4.0);  // the start-up completes while the ad is up
    ASSERT_NE(Screen().Current(), nullptr);
    CloseTestAd();
    // Had the replaced ad lost its handlers, the count would stay at 1 and the game would stay
    // stopped.
    EXPECT_EQ(continued, 2);
    EXPECT_FALSE(ads->isShowingAds);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace game::test

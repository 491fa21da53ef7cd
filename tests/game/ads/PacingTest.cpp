// The pacing check and the remote values it reads: the first-ad delay, the strict comparisons, the switch that
// turns interstitials off, and the fallbacks without a bootstrap.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/GameController.h"
#include "game/core/RemoteConfig.h"
#include "tests/game/ads/AdsFixture.h"

namespace game::test {
namespace {

// Pins down when an interstitial opportunity may go on to the networks. The tests move the last
// ad's time or the fixture's clock instead of waiting, then look at the check's result, the flag
// that marks the first check, and the events, which stay empty when no network was asked. The
// remote values are tested both with a game controller and without one, since the fallbacks apply
// only in the second case.
class Pacing : public AdsFixture {};

TEST_F(Pacing, TheFirstOpportunityWaitsForTheFirstAdDelayAndLaterOnesForTheInterval) {
    AddGameController();
    Remote().TimeFirstInter = 1.0f;
    Remote().DurationBetweenAds = 30.0f;
    StartAds();
    StartNetworks();
    ads->logDebug = true;
    // The first-ad delay applies only while this is set, so the test makes sure that it starts
    // there.
    ASSERT_TRUE(ads->firstStart);
    ads->lastAdTime = ads->clock.LocalNow() - Seconds(0.5);  // half a second after the controller's start
    int continued = 0;
    {
        // The inner scope ends this capture, so the second check cannot match the line of the
        // first request.
        engine::LogCapture log;
        ads->ShowInter("Level_complete", [&] { ++continued; });
        EXPECT_TRUE(log.Contains("[AdsController] Time less than duration config")) << log.Text();
    }
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(ads->firstStart) << "cleared by the first check whatever its result";
    EXPECT_EQ(ads->currentPlacement, "Level_complete");
    EXPECT_TRUE(Events().empty()) << "no network is asked";

    now += Seconds(1.5);  // two seconds after start: past the first-ad delay, but the interval now applies
    {
        engine::LogCapture log;
        ads->ShowInter("Level_fail", [&] { ++continued; });
        EXPECT_TRUE(log.Contains("[AdsController] Time less than duration config")) << log.Text();
    }
    EXPECT_EQ(continued, 2);
    EXPECT_FALSE(ads->isShowingAds);
    EXPECT_EQ(ads->adCount, 0);
}

// An opportunity passes only when more time than the limit has gone by. With a first delay of 1
// second, 1.0 is refused and 1.001 passes; in a later check 1.5 is refused, because the 30-second
// interval applies by then.
TEST_F(Pacing, BothComparisonsAreStrict) {
    AddGameController();
    Remote().TimeFirstInter = 1.0f;
    Remote().DurationBetweenAds = 30.0f;
    StartAds();
    struct Case {
        bool first;
        double elapsed;
        bool passes;
    };
    const Case cases[] = {
        {true, 1.0, false}, {true, 1.001, true}, {true, 0.0, false},
        {false, 30.0, false}, {false, 30.001, true}, {false, 1.5, false},
    };
    for (const Case& c : cases) {
        // Set again for each case, because the check clears it.
        ads->firstStart = c.first;
        ads->lastAdTime = ads->clock.LocalNow() - Seconds(c.elapsed);
        EXPECT_EQ(ads->IsDuration(), c.passes) << (c.first ? "first check " : "later check ") << c.elapsed << " s";
        EXPECT_FALSE(ads->firstStart);
    }
}

TEST_F(Pacing, RemoteShowInterOffRunsTheContinuationWithoutAskingAnyone) {
    AddGameController();
    Remote().ShowInter = false;
    StartAds();
    StartNetworks();
    ads->logDebug = true;
    int continued = 0;
    engine::LogCapture log;
    // The switch is looked at before the pacing check, so a refused request leaves the first-ad
    // delay to the next one.
    ads->ShowInter("Pause_home", [&] { ++continued; });
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(log.Contains("[AdsController] Remote config not show interstitial"));
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(ads->firstStart) << "the pacing check was not reached";
    EXPECT_EQ(Screen().Current(), nullptr);
}

TEST_F(Pacing, RemoteValuesComeFromTheProfileAndHaveFallbacksWithoutABootstrap) {
    StartAds();
    EXPECT_EQ(ads->DurationBetweenAds(), 5.0f);
    EXPECT_FALSE(ads->DisableInter());
    EXPECT_FALSE(ads->UseAdmobInter());
    EXPECT_FALSE(ads->UseAdmobReward());
    EXPECT_EQ(ads->TimeFirstInter(), 1.0f);
    EXPECT_FALSE(ads->UseOpenInter());
    EXPECT_FALSE(ads->AdditionInter());
    EXPECT_EQ(ads->InterInteval(), 0);
    EXPECT_EQ(ads->CurrentLevel(), 0);
    EXPECT_EQ(ads->CurrentMode(), 0);
    // The interval's fallback is a field of the controller, so a change counts at the next read;
    // the default is 5.
    ads->defautlDuration = 12.0f;
    EXPECT_EQ(ads->DurationBetweenAds(), 12.0f);

    // Added after the controller started, and still found, because the values are looked up when
    // they are used.
    AddGameController();
    Remote().DurationBetweenAds = 45.0f;
    Remote().ShowInter = false;
    Remote().UseAdmobInter = true;
    Remote().UseAdmobReward = true;
    Remote().TimeFirstInter = 9.0f;
    Remote().UseOpenInter = true;
    Remote().AdditionInter = true;
    Remote().InterInteval = 4;
    EXPECT_EQ(ads->DurationBetweenAds(), 45.0f);
    // The sense is inverted: ShowInter false reads as DisableInter true.
    EXPECT_TRUE(ads->DisableInter());
    EXPECT_TRUE(ads->UseAdmobInter());
    EXPECT_TRUE(ads->UseAdmobReward());
    EXPECT_EQ(ads->TimeFirstInter(), 9.0f);
    EXPECT_TRUE(ads->UseOpenInter());
    EXPECT_TRUE(ads->AdditionInter());
    EXPECT_EQ(ads->InterInteval(), 4);
    EXPECT_EQ(ads->CurrentLevel(), 7);
    EXPECT_EQ(ads->CurrentMode(), 2);
    Remote().DurationBetweenAds = 50.0f;
    EXPECT_EQ(ads->DurationBetweenAds(), 50.0f) << "read at every use, never cached";
}

TEST_F(Pacing, WithoutABootstrapTheFallbacksPaceAtFiveSeconds) {
    StartAds();
    // Cleared by hand, or the first-ad delay of 1 second would apply and 5.0 seconds would pass.
    ads->firstStart = false;
    ads->lastAdTime = ads->clock.LocalNow() - Seconds(5.0);
    EXPECT_FALSE(ads->IsDuration());
    // Just over the 5-second fallback; exactly 5.0 above is refused.
    ads->lastAdTime = ads->clock.LocalNow() - Seconds(5.25);
    EXPECT_TRUE(ads->IsDuration());
}

}  // namespace
}  // namespace game::test

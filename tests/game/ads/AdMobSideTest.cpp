// The first network's side: backup units on no-fill only, the reload after a close, the popup banner that
// follows the popups even when it loads late and its placement, the app-open decision and the start-game ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/core/RemoteConfig.h"
#include "sdk/ads/AdError.h"
#include "tests/game/ads/AdsFixture.h"

namespace game::test {
namespace {

using Names = std::vector<std::string>;

// `ads` is null until StartAds() has run, while `settings` and Remote() can be filled in before
// it. The tests use that order, so the controller starts with the values they need.
class AdMobSide : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        AddUnpacedGameController();
    }
    // Units told apart, so that a request shows which one it named.
    void NameUnits() {
        // Call this after StartAds(), since it writes through `ads`, and before the load being
        // checked, because adUnits records the names that requests carry.
        ads->inter_android = "inter";
        ads->interbak_android = "inter-backup";
        ads->openad_android = "open";
        ads->openadbak_android = "open-backup";
    }
    // One full return takes both calls: a resume that no pause came before is ignored.
    void LeaveAndReturn() {
        engine->SetApplicationPaused(true);
        engine->SetApplicationPaused(false);
    }
};

TEST_F(AdMobSide, OnlyNoFillCodesTryTheBackupUnit) {
    struct Case {
        int code;
        bool backup;
    };
    // The controller is created on the first pass and kept for the others, so the recorded units
    // are cleared each time.
    for (const Case c : {Case{3, true}, Case{9, true}, Case{2, false}, Case{0, false}}) {
        adUnits->clear();
        if (!ads) StartAds();
        NameUnits();
        ads->useInterBackup = true;
        ads->logDebug = true;
        // The capture lives for one pass only. With a shared one, the backup line logged for code
        // 3 would still be found when code 2 expects none.
        engine::LogCapture log;
        ads->LoadAdmobInter(false);
        // The failure is handed to the callback directly, so no simulated time has to pass and
        // each code can be tried on the same controller.
        ads->OnInterLoadFail(ads->inter.get(), sdk::ads::AdError{c.code, "failed"});
        const Names expected = c.backup ? Names{"inter", "inter-backup"} : Names{"inter"};
        EXPECT_EQ(*adUnits, expected) << "code " << c.code;
        EXPECT_EQ(log.Contains("[AdsController] Admob inter load , backup: True"), c.backup) << "code " << c.code;
        // The failure event goes out with the network's code as text in every case, whether or not
        // a backup request follows.
        EXPECT_EQ(LastParameters("Ad_inters_call_failed"),
                  (TextParameters{{"TypeAds", "admob"}, {"Error", std::to_string(c.code)}}));
    }
}

TEST_F(AdMobSide, WithoutTheBackupSettingNoFillLoadsNothingMore) {
    // Every interstitial load fails with code 3, which would lead to the backup unit if
    // useInterBackup were set.
    settings.admob.interstitial.loadFailureRate = 1.0;
    settings.admob.interstitial.loadFailureCodes = {3};
    Remote().UseAdmobInter = true;
    StartAds();
    NameUnits();
    ads->InitGoogleAds();
    Run(5.0);
    // Counts are compared instead of the whole list because InitGoogleAds() also requests other
    // formats. Exactly one "inter" means that the failure is not followed by a retry within the
    // five seconds either.
    EXPECT_EQ(std::count(adUnits->begin(), adUnits->end(), "inter"), 1);
    EXPECT_EQ(std::count(adUnits->begin(), adUnits->end(), "inter-backup"), 0);
}

TEST_F(AdMobSide, AClosedInterstitialFromTheBackupUnitIsFollowedByTheNormalUnit) {
    // With no fill from the other network, ShowInter has to use the AdMob ad.
    settings.ironSource.interstitial.fill = false;
    Remote().UseAdmobInter = true;
    StartAds();
    NameUnits();
    ads->useInterBackup = true;
    ads->LoadAdmobInter(false);
    // Only this first failure is forced. The simulated loads still succeed, so the backup request
    // it causes ends with a loaded ad.
    ads->OnInterLoadFail(ads->inter.get(), sdk::ads::AdError{sdk::ads::kAdMobNoFill, "No fill."});
    Run(1.5);
    ASSERT_TRUE(ads->inter->IsLoaded()) << "the backup unit's ad";
    ads->ShowInter("Level_complete", [] {});
    CloseTestAd();
    // The requests run "inter", "inter-backup", "inter": the close starts the last one, and having
    // used the backup once does not make it the default.
    EXPECT_EQ(adUnits->back(), "inter");
}

struct AppOpenFailure {
    int code;
    bool backup;
};

class AppOpenBackup : public AdMobSide, public ::testing::WithParamInterface<AppOpenFailure> {};

// Here the failure comes out of the simulated load itself, so the code is put into the settings
// before StartAds() and time has to run until the load has failed.
TEST_P(AppOpenBackup, OnlyNoFillCodesTryTheBackupUnit) {
    settings.admob.appOpen.loadFailureRate = 1.0;
    settings.admob.appOpen.loadFailureCodes = {GetParam().code};
    StartAds();
    NameUnits();
    ads->useAppOpenBackup = true;
    ads->LoadAdOpen(false);
    Run(1.5);
    const Names expected = GetParam().backup ? Names{"open", "open-backup"} : Names{"open"};
    EXPECT_EQ(*adUnits, expected);
    EXPECT_EQ(LastParameters("Openad_call_fail"), (TextParameters{{"Error", std::to_string(GetParam().code)}}));
}

// Each code gets a fresh fixture, so nothing has to be cleared between cases. Codes 3 and 9 expect
// two requests, code 1 only the first.
INSTANTIATE_TEST_SUITE_P(Codes, AppOpenBackup,
                         ::testing::Values(AppOpenFailure{3, true}, AppOpenFailure{9, true},
                                           AppOpenFailure{1, false}));

TEST_F(AdMobSide, ABannerThatLoadsLateFollowsWhatThePopupsWantedLast) {
    for (bool stillOpen : {false, true}) {
        if (!ads) StartAds();
        // Dropping the banner of the previous pass makes both passes begin without one, so
        // ShowAdmodBanner has to start the load itself.
        ads->banner.reset();
        ads->ShowAdmodBanner(RectanglePosition::None);  // a popup opens before any banner exists
        if (!stillOpen) ads->HideAdmodBanner();          // and closes again before it has loaded
        // The wish is remembered while there is no banner to apply it to, and it decides the
        // visibility once loading ends: after 0.5 s the load is still running, after 1.5 s it is
        // done.
        EXPECT_EQ(ads->lastShowBanner, stillOpen);
        Run(0.5);
        EXPECT_FALSE(Screen().GetBanner(sdk::ads::BannerSlot::AdMob).visible) << "hidden while it loads";
        Run(1.0);
        EXPECT_EQ(Screen().GetBanner(sdk::ads::BannerSlot::AdMob).visible, stillOpen)
            << (stillOpen ? "the open popup gets it" : "the closed popup's banner stays hidden");
    }
}

TEST_F(AdMobSide, SidePlacementsAreComputedInDensityIndependentUnits) {
    StartAds();
    ads->logDebug = true;
    engine::LogCapture log;
    ads->LoadAdmobBanner();
    // Pixels become units by × 160 / 420. The banner measures 788 × 656 pixels on a 1920 × 1080
    // screen, so x = 1132 × 160 / 420 = 431.24 puts it against the right edge. For y the factor is
    // 80, half of 160, which centres it: 424 × 80 / 420 = 80.76.
    EXPECT_NEAR(ads->bannerPosX, (1920.0f - 788.0f) * 160.0f / 420.0f, 1e-3);
    EXPECT_NEAR(ads->bannerPosY, (1080.0f - 656.0f) * 80.0f / 420.0f, 1e-3);
    EXPECT_NEAR(ads->bannerPosX, 431.2f, 0.05f);
    EXPECT_NEAR(ads->bannerPosY, 80.8f, 0.05f);
    Run(1.5);
    ads->ShowAdmodBanner(RectanglePosition::Right);
    const sdk::ads::BannerView& right = Screen().GetBanner(sdk::ads::BannerSlot::AdMob);
    EXPECT_TRUE(right.visible);
    // Truncation comes before the conversion back: 431 × 2.625 = 1131.375, which rounds to 1131,
    // and 80 × 2.625 = 210. Converting the untruncated 431.24 would give 1132.
    EXPECT_EQ(right.x, std::round(431 * 420.0f / 160.0f)) << "placed at (431, 80) units, truncated";
    EXPECT_EQ(right.y, std::round(80 * 420.0f / 160.0f));
    ads->ShowAdmodBanner(RectanglePosition::Left);
    EXPECT_EQ(Screen().GetBanner(sdk::ads::BannerSlot::AdMob).x, 0.0f);
    EXPECT_EQ(Screen().GetBanner(sdk::ads::BannerSlot::AdMob).y, std::round(80 * 420.0f / 160.0f));
    ads->ShowAdmodBanner(RectanglePosition::None);  // the scene's position, BottomLeft
    EXPECT_EQ(Screen().GetBanner(sdk::ads::BannerSlot::AdMob).x, 0.0f);
    // y counts from the top of the screen, so a banner at the bottom starts at 1080 - 656 = 424.
    EXPECT_EQ(Screen().GetBanner(sdk::ads::BannerSlot::AdMob).y, 1080.0f - 656.0f);
    EXPECT_TRUE(log.Contains("[AdsController] Admob banner show: Right"));
    EXPECT_TRUE(log.Contains("[AdsController] Admob banner show: None")) << "the name passed in, not the one used";
    ads->HideAdmodBanner();
    EXPECT_FALSE(Screen().GetBanner(sdk::ads::BannerSlot::AdMob).visible);
    // One load serves all three placements: showing, moving and hiding the banner send no further
    // events.
    EXPECT_EQ(Events(), (Names{"Banner_call", "Banner_ready"}));
}

TEST_F(AdMobSide, ReturningWithNoAppOpenAdLoadedAsksForOne) {
    StartAds();
    NameUnits();
    engine->SetApplicationPaused(false);  // a resume without a pause is no return
    EXPECT_TRUE(Events().empty());
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    engine->SetApplicationPaused(false);  // reported twice, decided once
    // The return is counted as a chance to show first, then reported as not ready, and only then
    // is a load requested. A second resume acted upon would repeat events here.
    EXPECT_EQ(Events(), (Names{"Openad_show", "Openad_not_ready", "Openad_call"}));
    EXPECT_EQ(*adUnits, Names{"open"});
}

TEST_F(AdMobSide, AReturnRightAfterAnAdMobInterstitialShowsNothingTheNextOneShowsTheAppOpenAd) {
    settings.ironSource.interstitial.fill = false;
    Remote().UseAdmobInter = true;
    StartAds();
    StartNetworks();
    ASSERT_TRUE(ads->IsAppOpenAvailable());
    ads->ShowInter("Level_complete", [] {});
    CloseTestAd();
    // Closing the AdMob interstitial leaves this flag set, and it swallows exactly one return. The
    // recorder is cleared next, so the later checks see only what the returns cause.
    ASSERT_TRUE(ads->hideApp);
    recorder->Clear();
    LeaveAndReturn();
    EXPECT_FALSE(ads->hideApp) << "consumed";
    EXPECT_EQ(Screen().Current(), nullptr);
    EXPECT_TRUE(Events().empty());
    LeaveAndReturn();
    Run(2 * kFrame);
    ASSERT_NE(Screen().Current(), nullptr);
    EXPECT_EQ(Screen().Current()->format, "App open");
    EXPECT_TRUE(ads->isShowingAppOpen);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the app-open ad does not stop the game";
    LeaveAndReturn();  // while it is on screen: nothing more
    EXPECT_EQ(Count("Openad_show"), 1);
    CloseTestAd();
    EXPECT_FALSE(ads->isShowingAppOpen);
    EXPECT_FALSE(ads->IsAppOpenAvailable());
    // Closing drops the used ad and requests the next one at once. That one has not loaded yet,
    // which is why no ad is available right after the close.
    EXPECT_EQ(Events(), (Names{"Openad_show", "Openad_show_success", "Openad_call"}));
}

TEST_F(AdMobSide, HideAppAndAFailedShowKeepAppOpenAdsAway) {
    settings.ironSource.interstitial.showFailureRate = 1.0;
    StartAds();
    StartNetworks();
    // HideApp() covers the next return, although an app-open ad may be loaded by then.
    ads->HideApp();
    LeaveAndReturn();
    EXPECT_TRUE(Events().empty()) << "the game sent the player out itself";
    ads->ShowInter("Level_fail", [] {});
    Run(kFrame);
    // The failed show leaves isShowingAds set with nothing on the screen, so it is this flag that
    // holds back the app-open ad on the following return.
    ASSERT_TRUE(ads->isShowingAds);
    LeaveAndReturn();
    EXPECT_TRUE(Screen().Current() == nullptr);
    EXPECT_EQ(Count("Openad_show"), 0) << "suppressed until the next close";
}

TEST_F(AdMobSide, AnAppOpenShowFailureDropsTheAdAndLoadsAnother) {
    settings.admob.appOpen.showFailureRate = 1.0;
    settings.admob.appOpen.showFailureCode = 5;
    StartAds();
    StartNetworks();
    // Without UseOpenInter the start-game ad is the app-open ad, so this waits on the same ad that
    // IsAppOpenAvailable() reports.
    ASSERT_TRUE(ads->OpenAdsReady());
    ads->ShowStartGameAds();
    Run(2 * kFrame);
    EXPECT_FALSE(ads->IsAppOpenAvailable());
    EXPECT_FALSE(ads->isShowingAppOpen);
    // The replacement is only loaded, not shown, so a show that always fails does not turn into a
    // loop.
    EXPECT_EQ(Events(), (Names{"Openad_show", "Openad_show_fail", "Openad_call"}));
    EXPECT_EQ(LastParameters("Openad_show_fail"), (TextParameters{{"Error", "5"}}));
}

TEST_F(AdMobSide, TheStartGameAdIsTheOpenInterstitialWhenRemoteConfigSaysSo) {
    Remote().UseOpenInter = true;
    StartAds();
    // The unit must be named before StartNetworks(), which makes the request for it.
    ads->open_inter_android = "open-inter";
    EXPECT_FALSE(ads->OpenAdsReady()) << "nothing loaded yet";
    StartNetworks();
    EXPECT_EQ(std::count(adUnits->begin(), adUnits->end(), "open-inter"), 1) << "the start-up asked for it";
    ASSERT_TRUE(ads->OpenAdsReady());
    ads->ShowStartGameAds();
    Run(2 * kFrame);
    EXPECT_FALSE(ads->isShowingAds) << "no flag is set for it";
    // The game is stopped although isShowingAds stays false, so that flag alone does not tell
    // whether an interstitial is up.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(LastParameters("Ad_inters_show_Success"),
              (TextParameters{{"TypeAds", "admob_open"}, {"Placement", "open_inter"}, {"level_id", "7"},
                              {"mode_id", "2"}}));
    CloseTestAd();
    EXPECT_EQ(ads->interOpen, nullptr) << "not loaded again during this launch";
    EXPECT_FALSE(ads->OpenAdsReady());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(AdMobSide, StartUpLoadsTheFormatsTheSwitchesAllowInOrder) {
    Remote().UseOpenInter = true;
    Remote().UseAdmobInter = true;
    Remote().UseAdmobReward = true;
    StartAds();
    ads->useNative = true;
    ads->logDebug = true;
    ads->open_inter_android = "open-inter";
    engine::LogCapture log;
    ads->InitGoogleAds();
    Run(1.5);
    EXPECT_TRUE(log.Contains("[AdsController] Admob init success"));
    EXPECT_TRUE(log.Contains("[AdsController] Native ad request"));
    // The open interstitial comes first and the banner last. The native request is seen only in
    // the log and adds no unit here.
    EXPECT_EQ(*adUnits, (Names{"open-inter", ads->openad_android, ads->inter_android, ads->reward_android,
                               ads->banner_android}));
    // "Ad_inters_call" appears twice because the open interstitial and the normal one send the
    // same event, with the app-open call between them.
    EXPECT_EQ(Events(), (Names{"Ad_inters_call", "Openad_call", "Ad_inters_call", "Ad_reward_call", "Banner_call"}));
}

}  // namespace
}  // namespace game::test

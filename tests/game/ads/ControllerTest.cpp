// The controller as a single instance lending its link, its analytics front made from a worker thread, and the
// first network's callbacks reaching it on the main thread only while it lives.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/analytics/AdsStartLink.h"
#include "game/audio/AudioController.h"
#include "game/core/AdsLink.h"
#include "game/core/GameController.h"
#include "game/core/RemoteConfig.h"
#include "tests/game/ads/AdsFixture.h"

namespace game::test {
namespace {

// Checks who owns the controller's shared state and on which thread it is touched. The instance
// pointer, both links and the network subscriptions must belong to the first controller and vanish
// with it. Work asked for from another thread or by a network's callback must wait for a frame on
// the main thread, so the tests look once before running a frame and again after it.
class Controller : public AdsFixture {};

TEST_F(Controller, TheFirstInstanceWinsAndLendsTheLink) {
    StartAds();
    EXPECT_EQ(AdsController::Instance(), ads);
    EXPECT_EQ(engine::Link<AdsLink>::Get(), static_cast<AdsLink*>(ads));
    EXPECT_EQ(engine::Link<AdsStartLink>::Get(), static_cast<AdsStartLink*>(ads));
    engine::GameObject* second = engine->GetSceneManager().GetActiveScene()->CreateGameObject("AdsController (2)");
    second->AddComponent<AdsController>();
    Run(kFrame);
    EXPECT_EQ(AdsController::Instance(), ads);
    EXPECT_EQ(engine->GetSceneManager().GetActiveScene()->Find("AdsController (2)"), nullptr) << "destroyed itself";
    EXPECT_EQ(engine::Link<AdsLink>::Get(), static_cast<AdsLink*>(ads));
    // One listener means that the duplicate left no subscription behind; two would handle each
    // network event twice.
    EXPECT_EQ(IronSource().onInterstitialAdReady.Count(), 1) << "only the instance listens";
    EXPECT_TRUE(ads->firstStart);
    EXPECT_EQ(ads->currentPlacement, "start");

    engine::GameObject::Destroy(&ads->GetGameObject());
    // The frame lets the destruction finish before the instance, the links and the listener count
    // are read.
    Run(kFrame);
    EXPECT_EQ(AdsController::Instance(), nullptr);
    EXPECT_EQ(engine::Link<AdsLink>::Get(), nullptr);
    EXPECT_EQ(engine::Link<AdsStartLink>::Get(), nullptr);
    EXPECT_EQ(IronSource().onInterstitialAdReady.Count(), 0);
}

TEST_F(Controller, TheAnalyticsFrontAskedForFromAWorkerIsMadeOnTheMainThread) {
    // Started with false, the controller has no analytics front yet, so the worker's request is
    // the one that makes it.
    StartAds(false);
    std::thread worker([this] { ads->InitLog(); });
    // Joining before any frame runs makes the null check below meaningful: the worker has
    // finished, yet nothing was made.
    worker.join();
    EXPECT_EQ(ads->_log, nullptr) << "not made off the main thread";
    Run(kFrame);
    EXPECT_NE(ads->_log, nullptr);
}

TEST_F(Controller, AdMobCallbacksReachTheControllerOnTheMainThreadAFrameLater) {
    settings.ironSource.interstitial.fill = false;
    AddGameController();
    Remote().UseAdmobInter = true;
    Remote().TimeFirstInter = 0.0f;
    StartAds();
    StartNetworks();
    const std::thread::id main = std::this_thread::get_id();
    // Atomic because the handler would add to it from another thread in the very case this test
    // looks for.
    std::atomic<int> offMain{0};
    std::vector<bool> muted;
    engine->GetSceneManager().GetPersistentScene().CreateGameObject("AudioController")->AddComponent<AudioController>();
    engine::Subscription sound(AudioController::CarSoundPaused, [&](bool mute) {
        if (std::this_thread::get_id() != main) ++offMain;
        muted.push_back(mute);
    });
    ads->ShowInter("Level_complete", [] {});
    CloseTestAd();
    EXPECT_EQ(offMain.load(), 0);
    // One mute when the ad opens and one unmute when it closes, with no repeats.
    EXPECT_EQ(muted, (std::vector<bool>{true, false}));
}

TEST_F(Controller, NothingReachesAControllerThatIsGone) {
    AddGameController();
    Remote().UseAdmobInter = true;
    StartAds();
    // Only AdMob is started, and the run stops half a second in, so the controller is destroyed
    // while the completion is still pending. The three seconds afterwards let it arrive with no
    // controller to receive it.
    ads->InitGoogleAds();
    Run(0.5);  // the start-up's completion is on its way
    engine::GameObject::Destroy(&ads->GetGameObject());
    Run(3.0);
    EXPECT_EQ(AdsController::Instance(), nullptr);
    EXPECT_TRUE(Events().empty()) << "no load was asked for after the controller went: " << testing::PrintToString(Events());
}

}  // namespace
}  // namespace game::test

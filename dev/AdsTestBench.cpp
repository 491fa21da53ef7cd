// The ads development scene's bench.
#include "dev/AdsTestBench.h"

#include <chrono>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsComponents.h"
#include "game/ads/AdsController.h"
#include "game/core/SceneFile.h"

namespace dev {

// Exercises the ad controller from a development scene and shows the outcome in a line of text.
// The constructor publishes four actions by name, while Register makes the component and its scene
// known to the engine. Start sets the controller's clock, then its log and networks, and Update
// fires the two timed requests. The ad actions do nothing when the scene has no controller.
AdsTestBench::AdsTestBench() {
    RegisterInvokable("ShowInterstitial", [this] { ShowInterstitial(); });
    RegisterInvokable("ShowRewarded", [this] { ShowRewarded(); });
    RegisterInvokable("ToggleBanner", [this] { ToggleBanner(); });
    RegisterInvokable("LeaveAndReturn", [this] { LeaveAndReturn(); });
}

void AdsTestBench::DescribeFields(engine::FieldList<AdsTestBench>& fields) {
    fields.Field("interstitialAt", &AdsTestBench::interstitialAt)
        .Field("rewardedAt", &AdsTestBench::rewardedAt)
        .Field("status", &AdsTestBench::status);
}

void AdsTestBench::Register(engine::SceneManager& scenes) {
    game::AdsComponents::Register();
    // The static's initialiser runs once per process, so repeated calls add the component type
    // only once, while the scene is registered with each manager passed in.
    static const bool registered = [] {
        engine::ComponentRegistry::Get().Add<AdsTestBench>("AdsTestBench");
        return true;
    }();
    (void)registered;
    scenes.Register(kName, kBuildIndex, game::SceneFile::Builder(kResourcePath));
}

void AdsTestBench::OnEnable() {
    // The handler captures this, so the subscription is held only while the component is enabled
    // and dropped in OnDisable.
    rewards = engine::Subscription(game::AdsController::OnRewardComplete, [this](bool earned) {
        Say(earned ? "Rewarded ad closed: reward earned" : "Rewarded ad closed early: no reward");
    });
}

void AdsTestBench::OnDisable() { rewards.Reset(); }

void AdsTestBench::Start() {
    game::AdsController* ads = game::AdsController::Instance();
    if (!ads) {
        Say("No ad controller in this scene");
        return;
    }
    // Headless runs go faster than the wall clock; here the device clock follows the frames, so that a timed
    // run paces its ads the same every time.
    ads->clock.utcNow = [start = std::chrono::system_clock::now()] {
        return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(engine::Time::UnscaledTime()));
    };
    // Must follow the clock's replacement: the last ad time has to come from the same clock that
    // later times are read from.
    ads->lastAdTime = ads->clock.LocalNow();
    ads->InitLog();
    ads->InitGoogleAds();
    ads->InitIronSource("velmora-ads-test");
    Say("Networks starting");
}

void AdsTestBench::Update() {
    const double now = engine::Time::UnscaledTime();
    // A negative time means no request. It is set to -1 before the call, so a value of 5 fires
    // once, in the first frame at or after 5 seconds.
    if (interstitialAt >= 0.0f && now >= interstitialAt) {
        interstitialAt = -1.0f;
        ShowInterstitial();
    }
    if (rewardedAt >= 0.0f && now >= rewardedAt) {
        rewardedAt = -1.0f;
        ShowRewarded();
    }
}

void AdsTestBench::ShowInterstitial() {
    game::AdsController* ads = game::AdsController::Instance();
    if (!ads) return;
    const int request = ++interstitials;
    // The continuation may run after this object is gone, so it checks the reference before it
    // uses this. The number is copied, so a late message still names its own request.
    ads->ShowInter("Test_bench", [this, self = engine::Ref<AdsTestBench>(this), request] {
        if (self.Get()) Say("Interstitial request " + std::to_string(request) + " continued");
    });
}

void AdsTestBench::ShowRewarded() {
    game::AdsController* ads = game::AdsController::Instance();
    if (!ads) return;
    // The message does not end the call: the request is made either way.
    if (!ads->IsRewardReady()) Say("No rewarded ad ready");
    ads->ShowReward("Test_bench");
}

void AdsTestBench::ToggleBanner() {
    game::AdsController* ads = game::AdsController::Instance();
    if (!ads) return;
    // Tracks what was last asked for, not whether a banner really appeared.
    bannerShown = !bannerShown;
    if (bannerShown) {
        ads->ShowAdmodBanner(game::RectanglePosition::None);
    } else {
        ads->HideAdmodBanner();
    }
}

void AdsTestBench::LeaveAndReturn() {
    if (engine::Engine* running = engine::Engine::Current()) {
        // Pause and resume follow each other directly, with no frame run between them here.
        running->SetApplicationPaused(true);
        running->SetApplicationPaused(false);
    }
}

void AdsTestBench::Say(const std::string& line) {
    // Each message replaces the one before, and without a text to write to it is dropped.
    if (engine::Text* text = status.Get()) text->text = line;
}

}  // namespace dev

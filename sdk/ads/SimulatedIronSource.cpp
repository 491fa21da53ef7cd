// The simulated second network: one interstitial and one rewarded video at a time, loaded on request
// (interstitial) or by the network itself (rewarded), and a standard banner.
#include "sdk/ads/SimulatedIronSource.h"

#include <cmath>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "sdk/ads/FormatSimulator.h"
#include "sdk/ads/SimulationScheduler.h"
#include "sdk/ads/TestAdScreen.h"

namespace sdk::ads {
namespace {

// Plays the network's part with slots and flags: a load request waits out the configured latency
// in the scheduler, then settles as ready or failed and queues an event for the game. Showing an
// ad hands a FullScreenAd to the test screen, whose callbacks later free the slot. Loading depends
// on Init having finished its own delay. Interstitials load only when asked, while the rewarded
// slot refills itself after a failed load, a failed show or a close.
constexpr const char* kNetwork = "IronSource";
// IronSource's codes for a request made before the SDK started and for a show with nothing loaded.
constexpr int kNotInitialised = 508;
constexpr int kNothingToShow = 509;
// The standard banner, in density-independent units.
constexpr float kBannerWidth = 320.0f;
constexpr float kBannerHeight = 50.0f;

// A slot goes Empty, Loading, Ready, Showing and back to Empty; a failed load returns it from
// Loading, and a failed show spends the ad before it reaches Showing.
enum class Slot { Empty, Loading, Ready, Showing };

}  // namespace

struct SimulatedIronSource::State {
    // False keeps the scheduler from starting a worker thread, so events are delivered by whoever
    // advances it, the screen's Update.
    State(SimulatedIronSource& owner, const AdSimulationSettings& all)
        : network(owner),
          settings(all),
          scheduler(false),
          interstitial(all.ironSource.interstitial, all.seed, "ironSource.interstitial", kIronSourceNoFill),
          rewarded(all.ironSource.rewarded, all.seed, "ironSource.rewarded", kIronSourceNoFill),
          banner(all.ironSource.banner, all.seed, "ironSource.banner", kIronSourceNoFill) {}

    // Raises one of the network's events on the main thread, in order with the others.
    template <typename... Args, typename... Values>
    void Raise(engine::Event<Args...> IronSource::*event, Values... values) {
        // The values are copied into the queued call, so they may be locals of the caller.
        // Handlers run in an advance, not inside Raise, and an event raised by a handler waits for
        // the next advance.
        scheduler.Deliver([this, event, values...] { (network.*event).Raise(values...); });
    }

    void Impression(const char* adUnit, const AdFormatSimulation& format, std::string_view placement) {
        ImpressionData data;
        data.adNetwork = "ironsource";
        data.adUnit = adUnit;
        data.instanceName = "Velmora simulation";
        data.placement = std::string(placement);
        data.revenue = format.revenue;
        Raise(&IronSource::onImpressionSuccess, data);
    }

    // The network keeps a rewarded video loaded by itself, trying again after each failure.
    void LoadRewardedByItself() {
        // The guard lets only one load or ad exist at a time, so an extra call while the slot is
        // Loading, Ready or Showing does nothing.
        if (rewardedSlot != Slot::Empty) return;
        rewardedSlot = Slot::Loading;
        const std::optional<AdError> failure = rewarded.NextLoad();
        scheduler.After(rewarded.Settings().loadLatency, [this, failure] {
            if (rewardedSlot != Slot::Loading) return;
            // The slot must be Empty before the retry, or the guard at the top would return and
            // the refilling would stop. A failed load raises no event.
            rewardedSlot = Slot::Empty;
            if (failure) {
                LoadRewardedByItself();
                return;
            }
            rewardedSlot = Slot::Ready;
            Raise(&IronSource::onRewardedVideoAvailabilityChanged, true);
        });
    }

    void PlaceBanner() {
        // Find creates no screen. Without one the flags still hold the banner's state, and a later
        // PlaceBanner applies them.
        TestAdScreen* screen = TestAdScreen::Find();
        if (!screen) return;
        BannerView view;
        // Load and display may come in either order; the banner shows once both are true.
        view.visible = bannerLoaded && bannerDisplayed;
        // A density of 1 is 160 dpi: at 320 dpi the banner is 640 by 100 pixels, and on a screen
        // 1080 wide its x is 220.
        const float density = engine::Device::ScreenDpi() / 160.0f;
        view.width = std::round(kBannerWidth * density);
        view.height = std::round(kBannerHeight * density);
        view.x = (static_cast<float>(engine::Device::ScreenWidth()) - view.width) / 2.0f;
        view.y = bannerPosition == IronSourceBannerPosition::Top
                     ? 0.0f
                     : static_cast<float>(engine::Device::ScreenHeight()) - view.height;
        view.network = kNetwork;
        view.format = "Banner";
        view.placement = "Bottom banner";
        screen->SetBanner(BannerSlot::IronSource, std::move(view));
    }

    SimulatedIronSource& network;
    AdSimulationSettings settings;
    SimulationScheduler scheduler;
    FormatSimulator interstitial;
    FormatSimulator rewarded;
    FormatSimulator banner;
    // Turns true only after the init delay; initStarted is set at once, so a second Init during
    // the delay is ignored.
    bool initialised = false;
    bool initStarted = false;
    Slot interstitialSlot = Slot::Empty;
    Slot rewardedSlot = Slot::Empty;
    bool bannerLoaded = false;
    bool bannerDisplayed = false;
    IronSourceBannerPosition bannerPosition = IronSourceBannerPosition::Bottom;
    int bannerLoads = 0;
};

SimulatedIronSource::SimulatedIronSource(const AdSimulationSettings& settings)
    : state(std::make_shared<State>(*this, settings)) {}

SimulatedIronSource::~SimulatedIronSource() = default;

void SimulatedIronSource::ValidateIntegration() {
    engine::Log::Info("[IronSource] integration: simulated network, every ad unit is a test ad");
}

void SimulatedIronSource::Init(std::string /*appKey*/) {
    if (state->initStarted) return;
    state->initStarted = true;
    State* s = state.get();
    // A raw pointer is enough here because State owns the scheduler, and calls still waiting there
    // go with it. An ad on the screen can outlive State, so its callbacks hold it weakly.
    s->scheduler.After(s->settings.ironSource.initLatency, [s] {
        s->initialised = true;
        s->Raise(&IronSource::onSdkInitializationCompleted);
        s->LoadRewardedByItself();
    });
}

void SimulatedIronSource::LoadInterstitial() {
    State* s = state.get();
    if (!s->initialised) {
        s->Raise(&IronSource::onInterstitialAdLoadFailed, AdError{kNotInitialised, "The SDK has not started"});
        return;
    }
    if (s->interstitialSlot != Slot::Empty) return;  // one interstitial at a time, as the real network
    s->interstitialSlot = Slot::Loading;
    const std::optional<AdError> failure = s->interstitial.NextLoad();
    s->scheduler.After(s->interstitial.Settings().loadLatency, [s, failure] {
        if (s->interstitialSlot != Slot::Loading) return;
        if (failure) {
            // Unlike the rewarded slot, this one is not refilled: the handler finds it Empty and
            // may call LoadInterstitial again.
            s->interstitialSlot = Slot::Empty;
            s->Raise(&IronSource::onInterstitialAdLoadFailed, *failure);
        } else {
            s->interstitialSlot = Slot::Ready;
            s->Raise(&IronSource::onInterstitialAdReady);
        }
    });
}

bool SimulatedIronSource::IsInterstitialReady() const { return state->interstitialSlot == Slot::Ready; }

void SimulatedIronSource::ShowInterstitial(std::string_view placement) {
    State* s = state.get();
    // Get creates the screen if needed and gives null when no engine runs. In that case a Ready ad
    // keeps its slot.
    TestAdScreen* screen = TestAdScreen::Get();
    if (s->interstitialSlot != Slot::Ready || !screen) {
        s->Raise(&IronSource::onInterstitialAdShowFailed, AdError{kNothingToShow, "No ads to show"});
        return;
    }
    // Spent before the outcome is known, so a failed show also uses up the ad and a new load is
    // needed.
    s->interstitialSlot = Slot::Empty;
    if (std::optional<AdError> failure = s->interstitial.NextShow()) {
        s->Raise(&IronSource::onInterstitialAdShowFailed, *failure);
        return;
    }
    s->interstitialSlot = Slot::Showing;
    s->Raise(&IronSource::onInterstitialAdOpened);
    s->Raise(&IronSource::onInterstitialAdShowSucceeded);
    s->Impression("interstitial", s->interstitial.Settings(), placement);
    FullScreenAd ad = FullScreenAd::Interstitial(kNetwork, placement, s->settings.interstitialCloseDelay);
    ad.closed = [weak = std::weak_ptr<State>(state)](bool) {
        auto owner = weak.lock();
        if (!owner || owner->interstitialSlot != Slot::Showing) return;
        owner->interstitialSlot = Slot::Empty;
        owner->Raise(&IronSource::onInterstitialAdClosed);
    };
    screen->Show(std::move(ad));
}

bool SimulatedIronSource::IsRewardedVideoAvailable() const { return state->rewardedSlot == Slot::Ready; }

void SimulatedIronSource::ShowRewardedVideo(std::string_view placement) {
    State* s = state.get();
    TestAdScreen* screen = TestAdScreen::Get();
    if (s->rewardedSlot != Slot::Ready || !screen) {
        s->Raise(&IronSource::onRewardedVideoAdShowFailed, AdError{kNothingToShow, "No ads to show"});
        return;
    }
    s->rewardedSlot = Slot::Empty;
    s->Raise(&IronSource::onRewardedVideoAvailabilityChanged, false);
    if (std::optional<AdError> failure = s->rewarded.NextShow()) {
        s->Raise(&IronSource::onRewardedVideoAdShowFailed, *failure);
        s->LoadRewardedByItself();
        return;
    }
    s->rewardedSlot = Slot::Showing;
    s->Raise(&IronSource::onRewardedVideoAdOpened);
    s->Raise(&IronSource::onRewardedVideoAdStarted);
    s->Impression("rewarded_video", s->rewarded.Settings(), placement);
    FullScreenAd ad = FullScreenAd::Rewarded(kNetwork, "Rewarded video", placement, s->settings.rewardedDuration);
    // The view may not outlive this call, while the reward comes later, so the name is copied into
    // the callback.
    const std::string place(placement);
    ad.rewardEarned = [weak = std::weak_ptr<State>(state), place] {
        auto owner = weak.lock();
        if (!owner || owner->rewardedSlot != Slot::Showing) return;
        owner->Raise(&IronSource::onRewardedVideoAdRewarded,
                     std::optional<IronSourcePlacement>(IronSourcePlacement{place, "Reward", 1}));
    };
    // Earning the reward leaves the slot Showing, so closing still passes this check. The slot is
    // emptied before reloading, as LoadRewardedByItself returns on other states.
    ad.closed = [weak = std::weak_ptr<State>(state)](bool) {
        auto owner = weak.lock();
        if (!owner || owner->rewardedSlot != Slot::Showing) return;
        owner->rewardedSlot = Slot::Empty;
        owner->Raise(&IronSource::onRewardedVideoAdClosed);
        owner->LoadRewardedByItself();
    };
    screen->Show(std::move(ad));
}

void SimulatedIronSource::LoadRewardedVideo() {
    if (state->initialised) state->LoadRewardedByItself();
}

void SimulatedIronSource::LoadBanner(IronSourceBannerPosition position) {
    State* s = state.get();
    if (!s->initialised) {
        s->Raise(&IronSource::onBannerAdLoadFailed, AdError{kNotInitialised, "The SDK has not started"});
        return;
    }
    s->bannerPosition = position;
    s->bannerLoaded = false;
    const int serial = ++s->bannerLoads;
    const std::optional<AdError> failure = s->banner.NextLoad();
    s->scheduler.After(s->banner.Settings().loadLatency, [s, serial, failure] {
        // Only the newest load counts: after two quick calls bannerLoads is 2, so the result
        // carrying serial 1 is dropped without an event.
        if (s->bannerLoads != serial) return;
        s->bannerLoaded = !failure;
        s->PlaceBanner();
        if (failure) {
            s->Raise(&IronSource::onBannerAdLoadFailed, *failure);
        } else {
            s->Raise(&IronSource::onBannerAdLoaded);
            s->Impression("banner", s->banner.Settings(), "Bottom banner");
        }
    });
}

void SimulatedIronSource::DisplayBanner() {
    // Only the wish is stored, so calling this before the load has finished is enough: the load's
    // completion places the banner again.
    state->bannerDisplayed = true;
    state->PlaceBanner();
}

void SimulatedIronSource::HideBanner() {
    state->bannerDisplayed = false;
    state->PlaceBanner();
}

}  // namespace sdk::ads

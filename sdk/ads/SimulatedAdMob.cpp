// The simulated first network. The ads' state lives on the main thread (the simulation's timed changes run
// there); only their handlers are called on the worker thread, so nothing the game owns is touched off it.
#include "sdk/ads/SimulatedAdMob.h"

#include <cmath>

#include "engine/core/Device.h"
#include "sdk/ads/FormatSimulator.h"
#include "sdk/ads/SimulationScheduler.h"
#include "sdk/ads/TestAdScreen.h"

namespace sdk::ads {

// Simulates the network's ads with seeded answers, timed delays and a test screen. The core holds
// what the ads share: the settings, the scheduler and one answer stream per format. A load draws
// its outcome, waits on the scheduler, then changes the ad's state and hands the matching handler
// to the delivery thread; a full-screen show passes the test screen callbacks that report its
// reward and close. Ads and pending tasks refer to the core and to each other weakly, so work that
// outlives its ad or network does nothing.
struct SimulatedAdMob::Core {
    explicit Core(const AdSimulationSettings& all)
        : settings(all),
          scheduler(all.admobWorkerThread),
          interstitial(all.admob.interstitial, all.seed, "admob.interstitial", kAdMobNoFill),
          rewarded(all.admob.rewarded, all.seed, "admob.rewarded", kAdMobNoFill),
          appOpen(all.admob.appOpen, all.seed, "admob.appOpen", kAdMobNoFill),
          banner(all.admob.banner, all.seed, "admob.banner", kAdMobNoFill) {}

    AdSimulationSettings settings;
    SimulationScheduler scheduler;
    FormatSimulator interstitial;
    FormatSimulator rewarded;
    FormatSimulator appOpen;
    FormatSimulator banner;
};

namespace {

using Core = SimulatedAdMob::Core;

constexpr const char* kNetwork = "AdMob";

// Hands one handler call to the worker, if the handler is set.
template <typename Handler, typename... Args>
void Raise(Core& core, const Handler& handler, Args... args) {
    // The handler and its arguments are copied into the task, so the call does not depend on the
    // ad still being alive when it runs.
    if (handler) core.scheduler.Deliver([handler, args...] { handler(args...); });
}

// One unit is one pixel at 160 dpi, so a width of 300 becomes 600 pixels at 320 dpi.
float DpToPixels(float dp) { return std::round(dp * engine::Device::ScreenDpi() / 160.0f); }

// A load moves an ad to Loading, then to Loaded or back to Idle. A full-screen show moves it from
// Loaded to Showing, and its close to Idle. A banner stays Loaded while it is visible. Gone is
// final: no load, show or pending callback leaves it.
enum class AdState { Idle, Loading, Loaded, Showing, Gone };

// What the interstitial, rewarded and banner ads share: their handlers, state and loads.
template <typename Handlers>
struct SimulatedAd : std::enable_shared_from_this<SimulatedAd<Handlers>> {
    explicit SimulatedAd(std::weak_ptr<Core> network) : core(std::move(network)) {}
    virtual ~SimulatedAd() = default;

    // Starts a load answered after the format's latency, unless a newer load or the ad's end comes first.
    void BeginLoad(FormatSimulator Core::*format) {
        auto network = core.lock();
        // A load during a show is refused because leaving Showing would make ClosedOnScreen ignore
        // the close. A load on a Loaded ad is accepted, and the ad stops being ready until the new
        // answer.
        if (!network || state == AdState::Gone || state == AdState::Showing) return;
        state = AdState::Loading;
        // Numbers the request so that only the newest is answered. After two quick loads `loads`
        // is 2, so the answer carrying serial 1 is dropped and the one carrying 2 counts.
        const int serial = ++loads;
        FormatSimulator& draws = (*network).*format;
        // Drawn at the request rather than at the answer, so a replay depends on the order of
        // requests and not on their timing.
        const std::optional<AdError> failure = draws.NextLoad();
        network->scheduler.After(draws.Settings().loadLatency, [weak = this->weak_from_this(), serial, failure] {
            auto ad = weak.lock();
            auto owner = ad ? ad->core.lock() : nullptr;
            if (!owner || ad->state != AdState::Loading || ad->loads != serial) return;
            ad->state = failure ? AdState::Idle : AdState::Loaded;
            ad->Answered();
            if (failure) {
                Raise(*owner, ad->handlers.failedToLoad, *failure);
            } else {
                Raise(*owner, ad->handlers.loaded);
            }
        });
    }
    // After a load's answer changed the state, before its handler is called.
    virtual void Answered() {}

    // A close on screen: the ad's `closed` handler, if it is still the one showing.
    std::function<void(bool)> ClosedOnScreen(std::function<void()> Handlers::*closed) {
        // The member pointer is resolved when the ad closes, so handlers replaced during the show
        // are the ones used. The weak reference lets the screen hold this callback without keeping
        // the ad alive.
        return [weak = this->weak_from_this(), closed](bool) {
            auto shown = weak.lock();
            auto owner = shown ? shown->core.lock() : nullptr;
            if (!owner || shown->state != AdState::Showing) return;
            // Idle rather than Loaded, so the ad needs a new load before it can show again; a
            // second close finds it no longer Showing and is ignored.
            shown->state = AdState::Idle;
            Raise(*owner, shown->handlers.*closed);
        };
    }

    // Weak, so an ad the game still holds does not keep a discarded network alive. Once the core
    // is gone, loads and shows return without calling a handler.
    std::weak_ptr<Core> core;
    Handlers handlers;
    AdState state = AdState::Idle;
    int loads = 0;
};

class Interstitial : public AdMobInterstitial, public SimulatedAd<AdMobInterstitial::Handlers> {
public:
    using SimulatedAd::SimulatedAd;

    void SetHandlers(Handlers value) override { handlers = std::move(value); }
    bool IsLoaded() const override { return state == AdState::Loaded; }
    void Destroy() override {
        // Load answers and screen callbacks still pending check the state, so this also stops them
        // from reporting.
        state = AdState::Gone;
        handlers = {};
    }
    void Load() override { BeginLoad(&Core::interstitial); }

    // An interstitial has no show-failure callback, so the simulation never fails one here.
    void Show(std::string_view placement) override {
        auto network = core.lock();
        TestAdScreen* screen = TestAdScreen::Get();
        // A show without a loaded ad returns silently, with no handler called, so callers have to
        // ask IsLoaded first.
        if (!network || !screen || state != AdState::Loaded) return;
        state = AdState::Showing;
        // Handed over before the screen gets the ad, so the opening is queued ahead of any close.
        Raise(*network, handlers.opening);
        FullScreenAd ad = FullScreenAd::Interstitial(kNetwork, placement, network->settings.interstitialCloseDelay);
        ad.closed = ClosedOnScreen(&Handlers::closed);
        screen->Show(std::move(ad));
    }
};

class Rewarded : public AdMobRewarded, public SimulatedAd<AdMobRewarded::Handlers> {
public:
    using SimulatedAd::SimulatedAd;

    void SetHandlers(Handlers value) override { handlers = std::move(value); }
    bool IsLoaded() const override { return state == AdState::Loaded; }
    void Load() override { BeginLoad(&Core::rewarded); }

    void Show(std::string_view placement) override {
        auto network = core.lock();
        TestAdScreen* screen = TestAdScreen::Get();
        if (!network || !screen || state != AdState::Loaded) return;
        state = AdState::Idle;  // a rewarded ad shows once
        // The state is already Idle at this point, so a failed show uses the ad up as well and the
        // next one needs a new load.
        if (std::optional<AdError> failure = network->rewarded.NextShow()) {
            Raise(*network, handlers.failedToShow, *failure);
            return;
        }
        state = AdState::Showing;
        Raise(*network, handlers.opening);
        FullScreenAd ad = FullScreenAd::Rewarded(kNetwork, "Rewarded", placement, network->settings.rewardedDuration);
        ad.rewardEarned = [weak = weak_from_this()] {
            auto shown = weak.lock();
            auto owner = shown ? shown->core.lock() : nullptr;
            // The reward counts only while the ad is showing. A close sets the state to Idle, so a
            // reward reported after it is dropped.
            if (owner && shown->state == AdState::Showing) Raise(*owner, shown->handlers.earnedReward);
        };
        ad.closed = ClosedOnScreen(&Handlers::closed);
        screen->Show(std::move(ad));
    }
};

// An app-open ad exists only once its load has filled, so it needs no load states. Two flags are
// enough: `used` lets it be shown once, and `showing` makes its dismissal be reported once.
class AppOpen : public AdMobAppOpen, public std::enable_shared_from_this<AppOpen> {
public:
    AppOpen(std::weak_ptr<Core> network) : core(std::move(network)) {}

    void SetHandlers(Handlers value) override { handlers = std::move(value); }

    void Show() override {
        auto network = core.lock();
        TestAdScreen* screen = TestAdScreen::Get();
        if (!network || !screen) return;
        if (used) {
            Raise(*network, handlers.failedToPresent, AdError{1, "The ad has already been shown."});
            return;
        }
        // Set before the failure draw, so a show that fails also spends the ad. A call that found
        // no network or screen returned earlier and leaves it unspent.
        used = true;
        if (std::optional<AdError> failure = network->appOpen.NextShow()) {
            Raise(*network, handlers.failedToPresent, *failure);
            return;
        }
        showing = true;
        Raise(*network, handlers.presented);
        Raise(*network, handlers.impression);
        // Absent revenue is reported as a payment of zero; the paid handler is still called.
        const double revenue = network->appOpen.Settings().revenue.value_or(0.0);
        // Dollars become millionths: 0.0125 gives 12500. Rounding keeps a product that falls just
        // below a whole number from losing a unit.
        Raise(*network, handlers.paid, AdValue{static_cast<std::int64_t>(std::llround(revenue * 1e6)), "USD"});
        FullScreenAd ad;
        ad.kind = FullScreenKind::AppOpen;
        ad.network = kNetwork;
        ad.format = "App open";
        ad.placement = "Return to the app";
        ad.closed = [self = weak_from_this()](bool) {
            auto shown = self.lock();
            auto owner = shown ? shown->core.lock() : nullptr;
            if (!owner || !shown->showing) return;
            shown->showing = false;
            Raise(*owner, shown->handlers.dismissed);
        };
        screen->Show(std::move(ad));
    }

private:
    std::weak_ptr<Core> core;
    Handlers handlers;
    bool used = false;
    bool showing = false;
};

class Banner : public AdMobBanner, public SimulatedAd<AdMobBanner::Handlers> {
public:
    Banner(std::weak_ptr<Core> network, AdSize dpSize, AdPosition at)
        : SimulatedAd(std::move(network)), size(dpSize), position(at) {}
    ~Banner() override {
        // Takes the banner off the test screen when its last owner lets go without calling
        // Destroy. It has to happen here, while the members Place reads still exist.
        if (state != AdState::Gone) Destroy();
    }

    void SetHandlers(Handlers value) override { handlers = std::move(value); }
    float WidthInPixels() const override { return DpToPixels(static_cast<float>(size.width)); }
    float HeightInPixels() const override { return DpToPixels(static_cast<float>(size.height)); }
    void SetPosition(AdPosition at) override {
        position = at;
        // Place prefers custom coordinates whenever they are set, so a standard position takes
        // effect only once they are cleared.
        custom.reset();
        Place();
    }
    void SetPosition(int x, int y) override {
        custom = std::pair<int, int>{x, y};
        Place();
    }
    void Show() override {
        // Kept apart from the load state, so a banner hidden while loading stays hidden when the
        // load fills, and showing it later needs no new load.
        hidden = false;
        Place();
    }
    void Hide() override {
        hidden = true;
        Place();
    }
    void Destroy() override {
        state = AdState::Gone;
        handlers = {};
        Place();
    }
    void Load() override { BeginLoad(&Core::banner); }
    void Answered() override { Place(); }

private:
    // Puts the banner where it belongs on the test screen; it shows once loaded, unless hidden.
    void Place() const {
        // Without a screen there is nothing to update. Each call builds the whole view afresh, so
        // a skipped one loses nothing once a later call finds a screen.
        TestAdScreen* screen = TestAdScreen::Find();
        if (!screen) return;
        BannerView view;
        // BeginLoad does not call Place, so a reload by itself leaves the current banner up until
        // the answer; a failed answer then takes it down.
        view.visible = state == AdState::Loaded && !hidden;
        view.width = WidthInPixels();
        view.height = HeightInPixels();
        const auto screenWidth = static_cast<float>(engine::Device::ScreenWidth());
        const auto screenHeight = static_cast<float>(engine::Device::ScreenHeight());
        // The x that puts the banner flush with the right edge; half of it centres the banner. On
        // a screen 1080 pixels wide, a 600 pixel banner gets 480 and 240.
        const float right = screenWidth - view.width;
        const float bottom = screenHeight - view.height;
        if (custom) {
            view.x = DpToPixels(static_cast<float>(custom->first));
            view.y = DpToPixels(static_cast<float>(custom->second));
        } else {
            // Cases that set only one coordinate, or none, rely on the BannerView defaults for the
            // rest.
            switch (position) {
                case AdPosition::Top: view.x = right / 2; break;
                case AdPosition::Bottom: view.x = right / 2; view.y = bottom; break;
                case AdPosition::TopLeft: break;
                case AdPosition::TopRight: view.x = right; break;
                case AdPosition::BottomLeft: view.y = bottom; break;
                case AdPosition::BottomRight: view.x = right; view.y = bottom; break;
                case AdPosition::Center: view.x = right / 2; view.y = bottom / 2; break;
            }
        }
        view.network = kNetwork;
        view.format = "Medium rectangle";
        view.placement = "Popup banner";
        screen->SetBanner(BannerSlot::AdMob, std::move(view));
    }

    AdSize size;
    AdPosition position;
    std::optional<std::pair<int, int>> custom;
    bool hidden = false;
};

}  // namespace

SimulatedAdMob::SimulatedAdMob(const AdSimulationSettings& settings) : core(std::make_shared<Core>(settings)) {}

SimulatedAdMob::~SimulatedAdMob() = default;

void SimulatedAdMob::Initialize(std::function<void()> completed) {
    // The task holds the core weakly because the core owns the scheduler; a strong reference would
    // let a waiting task keep its own scheduler alive.
    core->scheduler.After(core->settings.admob.initLatency, [weak = std::weak_ptr<Core>(core), completed] {
        if (auto network = weak.lock()) Raise(*network, completed);
    });
}

void SimulatedAdMob::SetiOSAppPauseOnBackground(bool /*pause*/) {}

// The ad unit is ignored: all interstitials of this network draw from the same answer stream,
// whatever their unit.
std::shared_ptr<AdMobInterstitial> SimulatedAdMob::CreateInterstitial(std::string /*adUnit*/) {
    return std::make_shared<Interstitial>(core);
}

// Ads must be owned by a shared_ptr, as their timed callbacks are built on weak_from_this.
std::shared_ptr<AdMobRewarded> SimulatedAdMob::CreateRewarded(std::string /*adUnit*/) {
    return std::make_shared<Rewarded>(core);
}

void SimulatedAdMob::LoadAppOpen(std::string /*adUnit*/, ScreenOrientation /*orientation*/, AppOpenLoaded completed) {
    // Drawn at the request, as in BeginLoad. There is no ad object yet, so overlapping requests do
    // not replace each other and each gets its own answer.
    const std::optional<AdError> failure = core->appOpen.NextLoad();
    core->scheduler.After(core->appOpen.Settings().loadLatency, [weak = std::weak_ptr<Core>(core), failure, completed] {
        auto network = weak.lock();
        if (!network || !completed) return;
        std::shared_ptr<AdMobAppOpen> ad;
        if (!failure) ad = std::make_shared<AppOpen>(network);
        // Exactly one of `ad` and `failure` is set. The task's copy keeps the new ad alive until
        // `completed` has received it.
        network->scheduler.Deliver([completed, ad, failure] { completed(ad, failure); });
    });
}

std::shared_ptr<AdMobBanner> SimulatedAdMob::CreateBanner(std::string /*adUnit*/, AdSize size, AdPosition position) {
    // Creating the banner starts no load and places nothing; it can first appear when a Load has
    // filled.
    return std::make_shared<Banner>(core, size, position);
}

}  // namespace sdk::ads

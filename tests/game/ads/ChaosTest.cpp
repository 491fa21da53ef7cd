// Ad callbacks in random order, repeated and late, over many seeded runs: AdMob's from a worker thread that
// runs alongside the frames, IronSource's on the main thread. Whatever arrives, every interstitial
// continuation runs exactly once and nothing crashes. Run under ThreadSanitizer by the "threads" label.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <random>

#include "game/core/GameController.h"
#include "game/core/RemoteConfig.h"
#include "sdk/ads/AdMob.h"
#include "sdk/ads/IronSource.h"
#include "sdk/core/WorkerThread.h"
#include "tests/game/ads/AdsFixture.h"

namespace game::test {
namespace {

// The plan of one run: which callbacks a request brings, each maybe repeated, each after a random number of
// frames, so that they arrive in any order.
class Chaos {
public:
    // The same seed and the same sequence of draws give the same plan, so a failing run can be
    // repeated. The class has no lock, so planning and collecting belong on one thread.
    explicit Chaos(unsigned seed) : random(seed) {}

    bool Chance(double p) { return std::bernoulli_distribution(p)(random); }
    int Frames() { return std::uniform_int_distribution<int>(0, 6)(random); }
    // Calls `call` once or more, each at its own frame from now.
    void Plan(std::function<void()> call) {
        // One call in four is delivered twice. Both copies are the same call, so a load that was
        // drawn as filled cannot also report a failure.
        const int copies = Chance(0.25) ? 2 : 1;
        // At frame 10, draws of 4 and 0 make the copies due at frames 14 and 10. The second copy
        // can therefore overtake the first, or share its frame.
        for (int i = 0; i < copies; ++i) planned.push_back({frame + Frames(), call});
    }
    // The calls due this frame, in a random order.
    std::vector<std::function<void()>> Due() {
        // Due calls leave the plan before the caller runs them, so a call that plans another
        // changes `planned` and not the list being walked.
        std::vector<std::function<void()>> due;
        std::erase_if(planned, [&](const Planned& p) {
            if (p.at > frame) return false;
            due.push_back(p.call);
            return true;
        });
        // Without the shuffle, calls due in the same frame would tend to keep the order in which
        // they were planned.
        std::shuffle(due.begin(), due.end(), random);
        // The count moves on before the returned calls run, so whatever they plan, even with a
        // delay of 0, waits for the next Due().
        ++frame;
        return due;
    }
    // Tells of calls not yet collected; those handed out by Due() may still be waiting on the
    // worker.
    [[nodiscard]] bool Idle() const { return planned.empty(); }

    std::mt19937 random;

private:
    struct Planned {
        // An absolute frame number, compared with `frame`, not a remaining delay.
        int at;
        std::function<void()> call;
    };
    std::vector<Planned> planned;
    int frame = 0;
};

// AdMob's objects: state behind a mutex, since the worker delivers while the main thread asks.
template <typename Handlers>
class ChaosAd {
public:
    explicit ChaosAd(Chaos& plan) : chaos(plan) {}
    void SetHandlersLocked(Handlers value) {
        std::lock_guard<std::mutex> lock(mutex);
        handlers = std::move(value);
    }
    // Runs on the worker: the handler as it is at delivery time.
    template <typename... Args>
    void Call(std::function<void(Args...)> Handlers::*which, Args... args) {
        // Copied under the lock but called outside it: a handler that asks the ad whether it is
        // loaded, or replaces the handlers, would otherwise lock the same mutex twice.
        std::function<void(Args...)> handler;
        {
            std::lock_guard<std::mutex> lock(mutex);
            handler = handlers.*which;
        }
        // Empty when the handler was not set or Destroy has cleared them, so a late callback then
        // passes without effect.
        if (handler) handler(args...);
    }
    bool LoadedLocked() const {
        std::lock_guard<std::mutex> lock(mutex);
        return loaded && !shown;
    }
    // Main thread: whether the ad could be shown (and is now used up).
    bool TakeForShow() {
        // The test and the mark share one lock, so a loaded ad can be taken once; later attempts
        // get false.
        std::lock_guard<std::mutex> lock(mutex);
        if (!loaded || shown) return false;
        shown = true;
        return true;
    }
    // A load that ends some frames later, filled or not; `owner` keeps the ad alive until then.
    void PlanLoad(std::shared_ptr<const void> owner) {
        // One draw settles the outcome at the request, and the plan settles when it is heard of.
        // The lambdas use a bare `this`, a member of the object that `owner` keeps alive.
        if (chaos.Chance(0.7)) {
            chaos.Plan([this, owner] {
                // Marked before the handler is called, so a handler that asks IsLoaded gets true.
                // A repeat after the show changes nothing, because `shown` stays set.
                MarkLoaded();
                Call(&Handlers::loaded);
            });
        } else {
            chaos.Plan([this, owner] { Call<const sdk::ads::AdError&>(&Handlers::failedToLoad, {3, "No fill."}); });
        }
    }
    void MarkLoaded() {
        std::lock_guard<std::mutex> lock(mutex);
        loaded = true;
    }

    // Held by reference, so the plan must outlive the ads. It is public because the classes around
    // this one plan their show callbacks through it.
    Chaos& chaos;

private:
    mutable std::mutex mutex;
    Handlers handlers;
    bool loaded = false;
    bool shown = false;
};

// Load and Show call shared_from_this, so the object has to be owned by a shared_ptr, as
// CreateInterstitial arranges with make_shared.
class ChaosInterstitial : public sdk::ads::AdMobInterstitial,
                          public std::enable_shared_from_this<ChaosInterstitial> {
public:
    explicit ChaosInterstitial(Chaos& chaos) : ad(chaos) {}
    void SetHandlers(Handlers handlers) override { ad.SetHandlersLocked(std::move(handlers)); }
    void Load() override { ad.PlanLoad(shared_from_this()); }
    bool IsLoaded() const override { return ad.LoadedLocked(); }
    void Show(std::string_view) override {
        // A show without a loaded ad, or a second show of the same one, is silent: no callback
        // follows.
        if (!ad.TakeForShow()) return;
        auto self = shared_from_this();
        // Opening and closed are planned separately, so closed may arrive first and either may
        // come twice. `self` keeps the ad alive until both are delivered.
        ad.chaos.Plan([self] { self->ad.Call(&Handlers::opening); });
        ad.chaos.Plan([self] { self->ad.Call(&Handlers::closed); });
    }
    // Planned calls are not withdrawn; they still run and find no handler.
    void Destroy() override { ad.SetHandlersLocked({}); }

private:
    ChaosAd<Handlers> ad;
};

class ChaosRewarded : public sdk::ads::AdMobRewarded, public std::enable_shared_from_this<ChaosRewarded> {
public:
    explicit ChaosRewarded(Chaos& chaos) : ad(chaos) {}
    void SetHandlers(Handlers handlers) override { ad.SetHandlersLocked(std::move(handlers)); }
    void Load() override { ad.PlanLoad(shared_from_this()); }
    bool IsLoaded() const override { return ad.LoadedLocked(); }
    void Show(std::string_view) override {
        if (!ad.TakeForShow()) return;
        auto self = shared_from_this();
        // The ad is already used up here, so after a failed show it cannot be shown again. A
        // failure brings neither opening nor closed.
        if (ad.chaos.Chance(0.2)) {
            ad.chaos.Plan([self] { self->ad.Call<const sdk::ads::AdError&>(&Handlers::failedToShow, {1, "show"}); });
            return;
        }
        ad.chaos.Plan([self] { self->ad.Call(&Handlers::opening); });
        // Drawn after the one-in-five failure, so 0.8 times 0.6, about 48 in 100 shows, earn the
        // reward. It may arrive after the close.
        if (ad.chaos.Chance(0.6)) ad.chaos.Plan([self] { self->ad.Call(&Handlers::earnedReward); });
        ad.chaos.Plan([self] { self->ad.Call(&Handlers::closed); });
    }

private:
    ChaosAd<Handlers> ad;
};

// Handed out by a load that has already succeeded, so it has no load of its own, and Show does not
// check for an earlier show.
class ChaosAppOpen : public sdk::ads::AdMobAppOpen, public std::enable_shared_from_this<ChaosAppOpen> {
public:
    explicit ChaosAppOpen(Chaos& chaos) : ad(chaos) {}
    void SetHandlers(Handlers handlers) override { ad.SetHandlersLocked(std::move(handlers)); }
    void Show() override {
        auto self = shared_from_this();
        if (ad.chaos.Chance(0.2)) {
            ad.chaos.Plan([self] { self->ad.Call<const sdk::ads::AdError&>(&Handlers::failedToPresent, {1, "x"}); });
            return;
        }
        ad.chaos.Plan([self] { self->ad.Call(&Handlers::presented); });
        ad.chaos.Plan([self] { self->ad.Call(&Handlers::impression); });
        ad.chaos.Plan([self] { self->ad.Call<const sdk::ads::AdValue&>(&Handlers::paid, {2000, "USD"}); });
        // Dismissed may overtake presented, impression and paid, since each has its own delay.
        ad.chaos.Plan([self] { self->ad.Call(&Handlers::dismissed); });
    }

private:
    ChaosAd<Handlers> ad;
};

class ChaosBanner : public sdk::ads::AdMobBanner, public std::enable_shared_from_this<ChaosBanner> {
public:
    explicit ChaosBanner(Chaos& chaos) : ad(chaos) {}
    void SetHandlers(Handlers handlers) override { ad.SetHandlersLocked(std::move(handlers)); }
    // A fixed size, whatever size CreateBanner was asked for. Showing, hiding and moving do
    // nothing here, so a banner's callbacks come from its loads.
    float WidthInPixels() const override { return 788.0f; }
    float HeightInPixels() const override { return 656.0f; }
    void SetPosition(sdk::ads::AdPosition) override {}
    void SetPosition(int, int) override {}
    void Load() override { ad.PlanLoad(shared_from_this()); }
    void Show() override {}
    void Hide() override {}
    void Destroy() override { ad.SetHandlersLocked({}); }

private:
    ChaosAd<Handlers> ad;
};

// AdMob whose planned callbacks are handed to a worker that runs them while the frames go on.
class ChaosAdMob : public sdk::ads::AdMob {
public:
    explicit ChaosAdMob(Chaos& plan) : chaos(plan) {}
    // Planned like any other callback, so completion can come late or twice, and after ads have
    // been requested.
    void Initialize(std::function<void()> completed) override { chaos.Plan(completed); }
    void SetiOSAppPauseOnBackground(bool) override {}
    std::shared_ptr<sdk::ads::AdMobInterstitial> CreateInterstitial(std::string) override {
        return std::make_shared<ChaosInterstitial>(chaos);
    }
    std::shared_ptr<sdk::ads::AdMobRewarded> CreateRewarded(std::string) override {
        return std::make_shared<ChaosRewarded>(chaos);
    }
    void LoadAppOpen(std::string, sdk::ads::ScreenOrientation, AppOpenLoaded completed) override {
        if (chaos.Chance(0.7)) {
            auto ad = std::make_shared<ChaosAppOpen>(chaos);
            // The planned call holds the ad until it is delivered. When repeated, the completion
            // receives the same ad object both times.
            chaos.Plan([completed, ad] { completed(ad, std::nullopt); });
        } else {
            chaos.Plan([completed] { completed(nullptr, sdk::ads::AdError{3, "No fill."}); });
        }
    }
    std::shared_ptr<sdk::ads::AdMobBanner> CreateBanner(std::string, sdk::ads::AdSize, sdk::ads::AdPosition) override {
        return std::make_shared<ChaosBanner>(chaos);
    }

    Chaos& chaos;
};

// IronSource raising its events on the main thread, in the chaos's order.
class ChaosIronSource : public sdk::ads::IronSource {
public:
    // The planned calls capture a bare `this`, so this object must live until they have run. Play
    // keeps its own shared_ptr for that.
    explicit ChaosIronSource(Chaos& plan) : chaos(plan) {}
    void ValidateIntegration() override {}
    void Init(std::string) override { chaos.Plan([this] { onSdkInitializationCompleted.Raise(); }); }
    void LoadInterstitial() override {
        if (chaos.Chance(0.7)) {
            chaos.Plan([this] {
                // Set at delivery, together with the event. A repeated ready call that lands after
                // a show sets it again, so another show can succeed without a new load.
                interReady = true;
                onInterstitialAdReady.Raise();
            });
        } else {
            chaos.Plan([this] { onInterstitialAdLoadFailed.Raise(sdk::ads::AdError{509, "No ads to show"}); });
        }
    }
    bool IsInterstitialReady() const override { return interReady; }
    void ShowInterstitial(std::string_view) override {
        // The flag is taken down even when the show then fails, so the next show needs another
        // ready call.
        const bool ready = std::exchange(interReady, false);
        // A show that is not ready still answers, with a failure, where ChaosInterstitial stays
        // silent. A ready one fails one time in five.
        if (!ready || chaos.Chance(0.2)) {
            chaos.Plan([this] { onInterstitialAdShowFailed.Raise(sdk::ads::AdError{520, "show"}); });
            return;
        }
        chaos.Plan([this] { onInterstitialAdOpened.Raise(); });
        chaos.Plan([this] { onInterstitialAdShowSucceeded.Raise(); });
        chaos.Plan([this] { onImpressionSuccess.Raise(sdk::ads::ImpressionData{"n", "interstitial", "i", "p", 0.004}); });
        // Planned apart from the opening and the impression, so the close may be the first event
        // the controller hears.
        chaos.Plan([this] { onInterstitialAdClosed.Raise(); });
    }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo(std::string_view) override {
        const bool available = std::exchange(rewardedAvailable, false);
        if (!available || chaos.Chance(0.2)) {
            chaos.Plan([this] { onRewardedVideoAdShowFailed.Raise(sdk::ads::AdError{509, "show"}); });
            return;
        }
        chaos.Plan([this] { onRewardedVideoAdOpened.Raise(); });
        chaos.Plan([this] { onRewardedVideoAdStarted.Raise(); });
        // The reward is drawn separately from the close and may follow it, come twice or not come
        // at all.
        if (chaos.Chance(0.6)) {
            chaos.Plan([this] { onRewardedVideoAdRewarded.Raise(sdk::ads::IronSourcePlacement{"p", "r", 1}); });
        }
        chaos.Plan([this] { onRewardedVideoAdClosed.Raise(); });
    }
    // Nothing to do: rewarded videos become available through Wander alone.
    void LoadRewardedVideo() override {}
    void LoadBanner(sdk::ads::IronSourceBannerPosition) override {
        chaos.Plan([this] { onBannerAdLoaded.Raise(); });
    }
    void DisplayBanner() override {}
    void HideBanner() override {}

    // Availability comes and goes by itself.
    void Wander() {
        // Of 100 steps, about 7 plan a change to available and 3 a change to unavailable. Changes
        // planned close together may land in another order than they were drawn.
        if (chaos.Chance(0.1)) {
            const bool available = chaos.Chance(0.7);
            chaos.Plan([this, available] {
                // The flag changes just before its event, so a listener that asks for availability
                // gets the value it was told.
                rewardedAvailable = available;
                onRewardedVideoAvailabilityChanged.Raise(available);
            });
        }
    }

    Chaos& chaos;
    bool interReady = false;
    bool rewardedAvailable = false;
};

class ChaoticCallbacks : public AdsFixture {
protected:
    // One run: the game asks for ads at random moments, the networks answer in any order; then everything due
    // is delivered and the continuations are counted.
    void Play(unsigned seed) {
        // Puts the seed into each failure message, so that the run can be repeated alone.
        SCOPED_TRACE("seed " + std::to_string(seed));
        Chaos chaos(seed);
        // A plan of its own, because its calls go to the worker while the other plan's run here.
        // The seed differs too, 7920 for seed 1 and 15839 for seed 2, so the two networks do not
        // draw the same sequence.
        auto admobChaos = std::make_shared<Chaos>(seed * 7919u + 1u);
        auto network = std::make_shared<ChaosIronSource>(chaos);
        // Comes first because Remote() needs the bootstrap; the switches are then set before the
        // controller's first frame.
        AddUnpacedGameController();
        Remote().UseAdmobInter = chaos.Chance(0.7);
        Remote().UseAdmobReward = chaos.Chance(0.7);
        Remote().AdditionInter = chaos.Chance(0.5);
        Remote().InterInteval = std::uniform_int_distribution<int>(-1, 3)(chaos.random);
        StartAdsWith(std::make_shared<ChaosAdMob>(*admobChaos), network);
        sdk::WorkerThread worker;
        // One counter for each continuation handed to ShowInter. `pending` is the index of the
        // latest, or -1 before the first.
        std::vector<int> runs;
        int pending = -1;
        auto frame = [&] {
            // IronSource's calls finish on this thread before the frame runs, while AdMob's are
            // merely queued and may overlap it.
            for (auto& call : chaos.Due()) call();
            // AdMob's callbacks go off on the worker while this frame and the next run.
            for (auto& call : admobChaos->Due()) worker.Post(call);
            Run(kFrame);
        };
        network->Init("key");
        ads->InitGoogleAds();
        // 400 frames of a quarter second, 100 seconds of the game's time.
        for (int step = 0; step < 400; ++step) {
            network->Wander();
            // A new interstitial waits until the last continuation has run. One that is lost stops
            // further requests and leaves its counter at 0 for the check at the end.
            if (pending < 0 || runs[static_cast<size_t>(pending)] > 0) {
                if (chaos.Chance(0.2)) {
                    // The counter has to exist before the request, because a continuation run
                    // inside ShowInter would already use it.
                    runs.push_back(0);
                    pending = static_cast<int>(runs.size()) - 1;
                    // The index is captured by value: later push_backs may move the counters,
                    // which would break a pointer to one.
                    ads->ShowInter("Level_complete", [&runs, id = pending] { ++runs[static_cast<size_t>(id)]; });
                }
            }
            // Not held back by a waiting interstitial, so the two kinds of ad can overlap.
            if (chaos.Chance(0.03)) ads->ShowReward("Skip_level");
            if (chaos.Chance(0.03)) {
                // Pause and resume fall in the same step with no frame between them, so both are
                // handled at whatever point the ads have reached.
                engine->SetApplicationPaused(true);
                engine->SetApplicationPaused(false);
            }
            if (chaos.Chance(0.05)) ads->ShowAdmodBanner(RectanglePosition::None);
            if (chaos.Chance(0.05)) ads->HideAdmodBanner();
            frame();
        }
        // Everything still on its way arrives.
        for (int i = 0; i < 50 && !(chaos.Idle() && admobChaos->Idle()); ++i) frame();
        std::promise<void> drained;
        // Empty plans do not mean the worker has finished. This last post marks the end of its
        // queue, so waiting for it lets the earlier calls complete, given that the worker runs
        // them in order.
        worker.Post([&] { drained.set_value(); });
        drained.get_future().wait();
        // Run and not `frame`: the engine gets four frames to act on what the worker delivered,
        // and nothing more is taken from the plans.
        Run(4 * kFrame);
        // Without this, a run that asked for no interstitial would pass with nothing checked.
        ASSERT_FALSE(runs.empty());
        for (size_t i = 0; i < runs.size(); ++i) {
            // 0 means a lost continuation, 2 or more a repeated one. The controller's flags are
            // printed to show the state it was left in.
            EXPECT_EQ(runs[i], 1) << "continuation " << i << " of " << runs.size() << "; showing "
                                  << ads->isShowingAds << ", stand-in " << ads->showRewardAddition;
        }
    }
};

TEST_F(ChaoticCallbacks, EveryContinuationRunsExactlyOnce) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Play(seed);
        // Stops at the first failing seed. It is also needed because a failed ASSERT inside Play
        // leaves Play alone, not this loop.
        if (HasFailure()) return;
        // Gives the next seed a new engine and store. The calls stay paired: the framework's own
        // SetUp serves the first seed, and its TearDown cleans up after the last SetUp or an early
        // return.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace game::test

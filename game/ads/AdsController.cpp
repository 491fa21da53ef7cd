// The ad controller: Part by Part, the pacing policy and requests (6.1), the first network's side (6.2) and the
// second network's side (6.3).
#include "game/ads/AdsController.h"
#include "game/audio/AudioController.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/analytics/ImpressionData.h"
#include "game/analytics/LogController.h"
#include "game/core/GameController.h"
#include "game/core/RemoteConfig.h"
#include "sdk/ads/AdNetworks.h"
#include "sdk/core/MainThreadHandoff.h"

namespace game {
namespace {

// Decides when an ad may show, asks two networks for it in turn and lets the waiting screen carry
// on afterwards. Requests enter at ShowInter or ShowReward, which try IronSource before AdMob; the
// network's callbacks then mute or restore the game, restart the pacing clock and run the
// continuation kept in OnInterSuccess. AdMob callbacks pass through ToMain, which posts them to
// the main thread and drops those whose ad was detached, while IronSource events are subscribed in
// OnEnable. Awake has to come first, since it claims the instance and makes the hand-off that
// ToMain copies.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The seconds component (0 to 59) of the time from `from` to `to`, as the load-time debug lines show it.
int SecondsComponent(AdsClock::TimePoint from, AdsClock::TimePoint to) {
    // The cast drops the fraction and the remainder drops whole minutes: 75.9 seconds gives 75,
    // shown as 15.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(to - from).count() % 60);
}

sdk::ads::AdMob& AdMob() { return sdk::ads::AdNetworks::GetAdMob(); }
sdk::ads::IronSource& IronSource() { return sdk::ads::AdNetworks::GetIronSource(); }

}  // namespace

AdsController::AdsController() = default;
AdsController::~AdsController() = default;

// Pairs each stored field name with its member. The strings are the keys for saved component data,
// so they must stay as they are even if a member is renamed.
void AdsController::DescribeFields(engine::FieldList<AdsController>& fields) {
    fields.Field("useAppOpen", &AdsController::useAppOpen)
        .Field("useAppOpenBackup", &AdsController::useAppOpenBackup)
        .Field("openAdsOrient", &AdsController::openAdsOrient)
        .Field("openad_android", &AdsController::openad_android)
        .Field("openadbak_android", &AdsController::openadbak_android)
        .Field("openad_ios", &AdsController::openad_ios)
        .Field("openadbak_ios", &AdsController::openadbak_ios)
        .Field("open_inter_ios", &AdsController::open_inter_ios)
        .Field("open_inter_android", &AdsController::open_inter_android)
        .Field("useAdmobBanner", &AdsController::useAdmobBanner)
        .Field("admob_baner_pos", &AdsController::admob_baner_pos)
        .Field("banner_android", &AdsController::banner_android)
        .Field("banner_ios", &AdsController::banner_ios)
        .Field("useInterBackup", &AdsController::useInterBackup)
        .Field("inter_android", &AdsController::inter_android)
        .Field("interbak_android", &AdsController::interbak_android)
        .Field("inter_ios", &AdsController::inter_ios)
        .Field("interbak_ios", &AdsController::interbak_ios)
        .Field("reward_android", &AdsController::reward_android)
        .Field("reward_ios", &AdsController::reward_ios)
        .Field("useNative", &AdsController::useNative)
        .Field("native_android", &AdsController::native_android)
        .Field("native_ios", &AdsController::native_ios)
        .Field("banner_pos", &AdsController::banner_pos)
        .Field("logDebug", &AdsController::logDebug);
}

// ------------------------------------------------------------------------------------------------------------
// Remote-configured values.

const RemoteConfig* AdsController::Remote() const {
    // Gives null until the bootstrap, its player and the player's config all exist. The getters
    // below call this afresh each time and do not keep the pointer, so a config that arrives later
    // takes effect at the next question.
    const GameController* bootstrap = GameController::Instance();
    if (!bootstrap || !bootstrap->_player) return nullptr;
    return bootstrap->_player->remoteConfig.get();
}

float AdsController::DurationBetweenAds() const {
    const RemoteConfig* remote = Remote();
    return remote ? remote->DurationBetweenAds : defautlDuration;
}

bool AdsController::DisableInter() const {
    const RemoteConfig* remote = Remote();
    // The flag is turned round here: the config says whether to show, the caller asks whether to
    // refuse. Without a config interstitials stay allowed.
    return remote ? !remote->ShowInter : false;
}

bool AdsController::UseAdmobInter() const {
    const RemoteConfig* remote = Remote();
    return remote ? remote->UseAdmobInter : false;
}

bool AdsController::UseAdmobReward() const {
    const RemoteConfig* remote = Remote();
    return remote ? remote->UseAdmobReward : false;
}

float AdsController::TimeFirstInter() const {
    const RemoteConfig* remote = Remote();
    // The fallback is one second, measured from lastAdTime.
    return remote ? remote->TimeFirstInter : 1.0f;
}

bool AdsController::UseOpenInter() const {
    const RemoteConfig* remote = Remote();
    return remote ? remote->UseOpenInter : false;
}

bool AdsController::AdditionInter() const {
    const RemoteConfig* remote = Remote();
    return remote ? remote->AdditionInter : false;
}

int AdsController::InterInteval() const {
    const RemoteConfig* remote = Remote();
    // Zero turns the rewarded substitution in ShowInter off; that method tests for it before
    // taking a remainder, which also avoids a division by zero.
    return remote ? remote->InterInteval : 0;
}

int AdsController::CurrentLevel() const {
    const GameController* bootstrap = GameController::Instance();
    return bootstrap && bootstrap->_player ? bootstrap->_player->currentLevel : 0;
}

int AdsController::CurrentMode() const {
    const GameController* bootstrap = GameController::Instance();
    return bootstrap && bootstrap->_player ? bootstrap->_player->currentMode : 0;
}

// ------------------------------------------------------------------------------------------------------------
// Moments.

void AdsController::Awake() {
    // The first controller to wake keeps the role. A later copy destroys its whole game object and
    // returns before it provides links or a hand-off; the other engine moments compare Instance()
    // with this for the same reason.
    if (!ClaimInstance(this)) {
        engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    engine::GameObject::DontDestroyOnLoad(&GetGameObject());
    // Kept so that InitLog can tell whether it was called on this thread or on a worker.
    mainThread = std::this_thread::get_id();
    handoff = sdk::MainThreadHandoff::ForCurrentEngine();
    // Only the instance that won the claim offers the two links, and OnDestroy withdraws them.
    engine::Link<AdsLink>::Provide(this, this);
    engine::Link<AdsStartLink>::Provide(this, this);
}

void AdsController::OnEnable() {
    // A second enable finds the list filled and leaves it alone; subscribing again would run each
    // handler twice per event, and log and continue twice.
    if (Instance() != this || !ironSourceEvents.empty()) return;
    sdk::ads::IronSource& network = IronSource();
    // Stores a subscription per event in ironSourceEvents. The handlers hold a bare this, so the
    // list has to be cleared before the controller goes, which OnDestroy does.
    auto on = [this](auto& event, auto handler) { ironSourceEvents.emplace_back(event, handler); };
    on(network.onSdkInitializationCompleted, [this] { SdkInitializationCompletedEvent(); });
    on(network.onImpressionSuccess, [this](const sdk::ads::ImpressionData& data) { ImpressionSuccessEvent(data); });
    on(network.onRewardedVideoAvailabilityChanged, [this](bool available) { OnRewardChange(available); });
    on(network.onRewardedVideoAdClosed, [this] { OnRewardClose(); });
    on(network.onRewardedVideoAdShowFailed, [this](const sdk::ads::AdError& error) { OnRewardShowFail(error); });
    on(network.onRewardedVideoAdOpened, [this] { OnRewardOpen(); });
    on(network.onRewardedVideoAdRewarded,
       [this](const std::optional<sdk::ads::IronSourcePlacement>& placement) { OnRewardGrant(placement); });
    on(network.onRewardedVideoAdStarted, [this] { OnRewardStart(); });
    on(network.onInterstitialAdClosed, [this] { OnInterClose(); });
    on(network.onInterstitialAdOpened, [this] { OnInterOpen(); });
    on(network.onInterstitialAdReady, [this] { OnInterReady(); });
    on(network.onInterstitialAdLoadFailed, [this](const sdk::ads::AdError& error) { OnInterLoadFail(error); });
    on(network.onInterstitialAdShowFailed, [this](const sdk::ads::AdError& error) { OnInterShowFail(error); });
    on(network.onInterstitialAdShowSucceeded, [this] { OnInterShowSuccess(); });
    on(network.onBannerAdLoaded, [this] { OnBannerLoad(); });
    on(network.onBannerAdLoadFailed, [this](const sdk::ads::AdError& error) { OnBannerFail(error); });
}

void AdsController::Start() {
    // A second copy is destroyed at the end of its first frame but would still get Start.
    if (Instance() != this) return;
    adCount = 0;
    isShowingAds = false;
    // Makes the next IsDuration call measure against TimeFirstInter instead of the regular gap.
    firstStart = true;
    showRewardAddition = false;
    hideApp = false;
    // No ad has been shown yet, but the pacing clock starts here, so the first interstitial is
    // held back relative to this moment.
    lastAdTime = clock.LocalNow();
    IronSource().ValidateIntegration();
}

void AdsController::OnApplicationPause(bool paused) {
    if (Instance() != this) return;
    // Only a return from the background counts: a platform may report the same state twice.
    const bool returning = inBackground && !paused;
    // Updated only after `returning` was worked out from the old value. For the reports paused,
    // resumed, resumed, the second gives a return and the third does not.
    inBackground = paused;
    if (returning && useAppOpen) ShowAppOpenOnReturn();
}

void AdsController::OnDestroy() {
    if (Instance() != this) return;
    // Closed before the handlers, links and instance are taken down below.
    if (handoff) handoff->Close();
    while (!attached.empty()) DetachFrom(attached.back().ad);
    // These two flags belong to no entry in `attached`, so the loop above does not reach them.
    // Lowering them makes start-up and app-open load callbacks that still run do nothing. Either
    // may be null if its attachment was never made.
    for (Attachment* always : {&googleAttached, &appOpenLoadsAttached}) {
        if (*always) **always = false;
    }
    ironSourceEvents.clear();
    engine::Link<AdsLink>::Withdraw(this);
    engine::Link<AdsStartLink>::Withdraw(this);
    ReleaseInstance(this);
}

// ------------------------------------------------------------------------------------------------------------
// The pacing policy and the requests of the screens.

void AdsController::Debug(const std::string& line) const { engine::Log::Debug(logDebug, "AdsController", line); }

// Asking changes state: the first call spends firstStart whatever the answer, and later calls use
// DurationBetweenAds. Call it once per request, and not for a mere look at the clock.
bool AdsController::IsDuration() {
    const double elapsed = SecondsBetween(lastAdTime, clock.LocalNow());
    if (firstStart) {
        firstStart = false;
        return elapsed > TimeFirstInter();
    }
    // Strictly greater: with a gap of 30 seconds, a request at exactly 30 is still too early.
    return elapsed > DurationBetweenAds();
}

// Works down a list: refusal by config or pacing, a rewarded ad in place of every n-th
// interstitial, IronSource, AdMob, and last a rewarded ad if AdditionInter allows it. onSuccess
// means that the screen may carry on, not that an ad was seen, so refusals and empty networks run
// it too, at once. When an ad is put on, it waits in OnInterSuccess for the network's callback.
void AdsController::ShowInter(const std::string& place, std::function<void()> onSuccess) {
    currentPlacement = place;
    if (DisableInter()) {
        Debug("Remote config not show interstitial");
        if (onSuccess) onSuccess();
        return;
    }
    if (!IsDuration()) {
        Debug("Time less than duration config");
        if (onSuccess) onSuccess();
        return;
    }
    // Requests refused above are not counted, so the interval is in requests that passed the
    // pacing.
    adCount += 1;
    const int interval = InterInteval();
    // With an interval of 3, the third counted request becomes a rewarded ad if one is loaded, and
    // ShowReward sets the count back to 0. If none is loaded the count stays at 3, an ordinary
    // interstitial is tried, and the next chance comes at 6.
    if (interval > 0 && adCount % interval == 0 && IsRewardReady()) {
        // IsRewardReady has just said yes, so ShowReward does not take the exits that call
        // ReleasePendingInter; the continuation and the flag can therefore follow the call.
        ShowReward(place);
        OnInterSuccess = std::move(onSuccess);
        showRewardAddition = true;
        return;
    }
    if (_log) _log->InterShow(ironsrc, place, CurrentLevel(), CurrentMode());
    if (IronSource().IsInterstitialReady()) {
        // Stored before the show call, so that a close or failure callback finds it.
        OnInterSuccess = std::move(onSuccess);
        isShowingAds = true;
        IronSource().ShowInterstitial(currentPlacement);
        return;
    }
    if (_log) _log->InterShowNotReady(ironsrc, place, CurrentLevel(), CurrentMode());
    // Orders an IronSource ad for a later request; the present one goes on to AdMob without
    // waiting for it.
    LoadIrsInter();
    if (!UseAdmobInter()) {
        Debug("Don't have interstitial, don't use admob inter");
        if (onSuccess) onSuccess();
        return;
    }
    if (_log) _log->InterShow(admob, place, CurrentLevel(), CurrentMode());
    if (inter && inter->IsLoaded()) {
        isShowingAds = true;
        // Protects the ad's handlers: while it is marked as on screen, Replace leaves them
        // attached, so its close callback can still restore the game.
        SetOnScreen(inter.get(), true);
        inter->Show(currentPlacement);
        OnInterSuccess = std::move(onSuccess);
        return;
    }
    if (_log) _log->InterShowNotReady(admob, place, CurrentLevel(), CurrentMode());
    // Too late for this request, but it gives the next one something to show.
    LoadAdmobInter(false);
    if (AdditionInter()) {
        // Here nothing has checked that a rewarded ad is loaded, so the flag and the continuation
        // are set before ShowReward. If it finds no ad, ReleasePendingInter needs both of them to
        // let the screen carry on.
        showRewardAddition = true;
        OnInterSuccess = std::move(onSuccess);
        ShowReward(place);
        return;
    }
    Debug("Don't have interstitial, use admob - don't use reward");
    if (onSuccess) onSuccess();
}

// Looks in the same places as ShowReward, so a yes here means that ShowReward called straight
// after has an ad to put on.
bool AdsController::IsRewardReady() const {
    if (IronSource().IsRewardedVideoAvailable()) return true;
    return UseAdmobReward() && rewardedAd && rewardedAd->IsLoaded();
}

void AdsController::ShowReward(const std::string& place) {
    currentPlacement = place;
    // Reset for rewarded ads the player asked for as well, and even if none turns out to be
    // loaded, so the count towards a substituted interstitial starts over.
    adCount = 0;
    if (_log) _log->RewardShow(ironsrc, place, CurrentLevel(), CurrentMode());
    if (IronSource().IsRewardedVideoAvailable()) {
        isShowingAds = true;
        IronSource().ShowRewardedVideo(currentPlacement);
        return;
    }
    if (_log) _log->RewardShowNotReady(ironsrc, place, CurrentLevel(), CurrentMode());
    if (!UseAdmobReward()) {
        // Frees an interstitial request that this rewarded ad was to stand in for. After a direct
        // request showRewardAddition is false and the call does nothing.
        ReleasePendingInter();
        return;
    }
    if (_log) _log->RewardShow(admob, place, CurrentLevel(), CurrentMode());
    if (rewardedAd && rewardedAd->IsLoaded()) {
        isShowingAds = true;
        SetOnScreen(rewardedAd.get(), true);
        rewardedAd->Show(currentPlacement);
        return;
    }
    if (_log) _log->RewardShowNotReady(admob, place, CurrentLevel(), CurrentMode());
    ReleasePendingInter();
    // Ordered for the next request; this one ends without an ad.
    LoadAdmobReward();
}

void AdsController::ReleasePendingInter() {
    // The flag tells a rewarded ad standing in for an interstitial from one a screen asked for. It
    // is lowered before the continuation runs, as that may start a new request.
    if (!showRewardAddition) return;
    showRewardAddition = false;
    RunInterSuccess();
}

void AdsController::RunInterSuccess() {
    // Moved out and emptied before the call, so a continuation that calls ShowInter can store a
    // new one without losing it, and a second closing callback finds nothing to run.
    std::function<void()> pending = std::move(OnInterSuccess);
    OnInterSuccess = nullptr;
    if (pending) pending();
}

// Called when a full-screen ad opens: besides pausing sound it sets the time scale to 0, which
// halts everything that runs on scaled time until OpenGameSound.
void AdsController::MuteGameSound() {
    if (AudioController* audio = AudioController::Instance()) audio->PauseAllSound(true);
    engine::Time::SetTimeScale(0.0f);
}

void AdsController::OpenGameSound() {
    if (AudioController* audio = AudioController::Instance()) audio->ResumeSound();
    // Sets the scale to 1, not to the value it had before the ad, so code that runs the game at
    // another speed has to set it again.
    engine::Time::SetTimeScale(1.0f);
}

bool AdsController::OpenAdsReady() {
    // With UseOpenInter on, the answer depends on the opening interstitial alone; an app-open ad
    // is considered only when it is off.
    if (UseOpenInter()) return interOpen && interOpen->IsLoaded();
    return useAppOpen && IsAppOpenAvailable();
}

void AdsController::ShowStartGameAds() {
    if (UseOpenInter() && interOpen && interOpen->IsLoaded()) {
        SetOnScreen(interOpen.get(), true);
        interOpen->Show("open_inter");
    } else if (IsAppOpenAvailable()) {
        ShowAppOpenOnReturn();
    }
}

void AdsController::HideApp() { hideApp = true; }

void AdsController::ShowAppOpenOnReturn() {
    Debug(std::string("Admob show open ads: ") + TrueFalse(!isShowingAds));
    // Works once: a full-screen AdMob ad sets hideApp when it opens, so the return from that ad is
    // swallowed here and the one after it may show an app-open ad again.
    if (hideApp) {
        hideApp = false;
        return;
    }
    // Keeps an app-open ad from being laid over another ad.
    if (isShowingAppOpen || isShowingAds) return;
    if (_log) _log->OpenadsShow();
    if (openAd) {
        const Attachment attachment = AttachTo(openAd);
        SetOnScreen(openAd.get(), true);
        // The raw pointer serves as an identity: handlers compare it with the field and the
        // attachment list and do not dereference it, so it may outlive the ad.
        const AppOpen sender = openAd.get();
        openAd->SetHandlers({
            .dismissed = ToMain(attachment, [sender](AdsController& c) { c.OpenAdsClose(sender); }),
            .failedToPresent = ToMain<const sdk::ads::AdError&>(
                attachment, [sender](AdsController& c, const sdk::ads::AdError& e) { c.OpenAdsShowFail(sender, e); }),
            .presented = ToMain(attachment, [sender](AdsController& c) { c.OpenAdsShow(sender); }),
            .impression = ToMain(attachment, [sender](AdsController& c) { c.OpenAdsRevenue(sender); }),
            .paid = ToMain<const sdk::ads::AdValue&>(
                attachment, [sender](AdsController& c, const sdk::ads::AdValue& v) { c.OpenAdsPaid(sender, v); }),
        });
        openAd->Show();
        return;
    }
    if (_log) _log->OpenadsNotReady();
    // Nothing was loaded, so one is fetched for a later return rather than shown late over the
    // game.
    LoadAdOpen(false);
}

void AdsController::InitLog() {
    if (std::this_thread::get_id() == mainThread) {
        CreateLog();
        return;
    }
    // The analytics start-up completes on a worker thread; the front is made where it is read.
    if (handoff) {
        // Holds a Ref, not this, because the controller may be destroyed before the main thread
        // gets to the post; Get then gives null. Until the post has run _log is null, which is why
        // its users test it.
        handoff->Post([self = engine::Ref<AdsController>(this)] {
            if (AdsController* controller = self.Get()) controller->CreateLog();
        });
    }
}

void AdsController::CreateLog() { _log = std::make_unique<LogController>(); }

void AdsController::InitIronSource(const std::string& appKey) { IronSource().Init(appKey); }

// ------------------------------------------------------------------------------------------------------------
// Hand-off of the first network's callbacks.

template <typename Ad>
AdsController::Attachment AdsController::AttachTo(const std::shared_ptr<Ad>& ad) {
    // Leaves at most one entry per ad. Callbacks handed out under an earlier attachment of the
    // same ad are cut off by its own flag.
    DetachFrom(ad.get());
    auto live = std::make_shared<bool>(true);
    // The lambda holds a shared pointer, so the ad lives on while it is attached, even after its
    // field was given a newer ad. The entry and the callbacks share `live`, which is how
    // DetachFrom reaches callbacks already posted.
    attached.push_back({ad.get(), live, false, [ad] { ad->SetHandlers({}); }});
    return live;
}

void AdsController::DetachFrom(const void* ad) {
    for (auto it = attached.begin(); it != attached.end(); ++it) {
        if (it->ad != ad) continue;
        // The entry is taken out of the list before its handlers are cleared. The local copy keeps
        // the ad alive during the clearing, and the erased iterator is not touched again.
        AttachedAd gone = std::move(*it);
        attached.erase(it);
        *gone.live = false;
        // Clearing stops new callbacks; the flag lowered just above stops those already waiting
        // for the main thread. Both are needed.
        gone.clearHandlers();
        return;
    }
}

void AdsController::SetOnScreen(const void* ad, bool onScreen) {
    for (AttachedAd& entry : attached) {
        if (entry.ad == ad) entry.onScreen = onScreen;
    }
}

// Called before a field gets a new ad. An old ad still on screen keeps its handlers, because its
// close has to restore sound and time; any other is detached at once.
void AdsController::Replace(const void* ad) {
    for (const AttachedAd& entry : attached) {
        if (entry.ad == ad && entry.onScreen) return;
    }
    DetachFrom(ad);
}

template <typename... Args, typename Handler>
std::function<void(Args...)> AdsController::ToMain(const Attachment& attachment, Handler handler) {
    // Runs on the network's thread: it only copies handles and posts; the flag and the controller are read on
    // the main thread.
    return [handoff = handoff, self = engine::Ref<AdsController>(this), attachment, handler](Args... args) {
        // A callback made before Awake would have copied an empty hand-off, and is dropped.
        if (!handoff) return;
        // The arguments are captured by value. An error passed by reference may be gone by the
        // time the post runs, after the network's call has returned.
        handoff->Post([self, attachment, handler, args...] {
            AdsController* controller = self.Get();
            // Tested when the post runs and not when it was made, since the controller may be
            // destroyed or the ad detached in between.
            if (controller && *attachment) handler(*controller, args...);
        });
    };
}

// ------------------------------------------------------------------------------------------------------------
// The first network (AdMob).

void AdsController::InitGoogleAds() {
    Debug("Admob init");
    AdMob().SetiOSAppPauseOnBackground(true);
    // Start-up has no ad object to attach to, so it gets a flag of its own.
    googleAttached = std::make_shared<bool>(true);
    AdMob().Initialize(ToMain(googleAttached, [](AdsController& c) { c.OnGoogleAdsInitialized(); }));
}

void AdsController::OnGoogleAdsInitialized() {
    // Start-up completes once; a repeated completion would replace ads that may be on screen.
    *googleAttached = false;
    Debug("Admob init success");
    if (GameController* bootstrap = GameController::Instance()) bootstrap->StepLoading(0, "");
    if (useNative) RequestNativeAd();
    // A kind whose flag is off at this moment is not loaded here. If the flag comes on later,
    // ShowInter and ShowReward order their AdMob ad when they find none loaded.
    if (UseOpenInter()) LoadAdmobInterOpen();
    if (useAppOpen) LoadAdOpen(false);
    if (UseAdmobInter()) LoadAdmobInter(false);
    if (UseAdmobReward()) LoadAdmobReward();
    if (useAdmobBanner) LoadAdmobBanner();
}

// Each load makes a new ad object, attaches it, sets its handlers and only then calls Load, so
// that a quick answer is not missed. The flag chooses between the main and the backup ad unit.
void AdsController::LoadAdmobInter(bool bak) {
    Debug(std::string("Admob inter load , backup: ") + TrueFalse(bak));
    if (_log) _log->InterCall(admob);
    timeLoadInter = clock.UtcNow();
    if (inter) Replace(inter.get());
    inter = AdMob().CreateInterstitial(bak ? interbak_android : inter_android);
    const Attachment attachment = AttachTo(inter);
    const Interstitial sender = inter.get();
    inter->SetHandlers({
        .loaded = ToMain(attachment, [sender](AdsController& c) { c.OnInterLoad(sender); }),
        .failedToLoad = ToMain<const sdk::ads::AdError&>(
            attachment, [sender](AdsController& c, const sdk::ads::AdError& e) { c.OnInterLoadFail(sender, e); }),
        .opening = ToMain(attachment, [sender](AdsController& c) { c.OnInterOpen(sender); }),
        .closed = ToMain(attachment, [sender](AdsController& c) { c.OnInterClose(sender); }),
    });
    inter->Load();
}

void AdsController::OnInterLoad(Interstitial /*sender*/) {
    Debug("Admob inter load success: " + std::to_string(SecondsComponent(timeLoadInter, clock.UtcNow())));
    if (_log) _log->InterReady(admob);
}

void AdsController::OnInterLoadFail(Interstitial sender, const sdk::ads::AdError& error) {
    Debug("Admob inter load fail: " + error.message);
    if (_log) _log->InterCallFail(admob, error.code);
    // A failed load has no more callbacks of use. The object stays in the field until the next
    // load replaces it.
    DetachFrom(sender);
    // An ad already replaced in the field leaves the current one alone.
    if (sender != inter.get()) return;
    // Only the two no-fill answers lead to the backup unit. After any other error nothing is
    // retried here, and the next ShowInter that finds no ad loads again.
    if (useInterBackup && (error.code == sdk::ads::kAdMobMediationNoFill || error.code == sdk::ads::kAdMobNoFill)) {
        LoadAdmobInter(true);
    }
}

void AdsController::OnInterOpen(Interstitial /*sender*/) {
    if (_log) _log->InterShowSuccess(admob, currentPlacement, CurrentLevel(), CurrentMode());
    Debug("Admob inter show success");
    MuteGameSound();
    // The return to the game after this ad must not count as a return from the background;
    // ShowAppOpenOnReturn uses the flag up.
    hideApp = true;
}

void AdsController::OnInterClose(Interstitial sender) {
    Debug("Admob inter close");
    OpenGameSound();
    isShowingAds = false;
    OnInterComplete.Raise();
    // Listeners of this event serve for one ad and have to subscribe again for the next.
    OnInterComplete.Clear();
    RunInterSuccess();
    lastAdTime = clock.LocalNow();
    // Done for a replaced ad too, which Replace had left attached because it was on screen.
    DetachFrom(sender);
    if (sender != inter.get()) return;  // it had been replaced: the field's ad is a newer one
    inter->Destroy();
    inter.reset();
    // Loaded ahead, so that the next request need not wait.
    LoadAdmobInter(false);
}

void AdsController::LoadAdmobInterOpen() {
    Debug("Admob open_inter load");
    if (_log) _log->InterCall(admob_open);
    timeLoadOpenInter = clock.UtcNow();
    if (interOpen) Replace(interOpen.get());
    interOpen = AdMob().CreateInterstitial(open_inter_android);
    const Attachment attachment = AttachTo(interOpen);
    const Interstitial sender = interOpen.get();
    interOpen->SetHandlers({
        .loaded = ToMain(attachment, [sender](AdsController& c) { c.OnInterOpenLoad(sender); }),
        .failedToLoad = ToMain<const sdk::ads::AdError&>(
            attachment, [sender](AdsController& c, const sdk::ads::AdError& e) { c.OnInterOpenLoadFail(sender, e); }),
        .opening = ToMain(attachment, [sender](AdsController& c) { c.OnInterOpenOpen(sender); }),
        .closed = ToMain(attachment, [sender](AdsController& c) { c.OnInterOpenClose(sender); }),
    });
    interOpen->Load();
}

void AdsController::OnInterOpenLoad(Interstitial /*sender*/) {
    Debug("Admob open_inter load success: " + std::to_string(SecondsComponent(timeLoadOpenInter, clock.UtcNow())));
    if (_log) _log->InterReady(admob_open);
}

void AdsController::OnInterOpenLoadFail(Interstitial sender, const sdk::ads::AdError& error) {
    Debug("Admob open_inter load fail: " + error.message);
    if (_log) _log->InterCallFail(admob_open, error.code);
    // No backup and no retry: an opening interstitial that fails to load is simply not there when
    // ShowStartGameAds looks for it.
    DetachFrom(sender);
}

void AdsController::OnInterOpenOpen(Interstitial /*sender*/) {
    if (_log) _log->InterShowSuccess(admob_open, "open_inter", CurrentLevel(), CurrentMode());
    Debug("Admob open_inter show success");
    MuteGameSound();
    hideApp = true;
}

void AdsController::OnInterOpenClose(Interstitial sender) {
    Debug("Admob open_inter close");
    OpenGameSound();
    isShowingAds = false;
    DetachFrom(sender);
    if (sender != interOpen.get()) return;
    interOpen->Destroy();
    // Unlike the ordinary interstitial, this one is not loaded again after it closes.
    interOpen.reset();
}

void AdsController::LoadAdmobReward() {
    Debug("Admob reward load");
    if (_log) _log->RewardCall(admob);
    if (rewardedAd) Replace(rewardedAd.get());
    rewardedAd = AdMob().CreateRewarded(reward_android);
    const Attachment attachment = AttachTo(rewardedAd);
    const Rewarded sender = rewardedAd.get();
    using Error = const sdk::ads::AdError&;
    // Earning the reward and closing the ad arrive as separate callbacks; grantReward carries the
    // first over to the second.
    rewardedAd->SetHandlers({
        .loaded = ToMain(attachment, [sender](AdsController& c) { c.OnRewardLoad(sender); }),
        .failedToLoad = ToMain<Error>(attachment, [sender](AdsController& c, Error e) { c.OnRewardLoadFail(sender, e); }),
        .opening = ToMain(attachment, [sender](AdsController& c) { c.OnRewardOpen(sender); }),
        .failedToShow = ToMain<Error>(attachment, [sender](AdsController& c, Error e) { c.OnRewardShowFail(sender, e); }),
        .earnedReward = ToMain(attachment, [sender](AdsController& c) { c.OnRewardGrant(sender); }),
        .closed = ToMain(attachment, [sender](AdsController& c) { c.OnRewardClose(sender); }),
    });
    rewardedAd->Load();
}

// Logs only. The next ShowReward finds no loaded ad and orders one.
void AdsController::OnRewardLoadFail(Rewarded /*sender*/, const sdk::ads::AdError& error) {
    Debug("Admob reward load fail, message: " + error.message);
    if (_log) _log->RewardCallFail(admob, error.code);
}

void AdsController::OnRewardLoad(Rewarded /*sender*/) {
    Debug("Admob reward load success");
    // Tells listeners that a rewarded ad can now be offered; OnRewardChange raises the same event
    // for IronSource.
    OnRewardLoaded.Raise(true);
    if (_log) _log->RewardReady(admob);
}

void AdsController::OnRewardOpen(Rewarded /*sender*/) {
    if (_log) _log->RewardShowSuccess(admob, currentPlacement, CurrentLevel(), CurrentMode());
    Debug("Admob reward open: " + currentPlacement);
    // Clears what an earlier ad may have left, so that closing this one unwatched reports false.
    grantReward = false;
    MuteGameSound();
    hideApp = true;
}

void AdsController::OnRewardShowFail(Rewarded sender, const sdk::ads::AdError& error) {
    // The ad never got on screen, so the next Replace may detach it.
    SetOnScreen(sender, false);
    Debug("Admob reward show fail, message: " + error.message);
    grantReward = false;
    if (_log) _log->RewardShowFail(admob, currentPlacement, CurrentLevel(), CurrentMode(), error.code);
    // The rewarded ad was standing in for an interstitial. The screen behind that request carries
    // on, and the pacing clock restarts although no ad was seen.
    if (showRewardAddition) {
        showRewardAddition = false;
        lastAdTime = clock.LocalNow();
        RunInterSuccess();
    }
}

// Only noted here; listeners hear of it when the ad closes.
void AdsController::OnRewardGrant(Rewarded /*sender*/) { grantReward = true; }

void AdsController::OnRewardClose(Rewarded sender) {
    Debug("Admob reward close: " + currentPlacement);
    // Raised while grantReward still holds the outcome: true after a grant, false if the player
    // left early.
    OnRewardComplete.Raise(grantReward);
    isShowingAds = false;
    grantReward = false;
    // Detached before LoadAdmobReward, whose call to Replace would otherwise find this ad still
    // marked as on screen and leave it attached.
    DetachFrom(sender);
    if (sender == rewardedAd.get()) LoadAdmobReward();  // a replaced one closing leaves the newer one
    OpenGameSound();
    if (showRewardAddition) {
        showRewardAddition = false;
        lastAdTime = clock.LocalNow();
        RunInterSuccess();
    }
}

void AdsController::LoadAdOpen(bool bak) {
    Debug("Admob openads load");
    if (_log) _log->OpenadsCall();
    using Loaded = std::shared_ptr<sdk::ads::AdMobAppOpen>;
    using Failure = std::optional<sdk::ads::AdError>;
    // The ad object exists only once the load has finished, so the callback hangs on a flag that
    // serves app-open loads in general, not on an attachment of its own. That comes in
    // ShowAppOpenOnReturn.
    AdMob().LoadAppOpen(bak ? openadbak_android : openad_android, openAdsOrient,
                        ToMain<Loaded, Failure>(appOpenLoadsAttached, [](AdsController& c, Loaded ad, Failure error) {
                            c.OnAdOpenLoaded(std::move(ad), std::move(error));
                        }));
}

void AdsController::OnAdOpenLoaded(std::shared_ptr<sdk::ads::AdMobAppOpen> ad,
                                   std::optional<sdk::ads::AdError> error) {
    // A missing ad counts as a failure even without an error; a default AdError then supplies the
    // code and message.
    if (error || !ad) {
        const sdk::ads::AdError failure = error.value_or(sdk::ads::AdError{});
        Debug("Admob load openads fail, reason: " + failure.message);
        if (_log) _log->OpenadsFail(failure.code);
        if (useAppOpenBackup &&
            (failure.code == sdk::ads::kAdMobNoFill || failure.code == sdk::ads::kAdMobMediationNoFill)) {
            LoadAdOpen(true);
        }
        return;
    }
    Debug("Admob load openads success");
    if (_log) _log->OpenadsReady();
    // Kept until a return to the game shows it. An earlier ad that is still attached lives on
    // through its entry in the list.
    openAd = std::move(ad);
}

void AdsController::OpenAdsShow(AppOpen /*sender*/) {
    Debug("Admob show openads success");
    isShowingAppOpen = true;
    if (_log) _log->OpenadsShowSuccess();
}

void AdsController::OpenAdsShowFail(AppOpen sender, const sdk::ads::AdError& error) {
    if (_log) _log->OpenadsShowFail(error.code);
    Debug("Admob show openads fail, reason: " + error.message);
    // Dropped with its handlers, so nothing late from it can mark an app-open ad as on screen.
    DetachFrom(sender);
    // A newer ad may have been loaded meanwhile; it must be neither dropped nor loaded again.
    if (sender != openAd.get()) return;
    openAd.reset();
    LoadAdOpen(false);
}

void AdsController::OpenAdsClose(AppOpen sender) {
    Debug("Admob openads close");
    DetachFrom(sender);
    // Lowered even for a replaced ad; left up, it would block every later app-open ad.
    isShowingAppOpen = false;
    if (sender != openAd.get()) return;
    // An app-open ad serves for one showing, so it is dropped and the next one ordered.
    openAd.reset();
    LoadAdOpen(false);
}

void AdsController::OpenAdsRevenue(AppOpen /*sender*/) {}

void AdsController::OpenAdsPaid(AppOpen /*sender*/, const sdk::ads::AdValue& /*value*/) {}

void AdsController::LoadAdmobBanner() {
    Debug("Admob banner request");
    if (_log) _log->BannerCall(admob);
    if (banner) {
        // Detached before it is destroyed, so that no late callback of the old banner is taken for
        // the new one's.
        DetachFrom(banner.get());
        banner->Destroy();
    }
    banner = AdMob().CreateBanner(banner_android, sdk::ads::AdSize::MediumRectangle(), sdk::ads::AdPosition::TopLeft);
    const float dpi = engine::Device::ScreenDpi();
    // Pixels times 160 / dpi gives density-independent units. A 900-pixel banner on a 1080-pixel
    // screen at 480 dpi gives 180 * 160 / 480 = 60, the x that puts it against the right edge.
    bannerPosX = (static_cast<float>(engine::Device::ScreenWidth()) - banner->WidthInPixels()) * 160.0f / dpi;
    // The factor 80 is half of 160, which centres the banner: 1920 - 750 = 1170 pixels at 480 dpi
    // gives 195, half of the 390 units left over.
    bannerPosY = (static_cast<float>(engine::Device::ScreenHeight()) - banner->HeightInPixels()) * 80.0f / dpi;
    const Attachment attachment = AttachTo(banner);
    const Banner sender = banner.get();
    banner->SetHandlers({
        .loaded = ToMain(attachment, [sender](AdsController& c) { c.BannerAdLoaded(sender); }),
        .failedToLoad = ToMain<const sdk::ads::AdError&>(
            attachment, [sender](AdsController& c, const sdk::ads::AdError& e) { c.BannerAdFailedToLoad(sender, e); }),
    });
    banner->Load();
    // Kept out of sight until BannerAdLoaded decides by lastShowBanner.
    banner->Hide();
}

void AdsController::BannerAdLoaded(Banner /*sender*/) {
    if (_log) _log->BannerReady(admob);
    Debug("Admob banner load success");
    if (!banner) return;
    // Follows the latest wish, which may have been given while the banner was still loading.
    if (lastShowBanner) {
        banner->Show();
    } else {
        banner->Hide();
    }
}

void AdsController::BannerAdFailedToLoad(Banner /*sender*/, const sdk::ads::AdError& error) {
    if (_log) _log->BannerCallFail(admob, error.code);
    Debug("Admob banner load fail, message: " + error.message);
}

void AdsController::ShowAdmodBanner(RectanglePosition showPos) {
    // Recorded before anything else: if there is no banner yet, the load started below shows it on
    // arrival because of this flag.
    lastShowBanner = true;
    Debug(std::string("Admob banner show: ") + ToString(showPos));
    // None asks for the position set on the component.
    if (showPos == RectanglePosition::None) showPos = admob_baner_pos;
    if (!banner) {
        LoadAdmobBanner();
        return;
    }
    PlaceBanner(showPos);
    banner->Show();
}

void AdsController::PlaceBanner(RectanglePosition position) {
    using sdk::ads::AdPosition;
    // The banner must exist, as the caller has checked. Left and Right have no named position and
    // use the coordinates LoadAdmobBanner worked out, cut to whole units.
    switch (position) {
        case RectanglePosition::Center: banner->SetPosition(AdPosition::Center); break;
        case RectanglePosition::Left: banner->SetPosition(0, static_cast<int>(bannerPosY)); break;
        case RectanglePosition::Right:
            banner->SetPosition(static_cast<int>(bannerPosX), static_cast<int>(bannerPosY));
            break;
        case RectanglePosition::Top: banner->SetPosition(AdPosition::Top); break;
        case RectanglePosition::Bottom: banner->SetPosition(AdPosition::Bottom); break;
        case RectanglePosition::TopLeft: banner->SetPosition(AdPosition::TopLeft); break;
        case RectanglePosition::TopRight: banner->SetPosition(AdPosition::TopRight); break;
        case RectanglePosition::BottomLeft: banner->SetPosition(AdPosition::BottomLeft); break;
        case RectanglePosition::BottomRight: banner->SetPosition(AdPosition::BottomRight); break;
        case RectanglePosition::None: break;  // the position stays as it was
    }
}

void AdsController::HideAdmodBanner() {
    lastShowBanner = false;
    Debug("Admob banner hide");
    if (banner) banner->Hide();
}

void AdsController::RequestNativeAd() { Debug("Native ad request"); }

// ------------------------------------------------------------------------------------------------------------
// The second network (IronSource).

void AdsController::SdkInitializationCompletedEvent() {
    Debug("Ironsource sdk init complete");
    if (_log) _log->InitIrsSuccess();
    // Each network reports its own completed start-up to the bootstrap in this way.
    if (GameController* bootstrap = GameController::Instance()) bootstrap->StepLoading(0, "");
    LoadIrsInter();
    LoadBanner();
}

void AdsController::LoadIrsInter() {
    // Start of the load time that OnInterReady logs; a new load overwrites it.
    timeStart = clock.UtcNow();
    IronSource().LoadInterstitial();
    if (_log) _log->InterCall(ironsrc);
}

void AdsController::OnInterReady() {
    if (_log) _log->InterReady(ironsrc);
    Debug("Ironsource inter ready: " + std::to_string(SecondsComponent(timeStart, clock.UtcNow())));
}

// Logs and does not retry. The next load comes from a ShowInter that finds nothing ready.
void AdsController::OnInterLoadFail(const sdk::ads::AdError& error) {
    if (_log) _log->InterCallFail(ironsrc, error.code);
    Debug("Ironsource inter load fail: " + std::to_string(error.code) + ", message: " + error.message);
}

void AdsController::OnInterOpen() { MuteGameSound(); }

void AdsController::OnInterShowSuccess() {
    if (_log) _log->InterShowSuccess(ironsrc, currentPlacement, CurrentLevel(), CurrentMode());
    Debug("Ironsource inter show success: " + currentPlacement);
}

void AdsController::OnInterShowFail(const sdk::ads::AdError& error) {
    if (_log) _log->InterShowFail(ironsrc, currentPlacement, CurrentLevel(), CurrentMode(), error.code);
    Debug("Ironsource inter show fail: " + currentPlacement);
    lastAdTime = clock.LocalNow();
    // No ad came up, but the screen is waiting and has to carry on.
    RunInterSuccess();
}

void AdsController::OnInterClose() {
    // Set before the listeners and the continuation run, so a ShowInter made from within them is
    // measured from this ad.
    lastAdTime = clock.LocalNow();
    OnInterComplete.Raise();
    OnInterComplete.Clear();
    RunInterSuccess();
    LoadIrsInter();
    OpenGameSound();
    isShowingAds = false;
}

void AdsController::LoadIrsReward() { IronSource().LoadRewardedVideo(); }

void AdsController::OnRewardChange(bool canShowAd) {
    if (_log) {
        if (canShowAd) {
            _log->RewardReady(ironsrc);
        } else {
            // The availability event carries no error, so -1 fills the place of the code.
            _log->RewardCallFail(ironsrc, -1);
        }
    }
    OnRewardLoaded.Raise(canShowAd);
    Debug(std::string("Ironsource reward change: ") + TrueFalse(canShowAd));
}

void AdsController::OnRewardStart() {
    grantReward = false;
    Debug("Ironsource reward start: " + currentPlacement);
}

void AdsController::OnRewardOpen() {
    if (_log) _log->RewardShowSuccess(ironsrc, currentPlacement, CurrentLevel(), CurrentMode());
    grantReward = false;
    MuteGameSound();
    Debug("Ironsource reward open:" + currentPlacement);
}

void AdsController::OnRewardGrant(const std::optional<sdk::ads::IronSourcePlacement>& placement) {
    // Without a placement nothing is granted, and the close then reports false.
    if (!placement) return;
    grantReward = true;
    Debug("Ironsrouce reward granted: " + currentPlacement);
}

void AdsController::OnRewardShowFail(const sdk::ads::AdError& error) {
    grantReward = false;
    if (_log) _log->RewardShowFail(ironsrc, currentPlacement, CurrentLevel(), CurrentMode(), error.code);
    Debug("Ironsource reward show fail: " + currentPlacement);
    if (showRewardAddition) {
        showRewardAddition = false;
        lastAdTime = clock.LocalNow();
        RunInterSuccess();
    }
}

void AdsController::OnRewardClose() {
    // Copied first, because the flag is lowered before the debug line at the end reads it.
    const bool byInter = showRewardAddition;
    // Listeners get the outcome before grantReward is cleared for the next ad.
    OnRewardComplete.Raise(grantReward);
    grantReward = false;
    if (showRewardAddition) {
        showRewardAddition = false;
        lastAdTime = clock.LocalNow();
        RunInterSuccess();
    }
    OpenGameSound();
    isShowingAds = false;
    Debug(std::string("Ironsource reward close, show by inter ") + TrueFalse(byInter));
}

void AdsController::LoadBanner() {
    if (_log) _log->BannerCall(ironsrc);
    IronSource().LoadBanner(banner_pos);
    // Asked for at once, without waiting for OnBannerLoad, which only logs.
    DisplayBanner(true);
}

void AdsController::DisplayBanner(bool active) {
    if (active) {
        IronSource().DisplayBanner();
    } else {
        IronSource().HideBanner();
    }
}

void AdsController::OnBannerLoad() {
    if (_log) _log->BannerReady(ironsrc);
    Debug("Ironsource banner loaded successful");
}

void AdsController::OnBannerFail(const sdk::ads::AdError& error) {
    if (_log) _log->BannerCallFail(ironsrc, error.code);
    Debug("Ironsource banner load fail: " + std::to_string(error.code) + ", message:" + error.message);
}

void AdsController::ImpressionSuccessEvent(const sdk::ads::ImpressionData& impressionData) {
    // The revenue report goes to the log alone, so without one there is nothing to do.
    if (!_log) return;
    // Copied field by field from the network's type into the game's own, which is the one
    // LogController takes.
    ImpressionData impression;
    impression.adNetwork = impressionData.adNetwork;
    impression.adUnit = impressionData.adUnit;
    impression.instanceName = impressionData.instanceName;
    impression.revenue = impressionData.revenue;
    _log->OnImpressAds(impression);
}

}  // namespace game

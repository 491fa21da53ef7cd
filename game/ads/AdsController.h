// The single place the game asks for advertising: the pacing of interstitials, which network serves a request
// (IronSource first, AdMob as the remotely switched fallback), rewarded ads and their result, muting the game
// around full-screen ads, the app-open ad on return to the app, and both networks' loading, showing and
// reporting. It lives for the whole run; a second copy destroys itself.
//
// Threads: everything here runs on the main thread. AdMob calls back on its own thread; each of its callbacks is
// handed to the main thread (the engine's main-thread queue) before it reaches the handlers below, and reaches
// them only while the ad object it came from is still attached. IronSource raises its events on the main thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "game/ads/AdsClock.h"
#include "game/ads/RectanglePosition.h"
#include "game/analytics/AdsStartLink.h"
#include "game/core/AdsLink.h"
#include "sdk/ads/AdMob.h"
#include "sdk/ads/IronSource.h"

namespace engine {
template <typename T>
class FieldList;
}

namespace sdk {
class MainThreadHandoff;
}

namespace game {

class LogController;
struct RemoteConfig;

class AdsController : public engine::Component,
                      public engine::SingleInstance<AdsController>,
                      public AdsLink,
                      public AdsStartLink {
public:
    using TimePoint = AdsClock::TimePoint;

    std::shared_ptr<sdk::ads::AdMobInterstitial> inter;
    std::shared_ptr<sdk::ads::AdMobInterstitial> interOpen;
    std::shared_ptr<sdk::ads::AdMobRewarded> rewardedAd;
    TimePoint timeLoadOpenInter{};  // UTC; only for a debug line
    TimePoint timeLoadInter{};      // UTC; only for a debug line
    // True until the first pacing check after start; selects the first-ad delay.
    bool firstStart = false;
    // Local time: the controller's start, then the end of the last full-screen ad.
    TimePoint lastAdTime{};
    // One of the controller's interstitials or rewarded ads was asked to show and has not closed yet.
    bool isShowingAds = false;
    bool grantReward = false;
    // The rewarded ad being shown stands in for an interstitial: its close runs the interstitial's continuation.
    bool showRewardAddition = false;
    // Skip the app-open ad at the next return to the app.
    bool hideApp = false;
    // Interstitial opportunities that passed the pacing check since the last rewarded request.
    int adCount = 0;
    float defautlDuration = 5.0f;
    std::string currentPlacement = "start";
    std::string ironsrc = "ironsrc";
    std::string admob = "admob";
    std::string admob_open = "admob_open";

    // An AdMob rewarded ad finished loading (true), or IronSource's rewarded availability changed.
    static inline engine::Event<bool> OnRewardLoaded;
    // Every rewarded close, of either network: whether the reward was earned. Subscribed by the screens that
    // ask for rewards; they know from their own ADTYPE what it was for.
    static inline engine::Event<bool> OnRewardComplete;
    // Every interstitial close of AdMob's normal unit or IronSource, before the continuation; then cleared.
    static inline engine::Event<> OnInterComplete;
    // The pending continuation of the current interstitial request.
    std::function<void()> OnInterSuccess;

    // The analytics front; absent until InitLog, and while absent no ad event is reported.
    std::unique_ptr<LogController> _log;

    // Scene settings.
    bool useAppOpen = true;
    bool useAppOpenBackup = false;
    sdk::ads::ScreenOrientation openAdsOrient = sdk::ads::ScreenOrientation::Landscape;
    std::string openad_android = "ca-app-pub-3940256099942544/9257395921";
    std::string openadbak_android = "ca-app-pub-3940256099942544/9257395921";
    std::string openad_ios = "ca-app-pub-3940256099942544/5575463023";
    std::string openadbak_ios = "ca-app-pub-3940256099942544/5575463023";
    std::string open_inter_ios;
    std::string open_inter_android;
    bool useAdmobBanner = true;
    RectanglePosition admob_baner_pos = RectanglePosition::BottomLeft;
    std::string banner_android = "ca-app-pub-3940256099942544/6300978111";
    std::string banner_ios = "ca-app-pub-3940256099942544/2934735716";
    bool useInterBackup = false;
    std::string inter_android = "ca-app-pub-3940256099942544/1033173712";
    std::string interbak_android = "ca-app-pub-3940256099942544/1033173712";
    std::string inter_ios = "ca-app-pub-3940256099942544/4411468910";
    std::string interbak_ios = "ca-app-pub-3940256099942544/4411468910";
    std::string reward_android = "ca-app-pub-3940256099942544/5224354917";
    std::string reward_ios = "ca-app-pub-3940256099942544/1712485313";
    bool useNative = false;
    std::string native_android = "ca-app-pub-3940256099942544/2247696110";
    std::string native_ios = "ca-app-pub-3940256099942544/3986624511";
    sdk::ads::IronSourceBannerPosition banner_pos = sdk::ads::IronSourceBannerPosition::Bottom;
    bool logDebug = false;

    TimePoint timeStart{};  // UTC; only for a debug line
    bool isShowingAppOpen = false;
    std::shared_ptr<sdk::ads::AdMobAppOpen> openAd;
    // Offsets of the popup banner for Right and Left, in density-independent units.
    float bannerPosX = 0.0f;
    float bannerPosY = 0.0f;
    // A popup wants the banner on screen, so a banner that loads late shows or hides to match.
    bool lastShowBanner = false;
    std::shared_ptr<sdk::ads::AdMobBanner> banner;

    // The device clock (tests step it).
    AdsClock clock;

    AdsController();
    ~AdsController() override;
    static void DescribeFields(engine::FieldList<AdsController>& fields);

    // --- Remote-configured values, read at every use from the profile of GameController's instance; the
    // fallbacks apply without one. ---
    [[nodiscard]] float DurationBetweenAds() const;
    [[nodiscard]] bool DisableInter() const;
    [[nodiscard]] bool UseAdmobInter() const;
    [[nodiscard]] bool UseAdmobReward() const;
    [[nodiscard]] float TimeFirstInter() const;
    [[nodiscard]] bool UseOpenInter() const;
    [[nodiscard]] bool AdditionInter() const;
    [[nodiscard]] int InterInteval() const;
    [[nodiscard]] int CurrentLevel() const;
    [[nodiscard]] int CurrentMode() const;
    [[nodiscard]] bool IsAppOpenAvailable() const { return openAd != nullptr; }

    // --- Moments. ---
    // Claims the instance (a second copy destroys its object), survives scene changes, lends AdsLink to the
    // start-up and the loading popup and AdsStartLink to the analytics start-up.
    void Awake() override;
    // Subscribes the IronSource handlers, once.
    void OnEnable() override;
    // Resets the flags and starts the pacing clock; asks IronSource to check its integration.
    void Start() override;
    // A return to the app (paused false after true) runs the app-open decision when useAppOpen is set.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // --- What the screens ask. ---
    // An interstitial opportunity: `onSuccess` runs at once when no ad shows, otherwise when the ad closes or
    // fails to show. A later request made before that moment replaces it.
    void ShowInter(const std::string& place, std::function<void()> onSuccess);
    // A rewarded ad; the result arrives through OnRewardComplete. No ad: no result at all.
    void ShowReward(const std::string& place);
    [[nodiscard]] bool IsRewardReady() const;
    [[nodiscard]] bool OpenAdsReady() override;
    void ShowStartGameAds() override;
    // The game itself sends the player out (a store link): the return shows no app-open ad.
    void HideApp();
    void MuteGameSound();
    void OpenGameSound();
    // The pacing check.
    [[nodiscard]] bool IsDuration();
    // Creates the analytics front; from now on ad events are reported. Safe from the analytics start-up's
    // worker thread: the front is then made on the main thread at the next frame.
    void InitLog() override;
    // The analytics start-up starts IronSource with its app key; the completion comes back to the handlers below.
    void InitIronSource(const std::string& appKey) override;

    // --- The first network (AdMob). ---
    void InitGoogleAds() override;
    void LoadAdmobInter(bool bak);
    void LoadAdmobInterOpen();
    void LoadAdmobReward();
    void LoadAdOpen(bool bak);
    void LoadAdmobBanner();
    void ShowAdmodBanner(RectanglePosition showPos);
    void ShowAdmodBanner() override { ShowAdmodBanner(RectanglePosition::None); }
    void HideAdmodBanner() override;
    void RequestNativeAd();

    // Handlers, in the network's (sender, arguments) shape; each runs on the main thread.
    using Interstitial = const sdk::ads::AdMobInterstitial*;
    using Rewarded = const sdk::ads::AdMobRewarded*;
    using AppOpen = const sdk::ads::AdMobAppOpen*;
    using Banner = const sdk::ads::AdMobBanner*;
    void OnInterLoad(Interstitial sender);
    void OnInterLoadFail(Interstitial sender, const sdk::ads::AdError& error);
    void OnInterOpen(Interstitial sender);
    void OnInterClose(Interstitial sender);
    void OnInterOpenLoad(Interstitial sender);
    void OnInterOpenLoadFail(Interstitial sender, const sdk::ads::AdError& error);
    void OnInterOpenOpen(Interstitial sender);
    void OnInterOpenClose(Interstitial sender);
    void OnRewardLoad(Rewarded sender);
    void OnRewardLoadFail(Rewarded sender, const sdk::ads::AdError& error);
    void OnRewardOpen(Rewarded sender);
    void OnRewardShowFail(Rewarded sender, const sdk::ads::AdError& error);
    void OnRewardGrant(Rewarded sender);
    void OnRewardClose(Rewarded sender);
    void OpenAdsShow(AppOpen sender);
    void OpenAdsShowFail(AppOpen sender, const sdk::ads::AdError& error);
    void OpenAdsClose(AppOpen sender);
    void OpenAdsRevenue(AppOpen sender);
    void OpenAdsPaid(AppOpen sender, const sdk::ads::AdValue& value);
    void BannerAdLoaded(Banner sender);
    void BannerAdFailedToLoad(Banner sender, const sdk::ads::AdError& error);

    // --- The second network (IronSource). ---
    void LoadIrsInter();
    void LoadIrsReward();
    void LoadBanner();
    void DisplayBanner(bool active);

    void SdkInitializationCompletedEvent();
    void ImpressionSuccessEvent(const sdk::ads::ImpressionData& impressionData);
    void OnRewardChange(bool canShowAd);
    void OnRewardClose();
    void OnRewardShowFail(const sdk::ads::AdError& error);
    void OnRewardOpen();
    void OnRewardGrant(const std::optional<sdk::ads::IronSourcePlacement>& placement);
    void OnRewardStart();
    void OnInterClose();
    void OnInterOpen();
    void OnInterReady();
    void OnInterLoadFail(const sdk::ads::AdError& error);
    void OnInterShowFail(const sdk::ads::AdError& error);
    void OnInterShowSuccess();
    void OnBannerLoad();
    void OnBannerFail(const sdk::ads::AdError& error);

private:
    // Whether callbacks of one attachment of handlers may still reach the controller.
    using Attachment = std::shared_ptr<bool>;
    // One ad object's handlers, until it is detached.
    struct AttachedAd {
        const void* ad;
        Attachment live;
        bool onScreen;
        std::function<void()> clearHandlers;  // holds the ad, so that its address names it alone
    };

    [[nodiscard]] const RemoteConfig* Remote() const;
    void Debug(const std::string& line) const;
    // Runs the app-open decision of a return to the app.
    void ShowAppOpenOnReturn();
    // ShowReward's release of an interstitial continuation waiting on a stand-in rewarded ad.
    void ReleasePendingInter();
    // Runs OnInterSuccess, cleared first so that a continuation may make a new request.
    void RunInterSuccess();
    void OnGoogleAdsInitialized();
    void OnAdOpenLoaded(std::shared_ptr<sdk::ads::AdMobAppOpen> ad, std::optional<sdk::ads::AdError> error);
    void PlaceBanner(RectanglePosition position);
    void CreateLog();

    // Attaches the controller to an ad object's callbacks.
    template <typename Ad>
    Attachment AttachTo(const std::shared_ptr<Ad>& ad);
    // The ad's callbacks stop: the network drops its handlers and any already on their way are ignored.
    void DetachFrom(const void* ad);
    // An ad asked to show stays attached when its field gets a new ad, until it closes or fails to show.
    void SetOnScreen(const void* ad, bool onScreen);
    // An ad leaving its field: detached, unless it is on screen.
    void Replace(const void* ad);
    // Wraps a handler so that the network's call is handed to the main thread and dropped there once the
    // attachment is detached or the controller gone.
    template <typename... Args, typename Handler>
    std::function<void(Args...)> ToMain(const Attachment& attachment, Handler handler);

    std::vector<AttachedAd> attached;
    Attachment googleAttached;
    // Every app-open load's completion is wanted, so they share one attachment for the controller's life.
    Attachment appOpenLoadsAttached = std::make_shared<bool>(true);
    std::shared_ptr<sdk::MainThreadHandoff> handoff;
    std::thread::id mainThread;
    bool inBackground = false;
    std::vector<engine::Subscription> ironSourceEvents;
};

}  // namespace game

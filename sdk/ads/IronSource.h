// The second ad network as the game uses it (IronSource's shape): start-up with an app key, interstitials,
// rewarded videos whose availability the network manages, a standard banner, and impression data.
//
// Threads: every event is raised on the main thread, through the network's own dispatcher; requests are made
// from the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "sdk/ads/AdError.h"
#include "sdk/ads/ImpressionData.h"

namespace sdk::ads {

enum class IronSourceBannerPosition { Top, Bottom };

// The reward a rewarded video grants, as configured for its placement.
struct IronSourcePlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

class IronSource {
public:
    virtual ~IronSource() = default;

    // A diagnostic of the integration; writes to the log only.
    virtual void ValidateIntegration() = 0;
    // Starts the SDK for every ad unit; onSdkInitializationCompleted follows.
    virtual void Init(std::string appKey) = 0;

    virtual void LoadInterstitial() = 0;
    [[nodiscard]] virtual bool IsInterstitialReady() const = 0;
    // `placement` only labels the ad on screen.
    virtual void ShowInterstitial(std::string_view placement) = 0;

    // The network loads rewarded videos by itself and reports availability changes.
    [[nodiscard]] virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(std::string_view placement) = 0;
    virtual void LoadRewardedVideo() = 0;

    // The standard banner (320 x 50 density-independent units).
    virtual void LoadBanner(IronSourceBannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    engine::Event<> onSdkInitializationCompleted;
    engine::Event<const ImpressionData&> onImpressionSuccess;
    engine::Event<bool> onRewardedVideoAvailabilityChanged;
    engine::Event<> onRewardedVideoAdClosed;
    engine::Event<const AdError&> onRewardedVideoAdShowFailed;
    engine::Event<> onRewardedVideoAdOpened;
    // The placement is absent when the network could not say which reward was granted.
    engine::Event<const std::optional<IronSourcePlacement>&> onRewardedVideoAdRewarded;
    engine::Event<> onRewardedVideoAdStarted;
    engine::Event<> onInterstitialAdClosed;
    engine::Event<> onInterstitialAdOpened;
    engine::Event<> onInterstitialAdReady;
    engine::Event<const AdError&> onInterstitialAdLoadFailed;
    engine::Event<const AdError&> onInterstitialAdShowFailed;
    engine::Event<> onInterstitialAdShowSucceeded;
    engine::Event<> onBannerAdLoaded;
    engine::Event<const AdError&> onBannerAdLoadFailed;
};

}  // namespace sdk::ads

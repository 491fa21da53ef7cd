// The first ad network as the game uses it (AdMob's shape): start-up, interstitials, rewarded ads, app-open ads
// and banners, each an object with its own handlers.
//
// Threads: every handler and completion runs on the network's own thread, a worker thread as on the devices
// (the main loop in a single-threaded build). Callers hand them to the main thread before touching game state.
// Requests (create, load, show, set handlers) are made from the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/ads/AdError.h"

namespace sdk::ads {

// The network's standard places for a banner.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class ScreenOrientation { Portrait, Landscape };

// A banner's size in density-independent units (160 per inch).
struct AdSize {
    int width = 0;
    int height = 0;
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
};

// What an impression earned, in millionths of the currency.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

class AdMobInterstitial {
public:
    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const AdError&)> failedToLoad;
        std::function<void()> opening;
        std::function<void()> closed;
    };
    virtual ~AdMobInterstitial() = default;
    // Replaces the handlers; empty ones detach them: no callback of this ad runs after the call returns.
    virtual void SetHandlers(Handlers handlers) = 0;
    virtual void Load() = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    // `placement` only labels the ad on screen.
    virtual void Show(std::string_view placement) = 0;
    // The ad is gone: nothing of it shows or calls back any more.
    virtual void Destroy() = 0;
};

class AdMobRewarded {
public:
    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const AdError&)> failedToLoad;
        std::function<void()> opening;
        std::function<void(const AdError&)> failedToShow;
        std::function<void()> earnedReward;
        std::function<void()> closed;
    };
    virtual ~AdMobRewarded() = default;
    virtual void SetHandlers(Handlers handlers) = 0;
    virtual void Load() = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    virtual void Show(std::string_view placement) = 0;
};

class AdMobAppOpen {
public:
    struct Handlers {
        std::function<void()> dismissed;
        std::function<void(const AdError&)> failedToPresent;
        std::function<void()> presented;
        std::function<void()> impression;
        std::function<void(const AdValue&)> paid;
    };
    virtual ~AdMobAppOpen() = default;
    virtual void SetHandlers(Handlers handlers) = 0;
    virtual void Show() = 0;
};

class AdMobBanner {
public:
    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const AdError&)> failedToLoad;
    };
    virtual ~AdMobBanner() = default;
    virtual void SetHandlers(Handlers handlers) = 0;
    // The banner's size in screen pixels on this device.
    [[nodiscard]] virtual float WidthInPixels() const = 0;
    [[nodiscard]] virtual float HeightInPixels() const = 0;
    virtual void SetPosition(AdPosition position) = 0;
    // The top-left corner in density-independent units from the screen's top-left.
    virtual void SetPosition(int x, int y) = 0;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

class AdMob {
public:
    virtual ~AdMob() = default;

    // Starts the SDK; `completed` runs on the network's thread once it is ready.
    virtual void Initialize(std::function<void()> completed) = 0;
    // An iOS option: pause the app while it is in the background. Other platforms ignore it.
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;

    [[nodiscard]] virtual std::shared_ptr<AdMobInterstitial> CreateInterstitial(std::string adUnit) = 0;
    [[nodiscard]] virtual std::shared_ptr<AdMobRewarded> CreateRewarded(std::string adUnit) = 0;
    // Loads an app-open ad; `completed` receives the ad, or no ad and the reason.
    using AppOpenLoaded = std::function<void(std::shared_ptr<AdMobAppOpen> ad, std::optional<AdError> error)>;
    virtual void LoadAppOpen(std::string adUnit, ScreenOrientation orientation, AppOpenLoaded completed) = 0;
    [[nodiscard]] virtual std::shared_ptr<AdMobBanner> CreateBanner(std::string adUnit, AdSize size,
                                                                   AdPosition position) = 0;
};

}  // namespace sdk::ads

// The first ad network as we ship it: test ads on screen, with fill, latency and failures from the ads
// settings, and every callback delivered on its own worker thread as the real SDK does.
#pragma once

#include <memory>

#include "sdk/ads/AdMob.h"
#include "sdk/ads/AdSimulationSettings.h"

namespace sdk::ads {

class SimulatedAdMob : public AdMob {
public:
    explicit SimulatedAdMob(const AdSimulationSettings& settings);
    ~SimulatedAdMob() override;

    void Initialize(std::function<void()> completed) override;
    void SetiOSAppPauseOnBackground(bool pause) override;
    [[nodiscard]] std::shared_ptr<AdMobInterstitial> CreateInterstitial(std::string adUnit) override;
    [[nodiscard]] std::shared_ptr<AdMobRewarded> CreateRewarded(std::string adUnit) override;
    void LoadAppOpen(std::string adUnit, ScreenOrientation orientation, AppOpenLoaded completed) override;
    [[nodiscard]] std::shared_ptr<AdMobBanner> CreateBanner(std::string adUnit, AdSize size,
                                                           AdPosition position) override;

    // The shared state of the network and the ads it made; the ads hold it weakly and fall silent without it.
    struct Core;

private:
    std::shared_ptr<Core> core;
};

}  // namespace sdk::ads

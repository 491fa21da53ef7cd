// The second ad network as we ship it: test ads on screen, with fill, latency and failures from the ads
// settings, and every event raised on the main thread as the real SDK's dispatcher does.
#pragma once

#include <memory>

#include "sdk/ads/AdSimulationSettings.h"
#include "sdk/ads/IronSource.h"

namespace sdk::ads {

class SimulatedIronSource : public IronSource {
public:
    explicit SimulatedIronSource(const AdSimulationSettings& settings);
    ~SimulatedIronSource() override;

    void ValidateIntegration() override;
    void Init(std::string appKey) override;
    void LoadInterstitial() override;
    [[nodiscard]] bool IsInterstitialReady() const override;
    void ShowInterstitial(std::string_view placement) override;
    [[nodiscard]] bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(std::string_view placement) override;
    void LoadRewardedVideo() override;
    void LoadBanner(IronSourceBannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;

    struct State;

private:
    std::shared_ptr<State> state;
};

}  // namespace sdk::ads
